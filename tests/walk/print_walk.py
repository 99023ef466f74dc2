#!/usr/bin/python3
"""Walks the printing of a receipt in the real window, as a shop owner and a cashier would.

Usage: print_walk.py DRIVER_FOLDER PROGRAM IMAGES_FOLDER (see walk_support.py)

The owner opens "Printer Setup" and sends customer receipts to "PDF file" (a shop without a
receipt printer); the cashier sells a ring for cash and says yes to "Print receipt now?"; the
receipt is a PDF under receipts/ of the data folder holding the sale's lines and totals. The sale
is opened again with "Edit Order" and "Print" makes a second copy beside the first. With
ZDV_WALK_SHOTS set to a folder, the screens and the receipts are kept there as pictures.
"""
import os
import subprocess
import sys
import time

import walk_support

SHOTS = os.environ.get("ZDV_WALK_SHOTS", "")


def expect(ui, what, seen, wanted):
    if seen != wanted:
        raise ui.Fail("%s: %r, not %r" % (what, seen, wanted))


def shot(ui, name):
    if SHOTS:
        ui.shot(os.path.join(SHOTS, name + ".png"))


def pdf_text(path):
    return subprocess.run(["pdftotext", "-layout", path, "-"], capture_output=True,
                          text=True).stdout


def keep_picture(path, name):
    if SHOTS:
        subprocess.run(["pdftoppm", "-png", "-r", "120", "-singlefile", path,
                        os.path.join(SHOTS, name)], check=False)


def walk(ui, s, database):
    app = s.app
    receipts = os.path.join(os.path.dirname(database), "receipts")
    s.log_in()
    location = ui.sql(database, "SELECT locationid FROM PaymentMethod LIMIT 1")[0]
    ui.sql(database, "INSERT INTO BusinessProfile (wcsuid, locationnumber, companyname, "
                     "companyaddress, companycity, companystate, companyzipcode, "
                     "companytelephone, isactive, locationid) VALUES ('P-1', '1', 'Stone Jewels', "
                     "'1 Main Street', 'Springfield', 'IL', '62701', '555-0100', 'Y', '%s')"
           % location)

    # The owner: receipts to PDF files, a category and a ring.
    s.open_window("Settings", "Settings")
    s.open_window("Printer Setup", "Printer Setup")
    shot(ui, "01-printer-setup")
    ui.click_at(ui.find(app, "Settings for Customer Receipts", "page tab"))
    time.sleep(0.5)
    # Qt names a drop-down that shows a choice by that choice.
    ui.choose(app, "No Selection", "PDF file")
    shot(ui, "02-printer-setup-receipts")
    ui.click(app, "Save")
    time.sleep(1)
    expect(ui, "the windows after Printer Setup", s.boxes("Settings"), [])
    dat = os.path.join(os.path.dirname(database), "wcsPrinters.dat")
    if not os.path.exists(dat) or os.path.getsize(dat) != 4 + 3 * 1720:
        raise ui.Fail("wcsPrinters.dat was not written with three records")
    s.open_window("Categories", "Categories")
    ui.set_text(app, "Name", "Rings")
    ui.click(app, "Save")
    ui.wait_text(app, "Category saved")
    s.close_window("Categories")
    s.open_window("Products", "Products")
    ui.set_text(app, "Name", "Gold Ring")
    ui.set_text(app, "SKU", "GR-1")
    ui.choose(app, "Category", "Rings")
    ui.set_text(app, "Price", "80")
    ui.set_text(app, "Initial Inventory", "5")
    ui.click(app, "Save")
    time.sleep(0.8)
    s.close_window("Products")
    s.close_window("Settings")

    # The cashier: two rings, paid in cash to the cent, and the receipt printed at once.
    s.open_window("New Order", "New Order")
    ui.type_keys("GR-1", delay_ms=5)
    ui.key("Return")
    time.sleep(0.8)
    ui.click_cell(app, "+")
    time.sleep(0.6)
    ui.click(app, "Select Walk-In Customer")
    time.sleep(0.5)
    s.open_window("Pay and Finalize", "Payments")
    ui.click(app, "Exact Cash")
    time.sleep(0.5)
    ui.click(app, "Save")
    box = s.wait_box("Confirm printing")
    expect(ui, "the receipt question", box[1], ["Print receipt now?"])
    shot(ui, "03-confirm-printing")
    ui.answer(app, "Yes")
    first = os.path.join(receipts, "Receipt 1.pdf")
    box = s.wait_box("Printer", timeout=15)
    expect(ui, "where the receipt went", box[1], ["Saved as a PDF file: " + first])
    shot(ui, "04-saved-as")
    ui.answer(app, "OK")
    time.sleep(1.5)
    expect(ui, "the windows after paying", s.windows(), [])
    text = pdf_text(first)
    for shown in ("STONE JEWELS", "1 Main Street", "Walk-in Customer", "Invoice#: 1",
                  "Gold Ring", "160.00", "Subtotal:", "Total:", "Payment:", "Balance:",
                  "Thank you for shopping at Stone Jewels", "Please Keep Your Receipt"):
        if shown not in text:
            raise ui.Fail("the receipt lacks %r:\n%s" % (shown, text))
    keep_picture(first, "05-receipt")

    # The same sale again, from "Edit Order": "Print" makes a second copy.
    ui.click(app, "Edit Order")
    time.sleep(1)
    ui.type_keys("1", delay_ms=5)
    ui.key("Return")
    ui.wait_text(app, "Gold Ring", timeout=10)
    shot(ui, "06-stored-sale")
    ui.click(app, "Print")
    second = os.path.join(receipts, "Receipt 1 (2).pdf")
    box = s.wait_box("Printer", timeout=15)
    expect(ui, "where the reprint went", box[1], ["Saved as a PDF file: " + second])
    ui.answer(app, "OK")
    if "Total:" not in pdf_text(second) or "Total:" not in pdf_text(first):
        raise ui.Fail("the reprint did not keep both receipts")


if __name__ == "__main__":
    sys.exit(walk_support.main(__file__, walk, "a receipt printed to PDF after a sale and again",
                               None))
