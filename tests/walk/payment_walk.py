#!/usr/bin/python3
"""Walks a paid sale in the real window, as a cashier would, through the accessibility driver.

Usage: payment_walk.py DRIVER_FOLDER PROGRAM IMAGES_FOLDER (see walk_support.py)

A local HTTPS server with a certificate made here stands in for the card gateway; the ini sends
the test account there. The manager sets up the gateway account, a card method and a product; the
cashier sells it for 80.00, taking 50.00 in cash and 30.00 by card, and the sale settles; the
payment history lists both tenders; a second sale is over-paid with 100.00 in cash and split into
a tip of 5.00 for an employee and 15.00 of change.
"""
import os
import subprocess
import sys
import time

import walk_support

SERVER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "payments",
                      "gateway_server.py")
state = {}


def prepare(root):
    cert, key, log = (os.path.join(root, name) for name in ("gw.pem", "gw.key", "gw.log"))
    subprocess.run(["openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-subj",
                    "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1", "-days", "2",
                    "-keyout", key, "-out", cert], check=True, capture_output=True)
    server = subprocess.Popen([sys.executable, SERVER, cert, key, log], stdin=subprocess.PIPE,
                              stdout=subprocess.PIPE, text=True,
                              env=dict(os.environ, GATEWAY_SERVER_LIFETIME="600"))
    port = server.stdout.readline().strip()
    state["log"] = log
    extra = "[PaymentGateway]\nTestHost=127.0.0.1:%s\nTrustedCertificates=%s\n" % (port, cert)
    return extra, server.kill


def expect(ui, what, seen, wanted):
    if seen != wanted:
        raise ui.Fail("%s: %r, not %r" % (what, seen, wanted))


def set_up_shop(ui, s, database):
    """Logs in as the administrator and sets up what a card sale needs: the gateway's test
    account, a card method, the product GR-1 at 80.00 and an employee, Mary, for tips."""
    app = s.app
    s.log_in()

    # The manager: the gateway's test account, a card method, a product, an employee for tips.
    s.open_window("Settings", "Settings")
    s.open_window("Payment Gateway Account Setup", "Payment Gateway Account Setup")
    ui.set_text(app, "LOGIN ID", "walk-login")
    ui.set_text(app, "TRAN ID", "walk&key=1")
    ui.click(app, "This is a Test Acount", role="check box")
    ui.click(app, "Save")
    time.sleep(1)
    expect(ui, "the gateway account",
           ui.sql(database, "SELECT Code, AccessTokenId, IsTestAccount FROM PaymentGateway"),
           ["Authorize.Net|walk-login|Y"])
    s.open_window("Payment Methods Setup", "Payment Methods Setup")
    ui.set_text(app, "Name:", "Visa/MC")
    ui.choose(app, "Payment Type:", "CreditCard")
    ui.click(app, "Add")
    time.sleep(0.8)
    s.close_window("Payment Methods Setup")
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
    location = ui.sql(database, "SELECT locationid FROM PaymentMethod LIMIT 1")[0]
    ui.sql(database, "INSERT INTO Employee (wcsuid, FirstName, LastName, UserName, "
                     "LocationNumber, Active, isactive, locationid) VALUES ('E-MARY', 'Mary', "
                     "'Fox', 'mary', '1', 'Y', 'Y', '%s')" % location)


