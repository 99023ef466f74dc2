#!/usr/bin/python3
"""Walks a shop owner's first product in the real window (see walk_support.py for the arguments).

A category, then a product whose price is mistyped: "12,50" and "abc" are refused with
"Price must be a number" and nothing is stored; "1,000.00" is stored as 1000. Closing with an
unsaved change asks first.
"""
import sys
import time

import walk_support


def expect(what, got, wanted):
    if got != wanted:
        raise AssertionError("%s: %r, wanted %r" % (what, got, wanted))


def walk(ui, screen, database):
    app = screen.app
    ui.login(app, "chief", "chief")
    ui.wait_text(app, "Logged In as", timeout=20)
    screen.open_window("Settings", "Settings")
    screen.open_window("Categories", "Categories")
    ui.set_text(app, "Name", "Rings")
    ui.click(app, "Save")
    ui.wait_text(app, "Category saved")
    screen.close_window("Categories")

    screen.open_window("Products", "Products")
    ui.set_text(app, "Name", "Gold Ring")
    ui.set_text(app, "SKU", "GR-1")
    ui.choose(app, "Category", "Rings")
    for typed in ("12,50", "abc"):
        ui.set_text(app, "Price", typed)
        ui.click(app, "Save")
        expect("typing %r" % typed, screen.wait_box("Product")[1], ["Price must be a number"])
        ui.answer(app, "OK")
        expect("stored after %r" % typed, ui.sql(database, "SELECT COUNT(*) FROM Product"), ["0"])
    ui.set_text(app, "Price", "1,000.00")
    ui.click(app, "Save")
    ui.wait_text(app, "Product saved")
    expect("stored", ui.sql(database, "SELECT Sku, Price FROM Product"), ["GR-1|1000"])
    expect("list", [row for row in ui.table_rows(app) if row and row[0] == "GR-1"],
           [["GR-1", "Gold Ring", "1000.00", "0.00"]])

    ui.set_text(app, "Price", "999")
    screen.close_window("Products")
    expect("closing with a change", screen.wait_box("Confirm Save?")[1], ["Save changes?"])
    ui.answer(app, "No")
    time.sleep(0.5)
    expect("stored after No", ui.sql(database, "SELECT Price FROM Product"), ["1000"])


if __name__ == "__main__":
    sys.exit(walk_support.main(__file__, walk, "product set up, mistyped prices refused"))
