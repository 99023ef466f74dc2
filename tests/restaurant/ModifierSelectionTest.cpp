// "Product Modifiers" and the sale screen's "Add Item Modifier": the
// modifiers chosen for a line are kept, priced and printed with it.
#include <gtest/gtest.h>

#include <algorithm>

#include "db/ReadOnlyCursor.h"
#include "db/wcsDatabase.h"
#include "model/CatalogueProducts.h"
#include "model/UpgradeSchema.h"
#include "restaurant/App_ModifierSelectionDialog.h"
#include "restaurant/RestaurantSalePolicy.h"
#include "sales/App_SaleDialog.h"
#include "support/HeadlessTest.h"
#include "support/TemplateDatabase.h"
#include "ui/headless/HeadlessScreen.h"

namespace {

// Label of the sale screen's SKU entry field; the second test types into it and presses Enter on
// it to ring up a product.
const char kCode[] = "CODE (SKU): [Enter] ";

class ModifierTest : public HeadlessTest {
 protected:
  // Saves the two MODIFIER categories in the order Toppings, Cooking, so index 0 of categories is
  // Toppings and index 1 is Cooking. It then saves a plain Food category, three modifiers and a
  // tax-exempt 9.00 burger, and points the sale context at the restaurant policy.
  void SetUp() override {
    HeadlessTest::SetUp();
    ASSERT_TRUE(testsupport::OpenUpgraded(db, folder.File("shop.db")));
    for (const char* name : {"Toppings", "Cooking"}) {
      Category c;
      c.Name = name;
      c.CategoryType = "MODIFIER";
      ASSERT_EQ(record::Save(db, c, message), 1) << message;
      categories.push_back(c.wcsuid);
    }
    Category food;
    food.Name = "Food";
    ASSERT_EQ(record::Save(db, food, message), 1) << message;
    for (auto [category, name, price] :
         {std::tuple{0, "Extra cheese", 1.5}, std::tuple{0, "Bacon", 2.0},
          std::tuple{1, "Medium rare", 0.0}}) {
      Modifier m;
      // The tuple's first field indexes categories, so Extra cheese and Bacon go under Toppings
      // and Medium rare under Cooking.
      m.CategoryID = categories[static_cast<size_t>(category)];
      m.Name = name;
      m.Price = price;
      ASSERT_EQ(record::Save(db, m, message), 1) << message;
    }
    Product burger;
    burger.Sku = "BRG";
    burger.Name = "Burger";
    burger.Price = 9;
    burger.CategoryID = food.wcsuid;
    burger.InitialInventory = 50;
    // Tax exempt, so the second test's 21.00 total is modifiers and quantity only, with no tax
    // added.
    burger.IsTaxExempt = "Y";
    ASSERT_EQ(record::Save(db, burger, message), 1) << message;
    context.db = &db;
    context.employeeId = "0";
    context.policy = &restaurant;
  }

  std::string Value(const std::string& statement) {
    ReadOnlyCursor cursor(db, statement);
    return cursor.Open() && cursor.Next() ? cursor.Get(size_t{0}) : "<none>";
  }

