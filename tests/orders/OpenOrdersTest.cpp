// The open orders a held sale is resumed from, the order commands of the
// dashboards, and the product search of the quote screen.
#include <gtest/gtest.h>

#include "db/LocationScope.h"
#include "db/UnitOfWork.h"
#include "db/wcsDatabase.h"
#include "model/CatalogueProducts.h"
#include "model/OrderHeaderTables.h"
#include "orders/App_OpenOrdersDialog.h"
#include "orders/FakeQuoteQuestions.h"
#include "orders/OpenOrders.h"
#include "orders/OrderScreens.h"
#include "restaurant/RestaurantScreens.h"
#include "sales/App_SaleDialog.h"
#include "sales/SaleScreens.h"
#include "screens/ScreenRegistry.h"
#include "shell/App_Software.h"
#include "support/HeadlessShopFixture.h"
#include "support/NoMainWindow.h"

namespace {

// Each test starts with one ring priced at 1250.
class OpenOrdersTest : public HeadlessShopFixture {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(HeadlessShopFixture::SetUp());
    ring = AddProduct("GR-1", "Gold Ring", 1250);
  }

  // An order of Ann's in this status, saved now.
  std::string SaveOrder(const std::string& status, const std::string& type = "Pickup") {
    OrderHeader order = Order(ann, {Line(ring, 1, 1250)});
    order.OrderStatus = status;
    order.OrderType = type;
    // Returns NativeID, the number the lists and titles show, not the wcsuid key.
    EXPECT_EQ(OrderHeader::Save(db, order, false, message, {}), 1) << message;
    return order.NativeID;
  }
};

// Held orders are listed oldest first, only this location's and only those
// still open; "Select" needs a row and gives the chosen order back.
TEST_F(OpenOrdersTest, HeldOrdersAreListedOldestFirstFromThisLocation) {
  // The later day is saved first. The expected order below therefore follows the order date, not
  // insertion order.
  clock.Set({2026, 12, 13, 9, 0, 0, 0});
  const std::string today = SaveOrder("New");
  clock.Set({2026, 12, 12, 17, 0, 0, 0});
  const std::string yesterday = SaveOrder("New", "Delivery");
  // A settled order is not open, so it is left out.
  SaveOrder("Settled");
  {
    // Saved under location "2" while the scope lives, so it is missing from this location's list.
    LocationScope elsewhere(db, "2");
    SaveOrder("New");
  }
  const record::RowList<OrderHeader> open = OpenOrders(db);
  ASSERT_FALSE(open.Failed());
  ASSERT_EQ(open.size(), 2u);
  EXPECT_EQ(open[0].NativeID, yesterday);
  EXPECT_EQ(open[1].NativeID, today);

  std::string chosen;
  toolkit.ExpectDialog("Select Order", [&](HeadlessScreen& screen) {
    EXPECT_EQ(screen.ListRows(kUnsettledOrders),
              (std::vector<std::vector<std::string>>{{yesterday, "Delivery", "New"},
                                                     {today, "Pickup", "New"}}));
    // Select with no row picked gives the "No order is currently selected" text checked below.
    screen.Click("Select");
    screen.PickRow(today);
    screen.Click("Select");
  });
  App_OpenOrdersDialog dialog(db);
  ASSERT_TRUE(dialog.Choose(chosen));
  // The choice comes back as the order's wcsuid, not the number listed.
  EXPECT_EQ(chosen, open[1].wcsuid);
  EXPECT_EQ(Texts(), std::vector<std::string>{"Select Order | No order is currently selected"});

  // Cancelling makes Choose return false.
  toolkit.ExpectDialog("Select Order", [](HeadlessScreen& screen) { screen.Click("Cancel"); });
  App_OpenOrdersDialog again(db);
  EXPECT_FALSE(again.Choose(chosen));
}

