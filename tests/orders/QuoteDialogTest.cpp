// The quote screen as the cashier works it: search, add, discount, save,
// print, and the sale the quote becomes.
#include <gtest/gtest.h>

#include "db/wcsDatabase.h"
#include "model/OrderHeaderTables.h"
#include "orders/App_QuoteDialog.h"
#include "sales/App_SaleDialog.h"
#include "support/HeadlessShopFixture.h"

namespace {

// Each test starts with a shop holding two products (a 1250 ring and a 480 chain) and a 5 % tax
// rate, logged in as administrator employee "0".
class QuoteDialogTest : public HeadlessShopFixture {
 protected:
  void SetUp() override {
    // The base fixture must finish first; if it fails, the test stops here.
    ASSERT_NO_FATAL_FAILURE(HeadlessShopFixture::SetUp());
    AddProduct("GR-1", "Gold Ring", 1250);
    AddProduct("CH-1", "Gold Chain", 480);
    AddTaxRate("5");
    context.db = &db;
    context.login.loggedIn = true;
    context.login.employeeKey = "0";
    context.login.employee.IsAdministrator = "Y";
    context.documentFolder = folder.Path() + "/quotes";
    context.imagesFolder = folder.Path();
    sale.db = &db;
    sale.employeeId = "0";
    // The sale gets the same login, so the sale a conversion opens runs as the same employee.
    sale.login = context.login;
  }

  // The sale screen a conversion opens, as the program opens it.
  std::string OpenSale(const SaleStart& start) {
    // Opens the sale screen with the order type the conversion asks for. An empty key comes back
    // when the sale cannot start; otherwise the screen's own key comes back once its modal run
    // ends.
    App_SaleDialog screen(sale, start.orderType);
    if (!screen.StartFrom(start)) return {};
    screen.ShowModal();
    return screen.SavedKey();
  }

