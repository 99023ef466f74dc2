// The layaway screen as the cashier works it: a customer, a ring placed on
// layaway, an instalment taken on the payments screen of its row.
#include <gtest/gtest.h>

#include "db/wcsDatabase.h"
#include "orders/App_LayawayPanel.h"
#include "support/HeadlessShopFixture.h"

namespace {

// No tax rate is added here, so one ring at 10 totals 10.00.
class LayawayDialogTest : public HeadlessShopFixture {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(HeadlessShopFixture::SetUp());
    AddProduct("GR-1", "Gold Ring", 10, "CAT", 3);
    context.db = &db;
    context.login.loggedIn = true;
    context.login.employeeKey = "0";
  }
  LayawayContext context;
};

TEST_F(LayawayDialogTest, ARingIsPutAsideAndPaidOnItsRow) {
  App_LayawayDialog dialog(context);
  HeadlessScreen screen(toolkit, dialog);
  EXPECT_TRUE(screen.Shows("No Customer Is Selected"));
  // The SKU search runs on Enter; the matching row is then picked.
  screen.Type("SKU", "GR");
  screen.PressEnter("SKU");
  screen.PickRow("Gold Ring");
  // With no customer yet, this first placement only produces the message that opens Texts().
  screen.Click("Place On Layaway");
  // A dialog's script is registered before the click that opens it.
  toolkit.ExpectDialog("Select Customer",
                       [](HeadlessScreen& picker) { picker.ChooseRecord("Ann Lee"); });
  screen.Click("Select Customer");
  EXPECT_TRUE(screen.Shows("Ann Lee"));
  toolkit.ExpectDialog("Enter quantity to layaway", [](HeadlessScreen& pad) {
    pad.Type("Quantity", "1");
    pad.Click("OK");
  });
  screen.Click("Place On Layaway");
  EXPECT_EQ(screen.GridRows(kLayawayItems),
            (std::vector<std::vector<std::string>>{{"Gold Ring", "10.00", "1", "10.00", "0.00"}}));

  // The item's payments window opens a tender screen of its own. There "Exact Cash" pays the 10.00
  // still owed.
  toolkit.ExpectDialog("Layaway Payments", [this](HeadlessScreen& payments) {
    EXPECT_TRUE(payments.Shows("[0.00] Payments / Remaining Balance = [10.00]"));
    toolkit.ExpectDialog("Payments", [](HeadlessScreen& tenders) {
      tenders.Click("Exact Cash");
      tenders.Click("Save");
    });
    payments.Click("Add Payment");
    EXPECT_TRUE(payments.Shows("[10.00] Payments / Remaining Balance = [0.00]"));
    EXPECT_EQ(payments.ListRows(kItemPayments).size(), 1u);
    // The item is now paid, so this click gives the second text in Texts() and opens no tender
    // screen.
    payments.Click("Add Payment");
    payments.Click("Close");
  });
  screen.PressRowButton(kLayawayItems, "Gold Ring", "Payments");
  // The row's Payments cell shows the total paid so far.
  EXPECT_EQ(screen.CellText(kLayawayItems, "Gold Ring", "Payments"), "10.00");
  EXPECT_EQ(Texts(), (std::vector<std::string>{
                         "Layaway | Please select a customer first",
                         "No balance is due | This layway item has already been paid in full"}));
}

}  // namespace