// "Select Order" opens the chosen held order in the sale screen; "Edit
// Order" without a number offers the same list; "Lookup Sale By #" asks for
// the sale's number.
TEST_F(OpenOrdersTest, TheOrderCommandsOpenTheOrderInTheSaleScreen) {
  const std::string held = SaveOrder("New");
  ScreenRegistry registry(App_Software::Instance());
  RegisterSaleScreens(registry);
  RegisterOrderScreens(registry);
  NoMainWindow app;
  CommandContext command{db, nullptr, app, registry};
  auto resumes = [&](HeadlessScreen& sale) {
    const App_SaleDialog& screen = static_cast<App_SaleDialog&>(sale.Root());
    EXPECT_EQ(screen.Order().NativeID, held);
    EXPECT_EQ(screen.Order().Lines.size(), 1u);
    sale.Click("Exit");
  };
  toolkit.ExpectDialog("Select Order", [&](HeadlessScreen& screen) { screen.PickRow(held, true); });
  toolkit.ExpectDialog("Order Number: " + held, resumes);
  ASSERT_TRUE(registry.Run(CommandId::kSelectOrder, command));

  // Confirming the prompt without a number falls back to the same order list.
  toolkit.ExpectDialog("Edit Order", [](HeadlessScreen& prompt) { prompt.Click("OK"); });
  toolkit.ExpectDialog("Select Order", [&](HeadlessScreen& screen) {
    screen.PickRow(held);
    screen.Click("Select");
  });
  toolkit.ExpectDialog("Order Number: " + held, resumes);
  ASSERT_TRUE(registry.Run(CommandId::kEditOrder, command));

  toolkit.ExpectDialog("Lookup Sale By #", [&](HeadlessScreen& prompt) {
    prompt.Type("Enter the sale number you want to view", held);
    prompt.Click("OK");
  });
  toolkit.ExpectDialog("Order Number: " + held, resumes);
  ASSERT_TRUE(registry.Run(CommandId::kLookupSaleByNumber, command));

  // An unknown number only shows a message; Run still reports true.
  toolkit.ExpectDialog("Lookup Sale By #", [](HeadlessScreen& prompt) {
    prompt.Type("Enter the sale number you want to view", "999");
    prompt.Click("OK");
  });
  ASSERT_TRUE(registry.Run(CommandId::kLookupSaleByNumber, command));
  EXPECT_EQ(Texts(), std::vector<std::string>{
                         "The sale number you have entered is invalid | Unable to retrieve sale "
                         "number 999"});
}

// A new order is a "Pickup" order; the restaurant's "Delivery Order" and
// "Pick-up Order" open those types.
TEST_F(OpenOrdersTest, NewOrdersOpenAsTheirCommandSays) {
  App_Software& software = App_Software::Instance();
  // The edition is process-wide on the singleton, so it is saved here and restored after the loop.
  const std::string edition = software.edition;
  struct Case {
    const char* edition;
    CommandId command;
    const char* type;
  } cases[] = {
      {"VuDadezad", CommandId::kNewOrder, "Pickup"},
      {"VuVirir", CommandId::kNewSale, "Pickup"},
      {"DaRiderazudu", CommandId::kNewOrder, "Pickup"},
      {"DaRiderazudu", CommandId::kDeliveryOrder, "Delivery"},
      {"DaRiderazudu", CommandId::kPickupOrder, "Pickup"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    software.SetEdition(c.edition);
    ScreenRegistry registry(software);
    RegisterSaleScreens(registry);
    RegisterOrderScreens(registry);
    RegisterRestaurantScreens(registry);
    NoMainWindow app;
    CommandContext command{db, nullptr, app, registry};
    // Each case expects a "New Order" sale screen whose order type matches the case.
    toolkit.ExpectDialog("New Order", [&](HeadlessScreen& sale) {
      EXPECT_EQ(static_cast<App_SaleDialog&>(sale.Root()).Order().OrderType, c.type);
      sale.Click("Exit");
    });
    ASSERT_TRUE(registry.Run(c.command, command));
  }
  software.SetEdition(edition);
  // None of the commands showed a message.
  EXPECT_TRUE(toolkit.Transcript().empty());
}

// --- The product search -------------------------------------------------------

class ProductSearchTest : public OpenOrdersTest {
 protected:
  // A product of this name, made a service or a rental when asked.
  void Add(const std::string& sku, const std::string& name, const char* kind = "") {
    // Reloads the product AddProduct saved and stores it again with the flags set. Any other kind
    // leaves both flags "N", so the product counts as merchandise.
    Product p;
    ASSERT_EQ(record::LoadByWcsuid(db, p, AddProduct(sku, name, 10)), 1);
    p.IsServiceProduct = std::string(kind) == "service" ? "Y" : "N";
    p.IsRentalProduct = std::string(kind) == "rental" ? "Y" : "N";
    ASSERT_EQ(record::Save(db, p, message), 1) << message;
  }
  static std::vector<std::string> Names(const std::vector<Product>& products) {
    std::vector<std::string> names;
    for (const Product& p : products) names.push_back(p.Name);
    return names;
  }
};

// Either box needs two characters; one is refused with the rule.
TEST_F(ProductSearchTest, ASearchNeedsTwoCharacters) {
  struct Case {
    const char* sku;
    const char* description;
    bool runs;
  } cases[] = {{"", "", false},    {"G", "", false}, {"", "r", false}, {"G", "r", false},
               {" G ", "", false}, {"GR", "", true}, {"", "ri", true}, {"G", "ring", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.sku) + "/" + c.description);
    const ProductMatches found = SearchProducts(db, c.sku, c.description);
    EXPECT_EQ(found.refusal, c.runs ? "" : kSearchTooShort);
    // The fixture's Gold Ring is the only product, so a search that runs finds exactly one.
    EXPECT_EQ(found.Count(), c.runs ? 1u : 0u);
  }
  EXPECT_EQ(std::string(kSearchTooShort),
            "You must enter at minimum 2 characters in either the SKU, or the description search "
            "boxes, and then click the Find button again");
}

