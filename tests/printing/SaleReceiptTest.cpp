// The receipt of a stored sale, read from the database and printed on the
// recording printer.
#include <gtest/gtest.h>

#include <algorithm>

#include "model/OrderTotals.h"
#include "model/SettingsTables.h"
#include "printing/CertificatePrint.h"
#include "printing/SaleReceipt.h"
#include "printing/wcsLinePrinter.h"
#include "printing/wcsPrinterRecordManager.h"
#include "support/HeadlessTest.h"
#include "support/ShopFixture.h"

namespace {

// Every test starts from the shop's first profile, rewritten with fixed header details, plus
// business settings carrying a two-line invoice note and one employee at location 1. The headless
// toolkit is installed as current, so prints and messages are recorded for the tests to read
// instead of being shown.
class SaleReceiptTest : public ShopFixture {
 protected:
  void SetUp() override {
    // The base setup runs first, since everything below writes to its database.
    ShopFixture::SetUp();
    wcsToolkit::SetCurrent(&toolkit);
    // These record kinds are declared before any row of them is saved below.
    record::Declare<BusinessSettings>(db);
    record::Declare<Employee>(db);
    record::Declare<FloorLayoutItem>(db);
    BusinessProfile shop;
    // The first stored profile is loaded and overwritten field by field, so the header lines on
    // every receipt below come from these values; Save must report exactly one row written.
    BusinessProfile::LoadFirst(db, shop);
    shop.locationnumber = "1";
    shop.companyname = "Stone Jewels";
    shop.companyaddress = "1 Main Street";
    shop.companycity = "Springfield";
    shop.companystate = "IL";
    shop.companyzipcode = "62701";
    shop.companytelephone = "555-0100";
    ASSERT_EQ(record::Save(db, shop, message), 1) << message;
    BusinessSettings settings;
    // The receipts below print the two parts of this CR LF note at their foot, with the second
    // part first.
    settings.InvoiceNote = "No refunds after 30 days\r\nAsk about our engraving";
    ASSERT_EQ(record::Save(db, settings, message), 1) << message;
    Employee mary;
    mary.FirstName = "Mary";
    mary.LastName = "Fox";
    mary.UserName = "mary";
    mary.LocationNumber = "1";
    ASSERT_EQ(record::Save(db, mary, message), 1) << message;
    // The saved employee's key lets a sale name Mary as its cashier, and the receipt then prints
    // "Mary Fox".
    maryKey = mary.wcsuid;
    // Nothing is saved in this printers file unless a test saves a record, so the first test sees
    // the print open with an empty printer name.
    SetPrintersFile(folder.File("wcsPrinters.dat"));
  }
  void TearDown() override {
    // The toolkit is uninstalled first. Each failure it recorded during the test is then reported
    // as a failure of that test.
    wcsToolkit::SetCurrent(nullptr);
    for (const std::string& failure : toolkit.Failures()) ADD_FAILURE() << failure;
  }

  // A ring with gift wrap, a returned watch and 20 in cash on a total of 15.
  OrderHeader SaveSale() {
    // Two rings at 10 print as 20.00, and the gift wrap at 1.5 per unit prints as 3.00 for both.
    OrderDetail gold = Line(ring, 2, 10);
    gold.Name = "Gold Ring";
    gold.AddOns = {{"", "", "", "", "Gift wrap", 1.5}};
    gold.AddOnsPricePerUnit = 1.5;
    // The returned watch at 8 prints as -8.00, which makes the subtotal 20 + 3 - 8 = 15.
    OrderDetail back = Line(watch, 1, 8, 0, "RETURN");
    back.Name = "Watch";
    back.SerialNumber = "SN-1";
    // Cash of 20 on a total of 15 leaves 5 in change.
    OrderHeader order = Order(ann, {gold, back}, {Payment("Cash", 20)});
    order.EmployeeID = maryKey;
    // EXPECT rather than ASSERT, because a gtest ASSERT can only return from a void function.
    EXPECT_EQ(Save(order), 1) << message;
    return order;
  }

  // The texts of the last print in order, or an empty list when nothing has been printed yet.
  std::vector<std::string> Printed() const {
    return toolkit.LastPrint() ? toolkit.LastPrint()->Texts() : std::vector<std::string>{};
  }
  // Each message the toolkit showed, joined as "title | text" so whole messages can be compared.
  std::vector<std::string> Said() const {
    std::vector<std::string> said;
    for (const auto& m : toolkit.Transcript()) said.push_back(m.title + " | " + m.text);
    return said;
  }

