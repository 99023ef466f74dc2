#!/usr/bin/python3
"""Walks a cashier's shift in the real window, as a cashier would.

Usage: shift_walk.py DRIVER_FOLDER PROGRAM IMAGES_FOLDER (see walk_support.py)

The shop is set up as for the payment walk (a local HTTPS server stands in for the card gateway).
The cashier starts a shift with five 20s counted in the drawer, rings two cash sales of 80.00 and
one card sale of 80.00, counts thirteen 20s and the card slip at the end, reads "Over/Short:"
0.00 and closes the shift; the shift's figures are kept. With ZDV_WALK_SHOTS set to a folder, the
screens are kept there as pictures.
"""
import os
import sys
import time

import payment_walk
import walk_support

SHOTS = os.environ.get("ZDV_WALK_SHOTS", "")


def shot(ui, name):
    if SHOTS:
        ui.shot(os.path.join(SHOTS, name + ".png"))


def cashier_login(ui, s, window):
    """Presses Login in the shift window and types the cashier's password."""
    app = s.app
    s.open_window("Login", "Cashier In...")
    ui.set_text(app, "Please enter password for user: chief", "chief")
    ui.click(app, "OK")
    time.sleep(1)
    if s.boxes(window):
        raise ui.Fail("after the password: %s" % s.boxes(window))


ROWS = ["0.01", "0.05", "0.10", "0.25", "0.50", "1.00", "2.00", "5.00", "10.00", "20.0",
        "50.00", "100.00"]


def count(ui, app, field, value):
    """Types a count as a cashier does with the keyboard: into the first row, then Tab down to
    the row (the rows scroll on a small screen). Clicking the first row also gives the shift
    window the keyboard back from the closed password box."""
    first = ui.find(app, ROWS[0], "text")
    ui.click_at(first)
    ui.set_text(app, ROWS[0], "")
    for _ in range(ROWS.index(field)):
        ui.key("Tab")
    ui.key("ctrl+a", "BackSpace")
    ui.type_keys(value)


def sell(ui, s, card=False):
    app = s.app
    s.open_window("New Order", "New Order")
    ui.type_keys("GR-1", delay_ms=5)
    ui.key("Return")
    time.sleep(0.8)
    ui.click(app, "Select Walk-In Customer")
    time.sleep(0.5)
    s.open_window("Pay and Finalize", "Payments")
    if card:
        ui.click_cell(app, "Visa/MC")
        s.open_window("Take Payment", "Payment")
        ui.set_text(app, "CreditCard Number:", "4111111111111111")
        ui.set_text(app, "Expiration Date:", "0130")
        ui.click(app, "Authorize and Save")
        ui.wait_text(app, "XXXX1111", timeout=15)
    else:
        ui.click(app, "Exact Cash")
        time.sleep(0.5)
    ui.click(app, "Save")
    s.wait_box("Confirm printing")
    ui.answer(app, "No")
    time.sleep(1.5)
    payment_walk.expect(ui, "the windows after the sale", s.windows(), [])


def walk(ui, s, database):
    app = s.app
    payment_walk.set_up_shop(ui, s, database)

    # The shift starts with five 20s in the drawer.
    s.open_window("Shift Opening/Closing", "Shift Opening/Closing")
    s.open_window("Start Cashier Shift", "Start Cashier Shift")
    cashier_login(ui, s, "Start Cashier Shift")
    count(ui, app, "20.0", "5")
    ui.wait_text(app, "100.00")
    shot(ui, "01-start-shift")
    ui.click(app, "Save")
    s.wait_box("Print Report?")
    ui.answer(app, "No")
    time.sleep(1)
    payment_walk.expect(ui, "the shift", ui.sql(
        database, "SELECT IsCheckedOut, InDenomination10, InDenomination10Count FROM CashierShift"),
        ["N|20.0|5"])

    # Two sales in cash and one by card, 80.00 each.
    sell(ui, s)
    sell(ui, s)
    sell(ui, s, card=True)

    # Closing: thirteen 20s and the card slip; the drawer is right.
    s.open_window("Shift Opening/Closing", "Shift Opening/Closing")
    s.open_window("Close Cashier Shift", "Shift Closing")
    cashier_login(ui, s, "Shift Closing")
    count(ui, app, "20.0", "13")
    ui.set_text(app, "Credit Cards Total:", "80")
    ui.wait_text(app, "Over/Short:")
    texts = ui.texts(app)
    for caption, figure in (("Starting Total:", "100.00"), ("Cash Payments:", "160.00"),
                            ("Credit Card Payments:", "80.00"), ("SHOULD HAVE:", "260.00"),
                            ("HAVE:", "260.00"), ("Over/Short:", "0.00")):
        at = texts.index(caption) if caption in texts else -1
        if at < 0 or figure not in texts[at + 1:at + 3]:
            raise ui.Fail("%s does not read %s: %s" % (caption, figure, texts))
    shot(ui, "02-close-shift")
    ui.click(app, "Close Shift")
    s.wait_box("Are you sure you want to close this shift?")
    ui.answer(app, "Yes")
    s.wait_box("Printer", timeout=15)  # the figures, saved as a PDF on a machine without printers
    shot(ui, "03-closed")
    ui.answer(app, "OK")
    time.sleep(1)
    payment_walk.expect(ui, "the closed shift", ui.sql(
        database, "SELECT IsCheckedOut, OutCashPayments, OutCreditCardPayments, "
                  "OutDenomination10Count FROM CashierShift"), ["Y|160|80|13"])


if __name__ == "__main__":
    sys.exit(walk_support.main(__file__, walk, "a shift opened, three sales, the shift closed even",
                               payment_walk.prepare))