  QuoteContext context;
  SaleContext sale;
};

TEST_F(QuoteDialogTest, ACustomerIsQuotedTwoPiecesAndBuysThem) {
  // The dialog is handed the sale opener, so "Convert to Order" runs a real sale screen.
  App_QuoteDialog dialog(context, [this](const SaleStart& start) { return OpenSale(start); });
  HeadlessScreen screen(toolkit, dialog);
  EXPECT_EQ(dialog.Title(), "New Quote");

  // One character is not a search; the results stay as they were.
  screen.Type("Description", "g");
  screen.Click("Find");
  screen.Type("Description", "gold");
  screen.Click("Find");
  // The chain is listed above the ring, though the ring was added first.
  EXPECT_EQ(screen.ListRows("Merchandise"),
            (std::vector<std::vector<std::string>>{{"CH-1", "Gold Chain", "480.00"},
                                                   {"GR-1", "Gold Ring", "1250.00"}}));
  // No row is picked yet, so this click only gets the refusal kept as said[1].
  screen.Click("Add To Quote");
  screen.PickRow("Gold Ring");
  screen.Click("Add To Quote");
  // Picking with true adds the chain without a further click, as the quote rows below show.
  screen.PickRow("Gold Chain", true);
  EXPECT_EQ(screen.ListRows(kQuoteItems),
            (std::vector<std::vector<std::string>>{{"Gold Ring", "1250.00", "1", "1250.00", ""},
                                                   {"Gold Chain", "480.00", "1", "480.00", ""}}));

  // The answer to the discount pad is set up before the click that opens it.
  toolkit.ExpectDialog("Discount Quote", [](HeadlessScreen& pad) {
    pad.Type("Discount Percent", "10");
    pad.Click("OK");
  });
  screen.Click("Set Discount");
  // 10 % of 1730 is 173; with no surcharge the total is 1730 - 173 = 1557.
  EXPECT_TRUE(screen.Shows("Discount: 173.00"));
  EXPECT_TRUE(screen.Shows("Total: 1557.00"));

  // Refused, because no customer is chosen yet (said[2]).
  screen.Click("Save");
  toolkit.ExpectDialog("Select Customer",
                       [](HeadlessScreen& picker) { picker.ChooseRecord("Ann Lee"); });
  screen.Click("Select Customer");
  EXPECT_TRUE(screen.Shows("Customer: Ann Lee"));
  screen.Click("Save");
  // The first quote saved in this database is number 1.
  EXPECT_EQ(dialog.Title(), "Quote 1");

  screen.Click("Print");
  ASSERT_EQ(toolkit.DocumentsOpened().size(), 1u);
  EXPECT_EQ(toolkit.DocumentsOpened()[0], context.documentFolder + "/1/QUOTE.html");
  ASSERT_NE(toolkit.LastPrint(), nullptr);

  // Converted: the sale opens with the quote's lines; held, the quote is
  // only looked at from now on.
  toolkit.AnswerMessage(wcsIDYES);
  toolkit.ExpectDialog("New Order", [](HeadlessScreen& screenOfSale) {
    auto& order = static_cast<App_SaleDialog&>(screenOfSale.Root());
    EXPECT_EQ(order.Receipt().Cart().Count(), 2);
    EXPECT_EQ(order.Order().OrderType, "Pickup");
    // Holding the order returns a saved key, so the conversion goes through.
    screenOfSale.Click("Hold and Close");
  });
  screen.Click("Convert to Order");
  EXPECT_TRUE(
      screen.Shows("This quote has been converted to an order; it can be printed, not changed."));
  // Once converted, the quote cannot be saved or converted again, but it can still be printed.
  EXPECT_FALSE(screen.FindButton("Save")->IsEnabled());
  EXPECT_FALSE(screen.FindButton("Convert to Order")->IsEnabled());
  EXPECT_TRUE(screen.FindButton("Print")->IsEnabled());
  screen.Click("Close");
  EXPECT_TRUE(dialog.IsEnded());

  const std::vector<std::string> said = Texts();
  // Guards the indexing below; the messages come in the order they were shown.
  ASSERT_GE(said.size(), 5u);
  EXPECT_EQ(said[0],
            "Find | You must enter at minimum 2 characters in either the SKU, or the description "
            "search boxes, and then click the Find button again");
  EXPECT_EQ(said[1], "Add To Quote | Please select the product you wish to add to the quote");
  EXPECT_EQ(said[2],
            "Save | No customer is selected, please select a customer and click [Save Quote] "
            "again");
  EXPECT_EQ(said[3], "Save | Quote saved!");
  EXPECT_EQ(said[4],
            "Confirm Conversion | Are you sure you want to convert this quote to an order?");
  OrderHeader order;
  ASSERT_EQ(OrderHeader::LoadByNativeID(db, order, "1"), 1);
  EXPECT_EQ(order.Lines.size(), 2u);
  // The quote's 10 % discount is carried onto the order's lines.
  EXPECT_DOUBLE_EQ(order.Lines[0].DiscountRate, 10);
}

// Leaving a changed quote asks to save it; "Cancel" keeps the screen open.
TEST_F(QuoteDialogTest, ClosingAChangedQuoteAsksToSaveIt) {
  // No sale opener is given, because this test never converts.
  App_QuoteDialog dialog(context, {});
  HeadlessScreen screen(toolkit, dialog);
  screen.Type("SKU", "GR");
  // "GR" has the two characters a search needs, so Enter runs the search.
  screen.PressEnter("SKU");
  screen.PickRow("Gold Ring", true);
  // "Cancel" keeps the dialog open; the later "No" closes it without saving, and each close asks
  // again.
  toolkit.AnswerMessage(wcsIDCANCEL);
  screen.Click("Close");
  EXPECT_FALSE(dialog.IsEnded());
  toolkit.AnswerMessage(wcsIDNO);
  screen.Click("Close");
  EXPECT_TRUE(dialog.IsEnded());
  EXPECT_EQ(Texts(),
            (std::vector<std::string>{"Confirm Save? | Save changes to the current quote?",
                                      "Confirm Save? | Save changes to the current quote?"}));
}

}  // namespace