  HeadlessToolkit toolkit;
  std::string maryKey;
};

TEST_F(SaleReceiptTest, AReprintShowsTheStoredSaleAsItWasOnTheDayOfTheSale) {
  const OrderHeader order = SaveSale();
  // The clock moves on, but the receipt still prints the sale's stored date and time.
  clock.Set({2026, 4, 9, 16, 0, 0, 0});  // a week later
  ASSERT_TRUE(PrintSaleReceipt(db, order.NativeID, false));
  // A successful print shows no message at all.
  EXPECT_TRUE(Said().empty());
  // With no receipt printer record, the device opens with an empty name.
  EXPECT_EQ(toolkit.LastPrint()->Steps().front(), "open ");
  EXPECT_TRUE(toolkit.LastPrint()->RollPaper());
  const std::vector<std::string> texts = Printed();
  // Shop header, customer, cashier, invoice number and sale time come first; texts 7 to 9 are not
  // checked.
  EXPECT_EQ(std::vector<std::string>(texts.begin(), texts.begin() + 7),
            (std::vector<std::string>{"STONE JEWELS", "1 Main Street",
                                      "Springfield, IL 62701  Tel: 555-0100", "Ann Lee", "Mary Fox",
                                      "Invoice#: " + order.NativeID, "04/02/2026 10:30:00"}));
  // A return prints with its word before the name, its serial number in brackets and a negative
  // amount.
  EXPECT_EQ(std::vector<std::string>(texts.begin() + 10, texts.begin() + 18),
            (std::vector<std::string>{"Gold Ring", "2", "20.00", "          > Gift wrap", "3.00",
                                      "RETURN Watch (SN-1)", "1", "-8.00"}));
  // 23.00 - 8.00 = 15.00; 20 handed over, 5 back.
  EXPECT_EQ(std::vector<std::string>(texts.begin() + 18, texts.end()),
            (std::vector<std::string>{"Subtotal:", "15.00", "Discount:", "0.00", "Total:", "15.00",
                                      "Payment:", "20.00", "Change Amount:", "5.00", "Cash tender",
                                      "20.00", "Please Keep Your Receipt",
                                      "Thank you for shopping at Stone Jewels",
                                      "Ask about our engraving", "No refunds after 30 days"}));
}

TEST_F(SaleReceiptTest, ASaleThatCannotBePrintedSaysWhy) {
  // No sale "99" is stored, so loading it fails and the reason is shown.
  ASSERT_FALSE(PrintSaleReceipt(db, "99", false));
  EXPECT_EQ(Said(), std::vector<std::string>{"Unable to load specified sale number | Error "
                                             "loading the sale 99 from the database"});
  // A failed load never reaches the printer.
  EXPECT_EQ(toolkit.LastPrint(), nullptr);

  const OrderHeader order = SaveSale();
  // A cancelled print dialog prints nothing and says nothing.
  toolkit.CancelNextPrint();
  // A cancelled dialog returns false, but it adds no message to the one from the failed load.
  EXPECT_FALSE(PrintSaleReceipt(db, order.NativeID, false));
  EXPECT_EQ(Said().size(), 1u);
  EXPECT_TRUE(toolkit.LastPrint()->Items().empty());

  std::string error;
  // With every line deleted, the stored sale has no items left.
  ASSERT_TRUE(record::Execute(db, "DELETE FROM OrderDetail", error)) << error;
  EXPECT_FALSE(PrintSaleReceipt(db, order.NativeID, false));
  EXPECT_EQ(Said().back(), "Cannot print empty carts | Selected sale does not contain any items");
}

TEST_F(SaleReceiptTest, AReceiptPrintsOnTheReceiptPrinterOfTheWorkstation) {
  PrinterRecord receipt;
  receipt.role = kReceiptPrinterRole;
  receipt.printerName = "Counter TM-T20";
  receipt.fontName = "DejaVu Sans Mono";
  receipt.fontSize = 8;
  receipt.marginLeft = 2;
  std::string error;
  // The receipt role makes this record the one receipts print on, with its printer, font and
  // margin.
  ASSERT_TRUE(wcsPrinterRecordManager(PrintersFile()).Save({receipt}, error)) << error;
  const OrderHeader order = SaveSale();
  ASSERT_TRUE(PrintSaleReceipt(db, order.NativeID, false));
  const auto& steps = toolkit.LastPrint()->Steps();
  EXPECT_EQ(steps.front(), "open Counter TM-T20");
  EXPECT_NE(std::find(steps.begin(), steps.end(), "font DejaVu Sans Mono 8"), steps.end());
  // Two per cent of the 576-pixel width is 11.52, which is cut to 11.
  EXPECT_EQ(toolkit.LastPrint()->Items().front().rect.left, 11);  // 2 % of 576
}

TEST_F(SaleReceiptTest, ALongSaleGoesOnOverFurtherPagesWithItsTotalsWhole) {
  std::vector<OrderDetail> lines;
  for (int i = 0; i < 120; ++i) {
    // 120 lines at 1 each come to 120.00, paid exactly in cash.
    OrderDetail line = Line(ring, 1, 1);
    line.Name = "Bead " + std::to_string(i + 1);
    lines.push_back(line);
  }
  OrderHeader order = Order(ann, lines, {Payment("Cash", 120)});
  ASSERT_EQ(Save(order), 1) << message;
  ASSERT_TRUE(PrintSaleReceipt(db, order.NativeID, false));
  const RecordingPrintDevice& printed = *toolkit.LastPrint();
  // 2000 pixels less 5 % top and bottom hold 90 lines of 20.
  int pages = 0;
  for (const auto& item : printed.Items()) {
    pages = std::max(pages, item.page);
    // Every item must lie inside the 100 to 1900 band, which is 1800 pixels and so 90 lines of 20.
    EXPECT_GE(item.rect.top, 100) << item.text;
    EXPECT_LE(item.rect.top + 20, 1900) << item.text;
  }
  // 120 lines and the totals need a second page but not a third.
  EXPECT_EQ(pages, 2);
  const std::vector<std::string> texts = printed.Texts();
  // The invoice note still ends the receipt on the last page.
  EXPECT_EQ(texts.back(), "No refunds after 30 days");
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Bead 120"), texts.end());
  const auto total = std::find(texts.begin(), texts.end(), "Total:");
  ASSERT_NE(total, texts.end());
  EXPECT_EQ(*(total + 1), "120.00");
  const auto& steps = printed.Steps();
  // Each page is opened and ended exactly once.
  EXPECT_EQ(std::count(steps.begin(), steps.end(), "page"), 2);
  EXPECT_EQ(std::count(steps.begin(), steps.end(), "end page"), 2);
}

// The figure printed after a caption of the totals; "<none>" when the
// caption is not printed.
std::string After(const std::vector<std::string>& texts, const std::string& caption) {
  const auto at = std::find(texts.begin(), texts.end(), caption);
  return at == texts.end() || at + 1 == texts.end() ? "<none>" : *(at + 1);
}

// Sets the pricing rule for one test and puts the one in force back.
class WithPricingRule {
 public:
  // The rule in force is kept before the new one is set.
  explicit WithPricingRule(bool taxDiscountedPrice) : before_(CurrentPricingRule()) {
    SetPricingRule(PricingRule{taxDiscountedPrice});
  }
  // Restored on scope exit, so an ASSERT that returns early still puts the rule back.
  ~WithPricingRule() { SetPricingRule(before_); }

