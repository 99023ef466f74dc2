#!/usr/bin/python3
"""Walks a ring put on layaway in the real window, as a cashier would.

Usage: layaway_walk.py DRIVER_FOLDER PROGRAM IMAGES_FOLDER (see walk_support.py)

The shop of the payment walk (the card gateway's test account against a local HTTPS server, the
card method "Visa/MC", the ring GR-1 at 80.00 with 5 in stock) and the customer Ann Lee. From the
dashboard the cashier places the ring on layaway for Ann, takes 50.00 in cash and then the 30.00
left by card on the item's row, and hands the ring over: a settled sale whose receipt goes to a
PDF, the stock one less, Ann's balance where it started.
"""
import sys
import time

import payment_walk
import walk_support


def walk(ui, s, database):
    app = s.app
    payment_walk.set_up_shop(ui, s, database)
    location = ui.sql(database, "SELECT locationid FROM PaymentMethod LIMIT 1")[0]
    ui.sql(database, "INSERT INTO Customer (wcsuid, Name, FirstName, LastName, AddressLine1, "
                     "Balance, isactive, locationid) VALUES ('walk-ann', 'Ann Lee', 'Ann', "
                     "'Lee', '1 Main St', 0, 'Y', '%s')" % location)

    s.open_window("Layaway", "Layaway")
    s.open_window("Select Customer", "Select Customer")
    ui.set_text(app, "Search", "Ann")
    ui.click_cell(app, "Ann Lee")
    ui.click(s.window("Select Customer"), "OK")
    ui.wait_text(app, "1 Main St")
    ui.set_text(app, "SKU", "GR")
    ui.click(app, "Find")
    ui.click_cell(app, "Gold Ring")
    ui.click(app, "Place On Layaway")
    time.sleep(1)
    ui.set_text(app, "Quantity", "1")
    ui.click(s.window("Enter quantity to layaway"), "OK")
    time.sleep(1)
    walk_support.expect(ui, "the item", ui.sql(database, "SELECT OrderQuantity, ItemTotal, PaymentsTotal "
                                            "FROM Layaway"), ["1|80|0"])
    walk_support.shot(ui, "layaway-placed")

    # 50.00 in cash, then the 30.00 left by card.
    ui.click_cell(app, "Payments")
    time.sleep(1.5)
    ui.wait_text(app, "[0.00] Payments / Remaining Balance = [80.00]")
    s.open_window("Add Payment", "Payments")
    ui.click(app, "Cash 50")
    time.sleep(0.5)
    ui.click(s.window("Payments"), "Save")
    ui.wait_text(app, "[50.00] Payments / Remaining Balance = [30.00]")
    walk_support.expect(ui, "Ann's balance after the cash", ui.sql(database, "SELECT Balance FROM Customer "
                                                                "WHERE wcsuid='walk-ann'"),
           ["-50"])
    s.open_window("Add Payment", "Payments")
    ui.click_cell(app, "Visa/MC")
    s.open_window("Take Payment", "Payment")
    ui.set_text(app, "CreditCard Number:", "4111111111111111")
    ui.set_text(app, "Expiration Date:", "0130")
    ui.set_text(app, "Security Code:", "123")
    ui.click(app, "Authorize and Save")
    ui.wait_text(app, "XXXX1111", timeout=15)
    ui.click(s.window("Payments"), "Save")
    ui.wait_text(app, "[80.00] Payments / Remaining Balance = [0.00]")
    walk_support.shot(ui, "layaway-paid")
    ui.click(s.window("Layaway Payments"), "Close")
    time.sleep(1)

    # Handed over: a settled sale, its receipt, the stock one less.
    ui.click(app, "Hand Over")  # the item just paid is selected
    s.wait_box("Hand Over")
    ui.answer(app, "Yes")
    box = s.wait_box("Printer", timeout=15)
    if not box[1] or not box[1][0].startswith("Saved as a PDF file: "):
        raise ui.Fail("the receipt did not go to a PDF: %r" % (box,))
    ui.answer(app, "OK")
    time.sleep(1)
    walk_support.expect(ui, "the sale handed over",
           ui.sql(database, "SELECT OrderStatus, OrderType, ReferenceType, OrderTotal, "
                            "PaymentsTotal FROM OrderHeader"), ["Settled|Pickup|Layaway|80|80"])
    walk_support.expect(ui, "the items left on layaway", ui.sql(database, "SELECT COUNT(*) FROM Layaway"),
           ["0"])
    walk_support.expect(ui, "the ring's stock", ui.sql(database, "SELECT CurrentInventory FROM Product "
                                                    "WHERE Sku='GR-1'"), ["4"])
    walk_support.expect(ui, "Ann's balance at the end", ui.sql(database, "SELECT Balance FROM Customer "
                                                            "WHERE wcsuid='walk-ann'"), ["0"])
    s.close_window("Layaway")
    walk_support.expect(ui, "the windows at the end", s.windows(), [])


if __name__ == "__main__":
    sys.exit(walk_support.main(__file__, walk, "the ring was placed, paid in cash and by card, "
                                               "and handed over", payment_walk.prepare))