  TempFolder folder;
  wcsDatabase db;
  // The policy gets a callback that opens the real modifier dialog for the line's name; this is
  // how "Add Item Modifier" on the sale screen reaches the dialog the second test scripts.
  RestaurantSalePolicy restaurant{
      [this](const std::string& line, std::vector<OrderDetailAddOn>& chosen) {
        App_ModifierSelectionDialog dialog(db, line);
        return dialog.Choose(chosen, nullptr);
      }};
  SaleContext context;
  std::string message;
  std::vector<std::string> categories;
};

TEST_F(ModifierTest, TheCashierPicksFromTheCatalogueOrTypesOne) {
  App_ModifierSelectionDialog dialog(db, "Burger");
  std::vector<OrderDetailAddOn> chosen;
  // The screen script is registered before Choose runs and fires when the dialog opens.
  toolkit.ExpectDialog("Product Modifiers", [this](HeadlessScreen& screen) {
    // Categories by name; the first shows its modifiers.
    EXPECT_EQ(screen.ListRows("Category"),
              (std::vector<std::vector<std::string>>{{"Cooking"}, {"Toppings"}}));
    EXPECT_EQ(screen.ListRows("Available Modifiers"),
              (std::vector<std::vector<std::string>>{{"Medium rare", "0.00"}}));
    // Picking an available modifier moves it to the selected list. Picking a category row switches
    // the available list to that category.
    screen.PickRow("Medium rare");
    screen.PickRow("Toppings");
    screen.PickRow("Extra cheese");
    // A custom one: an empty name is refused.
    toolkit.ExpectDialog("Custom Modifier", [](HeadlessScreen& prompt) {
      // The first OK comes with the name still empty, which raises the refusal checked once the
      // click returns; the typed name is then accepted.
      prompt.Click("OK");
      prompt.Type("Name:", "No onions");
      prompt.Click("OK");
    });
    screen.Click("Add Custom Modifier");
    EXPECT_EQ(Texts().back(), "Missing entry | You did not enter a custom modifier name");
    toolkit.ExpectDialog("Custom Modifier", [](HeadlessScreen& prompt) {
      prompt.Type("Name:", "Oops");
      prompt.Click("OK");
    });
    screen.Click("Add Custom Modifier");
    // Picking a row in the selected list removes it, so "Oops" is absent from the expected rows.
    screen.PickRow("Oops");  // tapped again: it goes back
    EXPECT_EQ(screen.ListRows("Selected Modifiers"),
              (std::vector<std::vector<std::string>>{
                  {"Medium rare", "0.00"}, {"Extra cheese", "1.50"}, {"No onions", "0.00"}}));
    screen.Click("OK");
  });
  // On OK, Choose returns true and fills chosen in the order the modifiers were selected.
  ASSERT_TRUE(dialog.Choose(chosen, nullptr));
  ASSERT_EQ(chosen.size(), 3u);
  EXPECT_EQ(chosen[1].Description, "Extra cheese");
  EXPECT_DOUBLE_EQ(chosen[1].Price, 1.5);

  // Cancel makes Choose return false even though a row was picked.
  App_ModifierSelectionDialog cancelled(db, "Burger");
  toolkit.ExpectDialog("Product Modifiers", [](HeadlessScreen& screen) {
    screen.PickRow("Medium rare");
    screen.Click("Cancel");
  });
  EXPECT_FALSE(cancelled.Choose(chosen, nullptr));
}

TEST_F(ModifierTest, ALinesModifiersArePricedStoredAndSentToTheKitchen) {
  App_SaleDialog sale(context, "Delivery");
  HeadlessScreen screen(toolkit, sale);
  // With an empty cart there is no line to attach a modifier to, so the command is refused with a
  // message.
  screen.Click("Add Item Modifier");
  EXPECT_EQ(Texts().back(),
            "New Order | Please select a non-modifier item in order to add a modifier to it");
  screen.Type(kCode, "BRG");
  screen.PressEnter(kCode);
  // The "+" button raises the burger's quantity to 2.
  screen.PressRowButton("CART", "Burger", "+");
  // Selecting the line is what tells "Add Item Modifier" which line to attach the modifiers to.
  sale.Receipt().SelectRow(0);
  toolkit.ExpectDialog("Product Modifiers", [](HeadlessScreen& modifiers) {
    modifiers.PickRow("Toppings");
    modifiers.PickRow("Extra cheese");
    modifiers.PickRow("Cooking");
    modifiers.PickRow("Medium rare");
    modifiers.Click("OK");
  });
  screen.Click("Add Item Modifier");
  // Rows of their own under the line, priced per burger.
  const auto rows = screen.GridRows("CART");
  ASSERT_GE(rows.size(), 3u);
  EXPECT_EQ(rows[1][0], "   + Extra cheese");
  EXPECT_EQ(rows[2][0], "   + Medium rare");
  // Each burger costs 9.00 + 1.50 + 0.00 = 10.50, and two of them make 21.00.
  EXPECT_EQ(sale.Receipt().TotalText("TOTAL:"), "21.00");  // (9 + 1.50) x 2
  screen.Click("Select Walk-In Customer");
  screen.Click("Hold and Close");
  // Add-on prices are stored per unit, not multiplied by the line's quantity.
  EXPECT_EQ(Value("SELECT group_concat(Description||':'||Price) FROM OrderDetailAddOn"),
            "Extra cheese:1.5,Medium rare:0");
  EXPECT_EQ(Value("SELECT OrderTotal FROM OrderHeader"), "21");
  // The last four texts on the kitchen ticket are the quantity, the product name and each modifier
  // indented after ">".
  const std::vector<std::string> ticket = toolkit.LastPrint()->Texts();
  EXPECT_EQ(
      std::vector<std::string>(ticket.end() - 4, ticket.end()),
      (std::vector<std::string>{"2", "Burger", "       > Extra cheese", "       > Medium rare"}));
}

}  // namespace