 private:
  PricingRule before_;
};

// The receipt adds up the stored lines' taxes: the cent the cart showed and
// the order stored, under the shop's pricing rule of the day of the sale.
TEST_F(SaleReceiptTest, TheReceiptShowsTheTaxAndTotalTheOrderStored) {
  // Each case has its lines, the quantity per line, the discount percentage, the rule in force at
  // save time and the three printed figures.
  struct Case {
    const char* what;
    int lines, quantity;
    double discountRate;
    bool discounted;  // taxes on the discounted price on the day of the sale
    const char* tax;
    const char* discount;
    const char* total;
  };
  // Tax is rounded per line. Three lines of 1.00 at 7.25 % give 0.0725 each, rounded to 0.07, for
  // 0.21. One line of 3.00 gives 0.2175, rounded to 0.22. With 20 % off, 0.60 comes off, and
  // taxing before the discount gives 3.00 - 0.60 + 0.22 = 2.62.
  const Case cases[] = {
      {"3 x 1.00 at 7.25 % on three lines", 3, 1, 0, false, "0.21", "0.00", "3.21"},
      {"3 x 1.00 at 7.25 % on one line", 1, 3, 0, false, "0.22", "0.00", "3.22"},
      {"20 % off, taxes before the discount", 1, 3, 20, false, "0.22", "0.60", "2.62"},
      // 2.40 at 7.25 % is 0.174.
      {"20 % off, taxes on the discounted price", 1, 3, 20, true, "0.17", "0.60", "2.57"},
  };
  for (const Case& c : cases) {
    // Labels any failure with the case it came from.
    SCOPED_TRACE(c.what);
    std::vector<OrderDetail> lines;
    for (int i = 0; i < c.lines; ++i) {
      // The fourth argument is the tax rate, the 7.25 % of the cases.
      OrderDetail line = Line(ring, c.quantity, 1, 7.25);
      line.DiscountRate = c.discountRate;
      lines.push_back(line);
    }
    OrderHeader order = Order(ann, lines);
    {
      // The rule holds only while the order is saved, so the stored tax follows it.
      WithPricingRule rule(c.discounted);
      ASSERT_EQ(Save(order), 1) << message;
    }
    // Printed again under the default rule: what the customer was charged.
    ASSERT_TRUE(PrintSaleReceipt(db, order.NativeID, false));
    const std::vector<std::string> texts = Printed();
    EXPECT_EQ(After(texts, "Tax:"), c.tax);
    EXPECT_EQ(After(texts, "Discount:"), c.discount);
    EXPECT_EQ(After(texts, "Total:"), c.total);
    // No payment was taken, so the balance owed equals the total.
    EXPECT_EQ(After(texts, "Balance:"), c.total);
  }
}

// A price that holds VAT: the receipt tells the VAT of what was paid under
// the total and prints no tax on top.
TEST_F(SaleReceiptTest, VatThePricesHoldIsToldUnderTheTotal) {
  OrderDetail vat = Line(ring, 1, 12);
  vat.Name = "Gold Ring";
  vat.VATIncluded = "Y";
  // With 2 of VAT in the 12 and 20 % off, 2.40 comes off for a total of 9.60, and the VAT still
  // held is 2 x 0.8 = 1.60.
  vat.VATAmountPerUnit = 2;
  vat.DiscountRate = 20;
  OrderHeader order = Order(ann, {vat}, {Payment("Cash", 9.6)});
  ASSERT_EQ(Save(order), 1) << message;
  ASSERT_TRUE(PrintSaleReceipt(db, order.NativeID, false));
  const std::vector<std::string> texts = Printed();
  const auto from = std::find(texts.begin(), texts.end(), "Subtotal:");
  const auto to = std::find(texts.begin(), texts.end(), "Cash tender");
  EXPECT_EQ(
      std::vector<std::string>(from, to),
      (std::vector<std::string>{"Subtotal:", "12.00", "Discount:", "2.40", "Total:", "9.60",
                                "VAT included:", "1.60", "Payment:", "9.60", "Balance:", "0.00"}));
}

// A sale that gave change prints the change last handed back; money given
// back for another reason is no change.
TEST_F(SaleReceiptTest, TheChangeLastHandedBackIsPrinted) {
  OrderDetail gold = Line(ring, 1, 15);
  // Two payments of 10 and 20 make 25 on a total of 15.
  OrderHeader order = Order(ann, {gold}, {Payment("Cash", 10), Payment("Cash", 20)});
  Refund first;
  first.Note = "Change Amount";
  first.PaymentType = "Cash";
  first.RefundAmount = 5;
  Refund last = first;
  last.Note = "change amount";  // stored words compare ignoring case
  last.RefundAmount = 10;
  Refund voided;
  voided.Note = "Voided tender";
  voided.PaymentType = "Cash";
  voided.RefundAmount = 5;
  // Two change refunds of 5 and 10 come before a voided tender of 5.
  order.Refunds = {first, last, voided};
  ASSERT_EQ(Save(order), 1) << message;
  ASSERT_TRUE(PrintSaleReceipt(db, order.NativeID, false));
  const std::vector<std::string> texts = Printed();
  const auto from = std::find(texts.begin(), texts.end(), "Total:");
  const auto to = std::find(texts.begin(), texts.end(), "Cash tender");
  // "Change Amount" is the payment less the total, 25 - 15 = 10. "Last Change Amount" is the 10 of
  // the last change refund; the voided 5 does not count.
  EXPECT_EQ(std::vector<std::string>(from, to),
            (std::vector<std::string>{"Total:", "15.00", "Payment:", "25.00",
                                      "Change Amount:", "10.00", "Last Change Amount:", "10.00"}));

  // A sale paid exactly prints no change line.
  OrderHeader exact = Order(ann, {gold}, {Payment("Cash", 15)});
  ASSERT_EQ(Save(exact), 1) << message;
  ASSERT_TRUE(PrintSaleReceipt(db, exact.NativeID, false));
  // A sale paid exactly has no change refund, so the caption is absent.
  EXPECT_EQ(After(Printed(), "Last Change Amount:"), "<none>");
}

}  // namespace

