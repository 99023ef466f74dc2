// The quote as the customer takes it away: the page and the printed copy.
#include <gtest/gtest.h>

#include "db/wcsDatabase.h"
#include "model/Base64.h"
#include "model/CatalogueProducts.h"
#include "model/OrderHeaderTables.h"
#include "model/SettingsTables.h"
#include "orders/QuotePage.h"
#include "platform/Folders.h"
#include "support/HeadlessShopFixture.h"
#include "ui/headless/RecordingPrintDevice.h"

namespace {

// Ann's quote of 13 December 2026 in a shop whose name needs escaping: a
// ring with a quote in its name and a chain, 10 % off.
class QuotePageTest : public HeadlessShopFixture {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(HeadlessShopFixture::SetUp());
    BusinessProfile shop;
    BusinessProfile::LoadFirst(db, shop);
    shop.locationnumber = "1";
    shop.companyname = "Bell & Sons <Jewellers>";
    shop.companyaddress = "12 High St";
    shop.companycity = "Springfield";
    shop.companystate = "IL";
    shop.companyzipcode = "62701";
    shop.companytelephone = "(555) 010-0100";
    ASSERT_EQ(record::Save(db, shop, message), 1) << message;
    Customer customer;
    customer.Name = "<b>Ann & \"Bo\"</b>";
    customer.AddressLine1 = "1 Main St";
    customer.AddressLine2 = "Apt 'B'";
    ASSERT_EQ(Customer::Save(db, customer, message), 1) << message;
    quote.QuoteDate = "20261213";
    quote.CustomerID = customer.wcsuid;
    quote.DiscountPercent = 10;
    for (const auto& [sku, name, price] :
         {std::tuple<const char*, const char*, double>{"GR-1", "Ring \"Eternity\" <18k>", 1250},
          {"CH-1", "Gold Chain", 480}}) {
      QuoteDetail line;
      line.ProductID = AddProduct(sku, name, price);
      line.Sku = sku;
      line.Name = name;
      line.QuoteQuantity = 1;
      line.UnitPrice = price;
      line.DiscountRate = 10;
      quote.Lines.push_back(line);
    }
    ASSERT_EQ(QuoteHeader::Save(db, quote, message, {}), 1) << message;
  }

  QuoteDocument Load() {
    QuoteDocument document;
    EXPECT_TRUE(LoadQuoteDocument(db, quote.wcsuid, images.Path(), document, message)) << message;
    return document;
  }

  QuoteHeader quote;
  TempFolder images;
};

// Without a logo the shop's name and lines head the page; every text is
// escaped; no surcharge row for a quote without one.
TEST_F(QuotePageTest, ThePageOfAFixtureQuoteIsAsLaidOut) {
  const std::string page = QuoteHtml(Load());
  const std::string goldenFile = std::string(ZADO_ORDERS_GOLDEN) + "/QUOTE.html";
  // ZADO_WRITE_GOLDEN=1 writes the page as the golden file, to look at.
  if (std::getenv("ZADO_WRITE_GOLDEN")) WriteFile(goldenFile, page);
  const std::string golden = ReadFile(goldenFile);
  EXPECT_EQ(page, golden);
  EXPECT_EQ(page.find("<b>Ann"), std::string::npos);
  EXPECT_NE(page.find("&lt;b&gt;Ann &amp; &quot;Bo&quot;&lt;/b&gt;"), std::string::npos);
  EXPECT_EQ(page.find("Surcharge Amount:"), std::string::npos);
}

// The logo goes into the page itself; a surcharge above a cent has its row.
TEST_F(QuotePageTest, TheLogoIsInThePageAndASurchargeHasItsRow) {
  WriteFile(images.File("logo.gif"), "GIF89a");
  quote.SurchargeAmount = 20;
  ASSERT_EQ(QuoteHeader::Save(db, quote, message, {}), 1) << message;
  const QuoteDocument document = Load();
  const std::string page = QuoteHtml(document);
  EXPECT_NE(page.find("<img src=\"data:image/gif;base64,R0lGODlh\" alt=\"Image\">"),
            std::string::npos);
  EXPECT_EQ(page.find("Bell &amp; Sons"), std::string::npos);
  EXPECT_NE(page.find("<b>Surcharge Amount:</b></td><td width=\"30%\" align=\"right\">20.00"),
            std::string::npos);
  EXPECT_NE(page.find("<b>Total:</b></td><td width=\"30%\" align=\"right\">1577.00"),
            std::string::npos);

  // Printed on the printer of reports, or to a file where there is none.
  ASSERT_TRUE(PrintQuote(document));
  const RecordingPrintDevice* printed = toolkit.LastPrint();
  ASSERT_NE(printed, nullptr);
  std::string text;
  for (const std::string& drawn : printed->Texts()) text += drawn + "\n";
  for (const char* shown :
       {"Customer Quote", "QUOTE NUMBER: 1", "<b>Ann & \"Bo\"</b>", "Ring \"Eternity\" <18k>",
        "1250.00", "Discount Amount:", "173.00", "Surcharge Amount:", "1577.00"}) {
    EXPECT_NE(text.find(shown), std::string::npos) << shown;
  }
}

TEST(QuotePageText, Base64AndEscapes) {
  struct Case {
    const char* bytes;
    const char* base64;
  } cases[] = {{"", ""}, {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}};
  for (const Case& c : cases) EXPECT_EQ(Base64(c.bytes), c.base64) << c.bytes;
  EXPECT_EQ(Base64(std::string("\xff\x00\x80", 3)), "/wCA");
  EXPECT_EQ(EscapeHtml("<a href='x'>&\"</a>"), "&lt;a href=&#39;x&#39;&gt;&amp;&quot;&lt;/a&gt;");
}

}  // namespace
