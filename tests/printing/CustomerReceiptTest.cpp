// The customer's receipt on the recording printer: which captions print,
// where each column sits, and the order of the footer.
#include <gtest/gtest.h>

#include "printing/CustomerReceipt.h"
#include "printing/wcsPrinter.h"
#include "ui/headless/RecordingPrintDevice.h"

namespace {

// A one-line sale of 15 with no tax, tip or surcharge, paid in full. Each case below changes only
// the fields it needs.
ReceiptDocument Sale() {
  ReceiptDocument r;
  r.header = {{"STONE JEWELS", wcsTextAlign::kCenter}, {"1 Main Street", wcsTextAlign::kCenter}};
  r.customerName = "Ann Lee";
  r.employeeName = "Mary Fox";
  r.invoiceNumber = "42";
  r.printedAt = "12/13/2026 10:30:00";
  ReceiptLine ring;
  ring.description = "Gold Ring";
  ring.serial = "SN-1";
  ring.quantity = 1;
  ring.unitPrice = 15;
  r.lines = {ring};
  r.subtotal = 15;
  r.total = 15;
  r.paid = 15;
  return r;
}

// The captions of the totals, right-aligned in the ITEM and QTY columns.
std::vector<std::string> Totals(const RecordingPrintDevice& device) {
  // Total captions are found by their place on the page. They are right-aligned text, not rules,
  // starting at the left margin of 28. They are also wider than 400 pixels, which only spans over
  // ITEM and QTY (313 + 103 = 416) are.
  std::vector<std::string> captions;
  for (const auto& item : device.Items()) {
    if (!item.rule && item.align == wcsTextAlign::kRight && item.rect.left == 28 &&
        item.rect.width > 400) {
      captions.push_back(item.text);
    }
  }
  return captions;
}

std::vector<std::string> Print(const ReceiptDocument& receipt, RecordingPrintDevice& device) {
  // Start must succeed before the layout is drawn, and Finish closes the job. The device returns
  // its texts in the order they were drawn.
  wcsPrinter printer(PrinterRecord{}, &device);
  EXPECT_TRUE(printer.Start("Receipt"));
  LayOutCustomerReceipt(printer, receipt);
  EXPECT_TRUE(printer.Finish());
  return device.Texts();
}

TEST(CustomerReceiptTest, ASaleWithoutTaxTipOrSurchargePrintsFiveTotals) {
  RecordingPrintDevice device;
  const std::vector<std::string> texts = Print(Sale(), device);
  EXPECT_EQ(Totals(device),
            (std::vector<std::string>{"Subtotal:", "Discount:", "Total:", "Payment:", "Balance:"}));
  // The first nine texts are the six header lines followed by the three column headings.
  EXPECT_EQ(
      std::vector<std::string>(texts.begin(), texts.begin() + 9),
      (std::vector<std::string>{"STONE JEWELS", "1 Main Street", "Ann Lee", "Mary Fox",
                                "Invoice#: 42", "12/13/2026 10:30:00", "ITEM", "QTY", "AMT"}));
  EXPECT_EQ(std::vector<std::string>(texts.begin() + 9, texts.begin() + 12),
            (std::vector<std::string>{"Gold Ring (SN-1)", "1", "15.00"}));
  // One job with one page: opened, begun, a page started, the font set, then the page and the job
  // ended, in that order.
  EXPECT_EQ(device.Steps(), (std::vector<std::string>{"open ", "begin Receipt", "page", "font  0",
                                                      "end page", "end"}));
  // The page: 5 % margins of 576 by 2000 (28 pixels, truncated, on each
  // side); ITEM gets what two fifths leave, QTY and AMT a fifth each.
  const auto& item = device.Items()[7];  // after the six lines and a rule
  EXPECT_EQ(item.text, "ITEM");
  EXPECT_EQ(item.rect.left, 28);
  // The usable width is 576 less both margins taken together: 10 % of 576 is 57.6, truncated to
  // 57, which leaves 519. A fifth of 519 is 103.8, truncated to 103, so ITEM gets 519 - 206 = 313.
  EXPECT_EQ(item.rect.width, 519 - 2 * 103);
  EXPECT_EQ(device.Items()[8].rect.left, 28 + 313);
  EXPECT_EQ(device.Items()[9].rect.left, 28 + 313 + 103);
  EXPECT_EQ(device.Items()[9].align, wcsTextAlign::kRight);
  // 5 % of the 2000-pixel height gives the 100-pixel top. Each line is 20 pixels tall.
  EXPECT_EQ(device.Items()[0].rect.top, 100);  // the top margin
  EXPECT_EQ(device.Items()[1].rect.top, 120);  // one line lower
}

TEST(CustomerReceiptTest, TheTotalsFollowWhatTheSaleHolds) {
  struct Case {
    const char* what;
    void (*change)(ReceiptDocument&);
    std::vector<std::string> captions;
    const char* last;
  } cases[] = {
      {"a 15 % tip",
       [](ReceiptDocument& r) {
         // The tip is 15 % of the 15 subtotal, which is 2.25, and its caption carries the
         // percentage.
         r.tip = 2.25;
         r.tipIsPercent = true;
         r.tipPercent = 15;
         r.total = 17.25;
         r.paid = 17.25;
       },
       {"Subtotal:", "Discount:", "Tip Amount (15%):", "Total:", "Payment:", "Balance:"},
       "0.00"},
      {"paid 20 on 15",
       [](ReceiptDocument& r) { r.paid = 20; },
       {"Subtotal:", "Discount:", "Total:", "Payment:", "Change Amount:"},
       "5.00"},
      {"tax, a tip in money, a surcharge and the last change",
       [](ReceiptDocument& r) {
         // The total is 15 + 1.2 tax + 2 tip + 1 surcharge = 19.2. Paying 10 leaves a balance, and
         // the last change prints after it as the final figure, 3.00.
         r.tax = 1.2;
         r.tip = 2;
         r.surcharge = 1;
         r.lastChange = 3;
         r.total = 19.2;
         r.paid = 10;
       },
       {"Subtotal:", "Tax:", "Discount:", "Tip Amount:", "Surcharge",
        "Total:", "Payment:", "Balance:", "Last Change Amount:"},
       "3.00"},
      {"a price holding VAT: told under the total, not added as a tax",
       [](ReceiptDocument& r) {
         // With VAT included the total is 15 - 3 = 12. The 1.6 is only reported under the total,
         // and no Tax line appears.
         r.discount = 3;
         r.includedTax = 1.6;
         r.total = 12;
         r.paid = 12;
       },
       {"Subtotal:", "Discount:", "Total:", "VAT included:", "Payment:", "Balance:"},
       "0.00"},
      {"a return only: its negative tax shows, and the money goes back",
       [](ReceiptDocument& r) {
         // Nothing is paid on a total of -16.20, so the whole 16.20 shows as change handed back.
         r.lines[0].isReturn = true;
         r.subtotal = -15;
         r.tax = -1.2;
         r.total = -16.2;
         r.paid = 0;
       },
       {"Subtotal:", "Tax:", "Discount:", "Total:", "Payment:", "Change Amount:"},
       "16.20"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Every case starts from a fresh sale and a fresh device, so no change leaks into the next
    // case.
    ReceiptDocument receipt = Sale();
    c.change(receipt);
    RecordingPrintDevice device;
    const std::vector<std::string> texts = Print(receipt, device);
    EXPECT_EQ(Totals(device), c.captions);
    // The last figure before the closing rule and the footer.
    EXPECT_EQ(texts.back(), c.last);
  }
  // A returned line is marked and counts against the sale.
  ReceiptDocument back = Sale();
  // Only the line changes here. Its description gets the RETURN prefix and its amount is negated,
  // while the subtotal and total stay as set.
  back.lines[0].isReturn = true;
  RecordingPrintDevice device;
  const std::vector<std::string> texts = Print(back, device);
  EXPECT_EQ(texts[9], "RETURN Gold Ring (SN-1)");
  EXPECT_EQ(texts[11], "-15.00");
}

TEST(CustomerReceiptTest, AddOnsAreIndentedAndFootersPrintLastFirstWrapped) {
  ReceiptDocument receipt = Sale();
  ReceiptLine wrap;
  // An add-on prints as two texts, an indented description and an amount with no quantity, so it
  // takes texts 12 and 13 right after the ring's three.
  wrap.addOn = true;
  wrap.description = "Gift wrap";
  wrap.unitPrice = 2.5;
  receipt.lines.push_back(wrap);
  // Footer lines print in reverse order, so the one-letter line comes last and the long line wraps
  // at a word boundary.
  receipt.footer = {{"A", wcsTextAlign::kCenter},
                    {"Thank you for shopping at Stone Jewels, where every ring is polished "
                     "by hand",
                     wcsTextAlign::kCenter}};
  RecordingPrintDevice device;
  const std::vector<std::string> texts = Print(receipt, device);
  EXPECT_EQ(texts[12], "          > Gift wrap");
  EXPECT_EQ(texts[13], "2.50");
  // 52 characters fit the 520-pixel page at 10 pixels each.
  EXPECT_EQ(std::vector<std::string>(texts.end() - 3, texts.end()),
            (std::vector<std::string>{"Thank you for shopping at Stone Jewels, where every",
                                      "ring is polished by hand", "A"}));
}

TEST(CustomerReceiptTest, ACancelledPrintDialogPrintsNothing) {
  RecordingPrintDevice device;
  // A cancelled print dialog makes Start fail right after open, so no begin, page or drawn item
  // follows.
  device.SetCancelled(true);
  wcsPrinter printer(PrinterRecord{}, &device);
  EXPECT_FALSE(printer.Start("Receipt"));
  EXPECT_EQ(device.Steps(), std::vector<std::string>{"open "});
  EXPECT_TRUE(device.Items().empty());
  // The page rectangle truncates as integers do.
  PrinterRecord margins;
  margins.marginLeft = 3;
  margins.marginTop = 7;
  margins.marginRight = 3;
  margins.marginBottom = 0;
  // Margins are percentages of the page size. Left is 3 % of 999 = 29.97, truncated to 29, and top
  // is 7 % of 101 = 7.07, truncated to 7. The width loses 6 % of 999 = 59.94, truncated to 59.
  const wcsRect page = PageRectangle(999, 101, margins);
  EXPECT_EQ(page.left, 29);
  EXPECT_EQ(page.top, 7);
  EXPECT_EQ(page.width, 999 - 59);
  EXPECT_EQ(page.height, 101 - 7);
}

}  // namespace

namespace {

TEST(CustomerReceiptTest, AWordWiderThanTheStripIsBrokenBetweenCharacters) {
  RecordingPrintDevice device;
  // 10 pixels a character: 6 fit in 60.
  EXPECT_EQ(WrapToWidth(device, "see www.stonejewels.example now", 60),
            (std::vector<std::string>{"see", "www.st", "onejew", "els.ex", "ample", "now"}));
  // "Grüße" is five characters but seven UTF-8 bytes. It stays whole, so widths count characters,
  // not bytes.
  EXPECT_EQ(WrapToWidth(device, "Grüße aus Köln", 60),
            (std::vector<std::string>{"Grüße", "aus", "Köln"}));
  // Empty text still yields one empty line, not an empty list.
  EXPECT_EQ(WrapToWidth(device, "", 60), std::vector<std::string>{""});
}

}  // namespace