namespace {

TEST(LinePrinterTest, ItemsShareALineAsHighAsItsTallestFontAndFlowOntoNewPages) {
  RecordingPrintDevice device;
  // A default printer record printing to a recording device.
  wcsLinePrinter document(PrinterRecord{}, &device);
  // A 16-point centred title in a colour, followed on the same line by a right-aligned page number
  // in the default black.
  document.Add("LABOR REPORT", wcsTextAlign::kCenter, 16, "", 0x1F3A93);
  document.Add("Page 1", wcsTextAlign::kRight);
  document.NewLine();
  document.AddRule();
  for (int i = 0; i < 100; ++i) document.AddLine("Row " + std::to_string(i + 1));
  ASSERT_TRUE(document.Print("Labor"));
  const auto& items = device.Items();
  // Both items span the page, each with its alignment; the 16-point title
  // makes the line 40 high.
  EXPECT_EQ(items[0].rect.left, 28);
  EXPECT_EQ(items[0].rect.width, 519);
  EXPECT_EQ(items[0].rect.height, 40);
  EXPECT_EQ(items[0].align, wcsTextAlign::kCenter);
  EXPECT_EQ(items[0].colour, 0x1F3A93u);
  EXPECT_EQ(items[1].align, wcsTextAlign::kRight);
  EXPECT_EQ(items[1].colour, 0u);
  EXPECT_TRUE(items[2].rule);
  // The first row starts below the 40-high title line and the 20-high rule line.
  EXPECT_EQ(items[3].rect.top, 100 + 40 + 20);
  // 1800 pixels hold the title, the rule and 87 rows; the rest go on page 2.
  EXPECT_EQ(items[3 + 86].page, 1);
  // 40 + 20 + 87 x 20 = 1800 fills page 1 exactly, so the 88th row starts page 2 at its top
  // margin.
  EXPECT_EQ(items[3 + 87].page, 2);
  EXPECT_EQ(items[3 + 87].rect.top, 100);
  EXPECT_EQ(items.back().text, "Row 100");
  // A cancelled dialog: nothing printed, and it is not a failure.
  RecordingPrintDevice cancelled;
  cancelled.SetCancelled(true);
  wcsLinePrinter none(PrinterRecord{}, &cancelled);
  none.AddLine("x");
  // A cancelled dialog makes Print return false without setting Failed, so callers can tell a
  // cancel from an error.
  EXPECT_FALSE(none.Print("x"));
  EXPECT_FALSE(none.Failed());
}

}  // namespace

TEST_F(SaleReceiptTest, AGiftCertificatePrintsItsNumberValueAndExpiry) {
  GiftCertificate certificate;
  ASSERT_EQ(GiftCertificate::LoadByCertificateNumber(db, certificate, "GC-25"), 1);
  // Dates stored as year, month, day print as month/day/year.
  certificate.IssuedDate = "20260402";
  certificate.ExpirationDate = "20270402";
  ASSERT_TRUE(PrintGiftCertificate(db, certificate));
  EXPECT_EQ(Printed(), (std::vector<std::string>{
                           "STONE JEWELS", "555-0100", "GIFT CERTIFICATE", "Certificate Number:",
                           "GC-25", "Issued To:", "Ann", "Value:", "25.00", "Issued:", "04/02/2026",
                           "Expires:", "04/02/2027", "Thank you for shopping at Stone Jewels"}));
  // This expiry prints "Never" in the expiry slot.
  certificate.ExpirationDate = "20991231";
  ASSERT_TRUE(PrintGiftCertificate(db, certificate));
  EXPECT_EQ(Printed()[12], "Never");
  EXPECT_TRUE(Said().empty());
}
