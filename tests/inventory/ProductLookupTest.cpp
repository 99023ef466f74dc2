/*
 * Product lookups by sku are checked on a headless shop holding a stocked ring and a cleaning
 * service. LookUpProduct answers with a found flag, a title and the text to show, and a table of
 * cases walks each lookup kind through its found and not-found answers. The Price Check command is
 * then run through the screen registry with its sku prompt scripted in advance, and the texts it
 * shows are compared.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/wcsDatabase.h"
#include "inventory/InventoryScreens.h"
#include "inventory/ProductLookup.h"
#include "model/CatalogueTables.h"
#include "screens/ScreenRegistry.h"
#include "shell/App_Software.h"
#include "support/HeadlessShopFixture.h"
#include "support/NoMainWindow.h"

namespace {

// A shop with a ring (12.5 each, 3 in stock) and a cleaning service.
class ProductLookupTest : public HeadlessShopFixture {
 protected:
  // The base setup must succeed first; ASSERT_NO_FATAL_FAILURE stops here if it did not.
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(HeadlessShopFixture::SetUp());
    AddProduct("GR-1", "Gold Ring", 12.5, "c", 3);
    // AddProduct gives back the new product's wcsuid, used to reload the row, mark it as a service
    // and save it again.
    const std::string cleaning = AddProduct("CL-1", "Ring Cleaning", 8, "c", 0);
    Product service;
    ASSERT_EQ(record::LoadByWcsuid(db, service, cleaning), 1);
    service.IsServiceProduct = "Y";
    ASSERT_EQ(record::Save(db, service, message), 1) << message;
  }
};

TEST_F(ProductLookupTest, EachLookUpTellsItsLinesOrWhyThereAreNone) {
  struct Case {
    const char* sku;
    ProductLookup kind;
    bool found;
    const char* title;
    const char* text;
  } cases[] = {
      {"GR-1", ProductLookup::kPrice, true, "Product Information",
       "Product Name:\n     Gold Ring\nPrice Per Unit:\n     12.50\nAvailable Quantity:\n     3"},
      {"gr-1", ProductLookup::kInventory, true, "Product Information",
       "Product Name:\n     Gold Ring\nAvailable Quantity:\n     3\nPrice Per Unit:\n     12.50"},
      {"GR-9", ProductLookup::kPrice, false, "Product Information",
       "Unable to lookup the product for the entered Sku GR-9"},
      {"CL-1", ProductLookup::kService, true, "Service Information",
       "Service Name:\n     Ring Cleaning\nPrice Per Unit:\n     8.00\nAvailable Quantity:\n     "
       "0"},
      {"GR-1", ProductLookup::kService, false, "Service Information",
       "The sku you have entered is not for a service."},
      {"CL-9", ProductLookup::kService, false, "Service Information",
       "Unable to lookup the service for the entered Sku CL-9"},
  };
  // "gr-1" finds GR-1, so skus match whatever their case; the inventory kind puts quantity before
  // price, and prices show two decimals (12.5 as 12.50, 8 as 8.00).
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sku);
    const ProductLookupAnswer answer = LookUpProduct(db, c.sku, c.kind);
    EXPECT_EQ(answer.found, c.found);
    EXPECT_EQ(answer.title, c.title);
    EXPECT_EQ(answer.text, c.text);
  }
}

// "Price Check" asks for "Product Sku" and shows the product, or says that
// no product has the sku, titled by the command.
TEST_F(ProductLookupTest, PriceCheckAsksForTheSkuAndShowsTheProduct) {
  ScreenRegistry registry(App_Software::Instance());
  RegisterInventoryScreens(registry);
  NoMainWindow app;
  CommandContext command{db, nullptr, app, registry};
  for (const char* sku : {"GR-1", "GR-9"}) {
    // Each round queues a script for the next dialog titled "Price Check" before the command runs,
    // typing the sku and pressing OK.
    toolkit.ExpectDialog("Price Check", [sku](HeadlessScreen& prompt) {
      prompt.Type("Product Sku", sku);
      prompt.Click("OK");
    });
    EXPECT_TRUE(registry.Run(CommandId::kPriceCheck, command));
  }
  EXPECT_EQ(Texts(), (std::vector<std::string>{
                         "Product Information | Product Name:\n     Gold Ring\nPrice Per Unit:\n "
                         "    12.50\nAvailable Quantity:\n     3",
                         "Price Check | Unable to lookup the product for the entered Sku GR-9"}));
  // No queued dialog script may be left unused.
  EXPECT_EQ(toolkit.Leftovers(), std::vector<std::string>{});
}

}  // namespace