def walk(ui, s, database):
    app = s.app
    set_up_shop(ui, s, database)

    # 50.00 in cash and 30.00 by card on 80.00 (the line's "+" and "-" tried on the way).
    s.open_window("New Order", "New Order")
    ui.type_keys("GR-1", delay_ms=5)
    ui.key("Return")
    time.sleep(0.8)
    for button, quantity in (("+", "2"), ("-", "1")):
        ui.click_cell(app, button)
        time.sleep(0.6)
        rows = [row for row in ui.table_rows(app) if row and row[0] == "Gold Ring"]
        expect(ui, "the quantity after %s" % button, rows[0][1] if rows else None, quantity)
    ui.click(app, "Select Walk-In Customer")
    time.sleep(0.5)
    s.open_window("Pay and Finalize", "Payments")
    ui.click(app, "Cash 50")
    time.sleep(0.5)
    ui.click_cell(app, "Visa/MC")
    s.open_window("Take Payment", "Payment")
    ui.set_text(app, "CreditCard Number:", "4111111111111111")
    ui.set_text(app, "Expiration Date:", "0130")
    ui.set_text(app, "Security Code:", "123")
    print("charging the card", flush=True)
    ui.click(app, "Authorize and Save")
    ui.wait_text(app, "XXXX1111", timeout=15)
    ui.wait_text(app, "Remaining Balance: 0.00")
    print("saving the payments", flush=True)
    ui.click(app, "Save")
    box = s.wait_box("Confirm printing")
    expect(ui, "the receipt question", box[1], ["Print receipt now?"])
    ui.answer(app, "No")
    time.sleep(1.5)
    expect(ui, "the windows after paying", s.windows(), [])
    expect(ui, "the order", ui.sql(database, "SELECT NativeID, OrderStatus, OrderTotal, "
                                             "PaymentsTotal FROM OrderHeader"), ["1|Settled|80|80"])
    # The card was stored with the held order the moment it was approved, so
    # it is on file before the cash that the sale's save stored.
    expect(ui, "the payments",
           ui.sql(database, "SELECT PaymentType, PaymentAmount, PaymentReferenceNo, "
                            "GatewayAuthorizationType FROM OrderPayment ORDER BY NativeID"),
           ["CreditCard|30|XXXX1111|AUTH_CAPTURE", "Cash|50||"])
    with open(state["log"]) as log:
        sent = log.read()
    for line in ("POST /gateway/transact.dll", "x_type=AUTH_CAPTURE", "x_amount=30.00",
                 "x_password=walk&key=1", "x_duplicate_window=120", "x_invoice_num=1"):
        if line not in sent.splitlines():
            raise ui.Fail("the gateway did not get %r" % line)
    if any(line.endswith("=123") for line in sent.splitlines()):
        raise ui.Fail("the security code reached the gateway")

    # The payment history, on the back-office page, lists both tenders.
    ui.click(app, "Admin")
    s.open_window("Payment History", "Payment History")
    time.sleep(0.5)
    rows = ui.table_rows(app)
    amounts = sorted(row[2] for row in rows if len(row) >= 4)
    expect(ui, "the payment history", amounts, ["30.00", "50.00"])
    s.close_window("Payment History")
    ui.click(app, "Back")
    time.sleep(0.3)

    # 100.00 in cash on 80.00: 5.00 for Mary, 15.00 back.
    s.open_window("New Order", "New Order")
    ui.type_keys("GR-1", delay_ms=5)
    ui.key("Return")
    time.sleep(0.8)
    ui.click(app, "Select Walk-In Customer")
    time.sleep(0.5)
    s.open_window("Pay and Finalize", "Payments")
    ui.click(app, "Cash 100")
    time.sleep(0.5)
    print("over-paying", flush=True)
    s.open_window("Save", "Overpayment Allocation")
    ui.set_text(app, "Tip (Gratuity) Amount:", "5")
    ui.choose(app, "Tip Goes To:", "Mary Fox")
    ui.click(app, "OK")
    box = s.wait_box("Amount to refund to customer")
    expect(ui, "the change", box[1], ["Change amount = 15.00"])
    ui.answer(app, "OK")
    s.wait_box("Confirm printing")
    ui.answer(app, "No")
    time.sleep(1.5)
    expect(ui, "the second order",
           ui.sql(database, "SELECT OrderStatus, OrderTotal, GratuityAmount, "
                            "GratuityPaidToEmployeeNo, PaymentsTotal FROM OrderHeader WHERE "
                            "NativeID=2"), ["Settled|85|5|E-MARY|100"])
    expect(ui, "the change handed back",
           ui.sql(database, "SELECT Note, PaymentType, RefundAmount FROM Refund"),
           ["Change Amount|Cash|15"])


if __name__ == "__main__":
    sys.exit(walk_support.main(__file__, walk, "paid in cash and by card, and over-paid",
                               prepare))
