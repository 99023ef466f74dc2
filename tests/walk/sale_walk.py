#!/usr/bin/python3
"""Walks a held sale in the real window, as a cashier would.

Usage: sale_walk.py DRIVER_FOLDER PROGRAM IMAGES_FOLDER (see walk_support.py)

The manager sets up the ring GR-1 at 40.00. The cashier rings it up for a customer typed under
"NEW CUSTOMER", holds the order and is told its number, opens it again with "Edit Order",
double-clicks the cart line to change its price to 35.00 and holds it again. The stored order
and the customer saved with it are read back. With ZDV_WALK_SHOTS set to a folder, the screens
are kept there as pictures.
"""
import os
import sys
import time

import walk_support

SHOTS = os.environ.get("ZDV_WALK_SHOTS", "")


def shot(ui, name):
    if SHOTS:
        ui.shot(os.path.join(SHOTS, name + ".png"))


def expect(ui, what, got, wanted):
    if got != wanted:
        raise ui.Fail("%s: %r, not %r" % (what, got, wanted))


def walk(ui, s, database):
    app = s.app
    s.log_in()
    s.add_ring(40)
    s.open_window("New Order", "New Order")
    ui.set_text(app, "CODE (SKU): [Enter] ", "GR-1")
    ui.key("Return")
    ui.wait_text(app, "Product Count: 1")
    ui.click_at(ui.find(app, "New Customer", "page tab"))
    time.sleep(0.5)
    ui.set_text(app, "Customer Name", "Zoe Park")
    ui.set_text(app, "Telephone", "555-0101")
    shot(ui, "sale-rung")
    ui.click(app, "Hold and Close")
    box = s.wait_box("Hold and Close")
    expect(ui, "the hold message", box[1], ["Order 1 held"])
    shot(ui, "sale-held")
    ui.answer(app, "OK")
    time.sleep(1.5)
    expect(ui, "the windows after holding", s.windows(), [])
    expect(ui, "the held order", ui.sql(database, "SELECT NativeID, OrderStatus, OrderTotal "
                                                  "FROM OrderHeader"), ["1|New|40"])
    expect(ui, "the customer typed", ui.sql(database, "SELECT c.Name, c.Telephone FROM Customer c "
                                                      "JOIN OrderHeader h ON h.CustomerID=c.wcsuid"),
           ["Zoe Park|555-0101"])

    s.open_window("Edit Order", "Edit Order")
    ui.set_text(app, "Enter the order number you wish to edit", "1")
    ui.click(app, "OK")
    ui.wait_text(app, "Order Number: 1", timeout=10)
    ui.click_cell(app, "Gold Ring", double=True)
    time.sleep(1)  # the number pad opens with the price
    ui.set_text(app, "New price:", "35.00")
    shot(ui, "sale-price")
    ui.click(app, "OK")
    time.sleep(1)
    ui.wait_text(app, "35.00")
    shot(ui, "sale-repriced")
    ui.click(app, "Hold and Close")
    box = s.wait_box("Hold and Close")
    expect(ui, "the second hold message", box[1], ["Order 1 held"])
    ui.answer(app, "OK")
    time.sleep(1.5)
    expect(ui, "the repriced order", ui.sql(database, "SELECT OrderStatus, OrderTotal, "
                                                      "(SELECT UnitPrice FROM OrderDetail) "
                                                      "FROM OrderHeader"), ["New|35|35"])


if __name__ == "__main__":
    sys.exit(walk_support.main(__file__, walk, "the sale was held, reopened and repriced"))