// The matches go to their tabs; the text is taken literally, upper and lower
// case alike; other stores' goods and gift certificates are not offered.
TEST_F(ProductSearchTest, MatchesGoToTheirTabsAndTheTextIsTakenLiterally) {
  Add("SV-1", "Ring Cleaning", "service");
  Add("RN-1", "Ring Display Case", "rental");
  // "%" and "-" in these names test whether search text is used as a pattern or taken literally.
  Add("OFF-50", "50% off ring");
  Add("OFF-500", "500 off ring");
  // The name contains "ring", yet this product must appear in no tab.
  Add("giftcard", "Gift ring card");
  {
    LocationScope elsewhere(db, "2");
    Add("GR-2", "Gold Ring");
  }
  // Upper-case text still matches the lower-case "ring" names.
  ProductMatches found = SearchProducts(db, "", "RING");
  // Gold Ring was added first yet is listed last, so the tab is ordered by name.
  EXPECT_EQ(Names(found.merchandise),
            (std::vector<std::string>{"50% off ring", "500 off ring", "Gold Ring"}));
  EXPECT_EQ(Names(found.services), std::vector<std::string>{"Ring Cleaning"});
  EXPECT_EQ(Names(found.rentals), std::vector<std::string>{"Ring Display Case"});
  EXPECT_FALSE(found.truncated);

  EXPECT_EQ(Names(SearchProducts(db, "", "50%").merchandise),
            std::vector<std::string>{"50% off ring"});
  // Taken as a pattern, "_" would match "-" in OFF-50 and OFF-500; taken literally, "off_5"
  // matches nothing.
  EXPECT_EQ(Names(SearchProducts(db, "off_5", "").merchandise), std::vector<std::string>{});
  // A lower-case SKU still finds "GR-1".
  EXPECT_EQ(Names(SearchProducts(db, "gr-1", "").merchandise),
            std::vector<std::string>{"Gold Ring"});
  // Quotes in the text are matched as characters, so the whole string finds nothing.
  EXPECT_EQ(SearchProducts(db, "", "x' OR '1'='1").Count(), 0u);
}

// More than 1000 matches list the first 1000 and say so.
TEST_F(ProductSearchTest, AThousandMatchesAreListedAtMost) {
  // All 1500 products are saved in one unit of work, and a failed save stops it with false.
  ASSERT_TRUE(UnitOfWork::Run(db, message, [&] {
    for (int i = 0; i < 1500; ++i) {
      Product p;
      p.Sku = "B-" + std::to_string(10000 + i);
      p.Name = "Bead " + std::to_string(10000 + i);
      p.CategoryID = "CAT";
      if (!record::Save(db, p, message)) return false;
    }
    return true;
  })) << message;
  const ProductMatches found = SearchProducts(db, "B-", "");
  EXPECT_TRUE(found.truncated);
  ASSERT_EQ(found.merchandise.size(), 1000u);
  // The first 1000 by name are Bead 10000 to Bead 10999.
  EXPECT_EQ(found.merchandise.front().Name, "Bead 10000");
  EXPECT_EQ(found.merchandise.back().Name, "Bead 10999");
  EXPECT_EQ(std::string(kSearchTruncated),
            "Results exceeded 1000 matches, displaying only 1000 results");
  // The quote screen lists them and says so.
  QuoteContext quoting;
  quoting.db = &db;
  FakeQuoteQuestions questions;
  QuoteController quote(quoting, questions);
  // The quote screen passes the same cap on and tells it under the title "Find".
  EXPECT_EQ(quote.Find("b-", "").merchandise.size(), 1000u);
  EXPECT_EQ(questions.told,
            std::vector<std::string>{
                "Find | Results exceeded 1000 matches, displaying only 1000 results"});
  // "B-11" matches Bead 11000 to 11499, which is 500 products and under the cap.
  const ProductMatches some = SearchProducts(db, "B-11", "");
  EXPECT_FALSE(some.truncated);
  EXPECT_EQ(some.merchandise.size(), 500u);
}

}  // namespace
