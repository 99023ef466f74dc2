#!/usr/bin/python3
"""Walks a quote at the jewelry counter in the real window, as a cashier would.

Usage: quote_walk.py DRIVER_FOLDER PROGRAM IMAGES_FOLDER (see walk_support.py)

The shop has the ring GR-1 at 1250.00, the chain CH-1 at 480.00 and the customer Ann Lee. From
the dashboard the cashier quotes Ann the ring and the chain with 10 % off, saves the quote and
prints it: the page QUOTE.html of the quote's own folder is written (and handed to the desktop's
viewer) and, with no printer on the machine, a PDF goes to the data folder. The quote is found
again by its number, converted to an order and paid in cash; the quote is then converted and the
order settled. Last, a sale is held and resumed from "Select Order".
"""
import os
import sys
import time

import walk_support


def answer_print_boxes(ui, s):
    """Answers what printing the quote says: the PDF's file (there is no printer here), and the
    page when the desktop has no viewer for it. Returns the PDF's path."""
    pdf = ""
    end = time.time() + 15
    while time.time() < end:
        for box in s.boxes("New Quote", "Quote 1"):
            text = " ".join(box[1])
            if text.startswith("Saved as a PDF file: "):
                pdf = text[len("Saved as a PDF file: "):].strip()
            ui.answer(s.app, "OK")
            time.sleep(0.5)
            break
        else:
            if pdf:
                return pdf
            time.sleep(0.3)
    raise ui.Fail("no PDF was written; windows: %s" % s.windows())


def walk(ui, s, database):
    app = s.app
    data = os.path.dirname(database)
    s.log_in()
    s.add_ring(1250)
    ui.sql(database, "INSERT INTO Product (wcsuid, Sku, Name, CategoryID, Price, "
                     "InitialInventory, isactive, locationid) "
                     "VALUES ('walk-chain', 'CH-1', 'Gold Chain', 'c', 480, 5, 'Y', '1')")
    ui.sql(database, "INSERT INTO Customer (wcsuid, Name, FirstName, LastName, AddressLine1, "
                     "isactive, locationid) "
                     "VALUES ('walk-ann', 'Ann Lee', 'Ann', 'Lee', '1 Main St', 'Y', '1')")

    # The quote: two pieces, 10 % off, for Ann.
    s.open_window("Quote", "New Quote")
    ui.set_text(app, "Description", "gold")
    ui.click(app, "Find")
    ui.click_cell(app, "Gold Ring")
    ui.click(app, "Add To Quote")
    ui.click_cell(app, "Gold Chain")
    ui.click(app, "Add To Quote")
    ui.wait_text(app, "Subtotal: 1730.00")
    ui.click(app, "Set Discount")
    time.sleep(1)
    ui.set_text(app, "Discount Percent", "10")
    ui.click(app, "OK")
    ui.wait_text(app, "Total: 1557.00")
    s.open_window("Select Customer", "Select Customer")
    ui.set_text(app, "Search", "Ann")
    ui.click_cell(app, "Ann Lee")
    ui.click(app, "OK")
    ui.wait_text(app, "Customer: Ann Lee")
    walk_support.shot(ui, "quote-made")
    ui.click(app, "Save")
    box = s.wait_box("Save")
    walk_support.expect(ui, "the save message", box[1], ["Quote saved!"])
    ui.answer(app, "OK")
    time.sleep(0.5)
    walk_support.expect(ui, "the stored quote",
           ui.sql(database, "SELECT NativeID, DiscountPercent, DiscountAmount, QuoteTotal, "
                            "IsConverted FROM QuoteHeader"), ["1|10|173|1557|N"])

    # Printed: the page of this quote and a PDF.
    ui.click(app, "Print")
    pdf = answer_print_boxes(ui, s)
    page = os.path.join(data, "quotes", "1", "QUOTE.html")
    if not os.path.exists(page):
        raise ui.Fail("no quote page at %s" % page)
    with open(page, encoding="utf-8") as f:
        html = f.read()
    for shown in ("Customer Quote", "Ann Lee", "Gold Ring", "1557.00"):
        if shown not in html:
            raise ui.Fail("the quote page does not show %r" % shown)
    if not pdf.startswith(data) or "1557.00" not in ui.pdf_text(pdf):
        raise ui.Fail("the PDF %r does not hold the quote" % pdf)
    s.close_window("Quote 1")

    # Another day: found by its number, converted and paid.
    s.open_window("Quote", "New Quote")
    ui.click(app, "Lookup Quote#")
    time.sleep(1)
    ui.set_text(app, "Quote Number:", "1")
    ui.click(app, "OK")
    ui.wait_text(app, "Customer: Ann Lee")
    walk_support.expect(ui, "the window", s.windows(), ["Quote 1"])
    ui.click(app, "Convert to Order")
    s.wait_box("Confirm Conversion")
    ui.answer(app, "Yes")
    time.sleep(1.5)
    ui.wait_text(app, "Product Count: 2", timeout=10)
    walk_support.shot(ui, "quote-converted-sale")
    s.open_window("Pay and Finalize", "Payments")
    ui.click(app, "Exact Cash")
    time.sleep(0.5)
    ui.wait_text(app, "Remaining Balance: 0.00")
    # The quote's window behind has a "Save" of its own.
    ui.click(s.window("Payments"), "Save")
    s.wait_box("Confirm printing")
    ui.answer(app, "No")
    time.sleep(1.5)
    ui.wait_text(app, "This quote has been converted to an order; it can be printed, not changed.")
    walk_support.shot(ui, "quote-read-only")
    walk_support.expect(ui, "the order made from the quote",
           ui.sql(database, "SELECT h.OrderType, h.OrderStatus, h.ReferenceType, q.IsConverted, "
                            "(SELECT COUNT(*) FROM OrderDetail d WHERE d.OrderID=h.wcsuid "
                            "AND d.DiscountRate=10) "
                            "FROM OrderHeader h JOIN QuoteHeader q ON q.wcsuid=h.ReferenceID"),
           ["Pickup|Settled|Quote|Y|2"])
    s.close_window("Quote 1")

    # A held sale resumed from "Select Order".
    s.open_window("New Order", "New Order")
    ui.set_text(app, "CODE (SKU): [Enter] ", "GR-1")
    ui.key("Return")
    ui.wait_text(app, "Product Count: 1")
    ui.click(app, "Select Walk-In Customer")
    time.sleep(0.5)
    ui.click(app, "Hold and Close")
    box = s.wait_box("Hold and Close")
    walk_support.expect(ui, "the hold message", box[1], ["Order 2 held"])
    ui.answer(app, "OK")
    time.sleep(1.5)
    s.open_window("Select Order", "Select Order")
    walk_support.shot(ui, "open-orders")
    ui.click_cell(app, "2")
    ui.click(app, "Select")
    ui.wait_text(app, "Order Number: 2", timeout=10)
    ui.wait_text(app, "Product Count: 1")
    walk_support.shot(ui, "held-sale-resumed")
    ui.click(app, "Exit")
    time.sleep(1.5)
    walk_support.expect(ui, "the windows at the end", s.windows(), [])


if __name__ == "__main__":
    sys.exit(walk_support.main(__file__, walk, "the quote was printed, found, converted and paid; "
                                               "the held sale was resumed"))
