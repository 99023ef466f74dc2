// The sale screen as a cashier uses it, through the headless toolkit.
#include <gtest/gtest.h>

#include <algorithm>

#include "db/ReadOnlyCursor.h"
#include "db/wcsDatabase.h"
#include "model/CatalogueProducts.h"
#include "model/CatalogueTaxes.h"
#include "model/OrderHeaderTables.h"
#include "model/PeopleTables.h"
#include "platform/Money.h"
#include "platform/Text.h"
#include "restaurant/RestaurantSalePolicy.h"
#include "sales/App_SaleDialog.h"
#include "support/HeadlessShopFixture.h"

namespace {

const char kCode[] = "CODE (SKU): [Enter] ";

class SaleDialogTest : public HeadlessShopFixture {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(HeadlessShopFixture::SetUp());
    Category rings;
    rings.Name = "Rings";
    ASSERT_EQ(record::Save(db, rings, message), 1) << message;
    ring = AddProduct("RING-1", "Gold Ring", 10, rings.wcsuid);
    chain = AddProduct("CH-2", "Silver Chain", 25, rings.wcsuid);
    Product rental;
    rental.Sku = "RENT";
    rental.Name = "Tiara";
    rental.Price = 40;
    rental.CategoryID = "elsewhere";
    rental.IsRentalProduct = "Y";
    ASSERT_EQ(record::Save(db, rental, message), 1) << message;
    AddTaxRate("5");
    context.db = &db;
    context.employeeId = "0";
    context.login.loggedIn = true;
    context.login.employeeKey = "0";
    context.login.employee.IsAdministrator = "Y";
  }

  // A sale of one product for Ann, held: its order's key.
  std::string HoldOrder(const std::string& sku) {
    App_SaleDialog sale(context);
    HeadlessScreen screen(toolkit, sale);
    screen.Type(kCode, sku);
    screen.PressEnter(kCode);
    sale.SetCustomer(ann, "Ann Lee");
    screen.Click("Hold and Close");
    return sale.SavedKey();
  }
  // Types a figure on the number pad that the next prompt with this title
  // shows, and presses OK.
  void PadAnswers(const std::string& title, const std::string& caption, const std::string& typed) {
    toolkit.ExpectDialog(title, [caption, typed](HeadlessScreen& pad) {
      pad.Type(caption, typed);
      pad.Click("OK");
    });
  }

  std::string chain;
  SaleContext context;
  RestaurantSalePolicy restaurant;
};

// Ring up, change, discount, hold, open again: the figures to the cent, the
// flags of an open order, the stock moved once.
TEST_F(SaleDialogTest, ACashierRingsUpHoldsAndReopensASale) {
  std::string key;
  {
    App_SaleDialog sale(context);
    HeadlessScreen screen(toolkit, sale);
    EXPECT_EQ(sale.Title(), "New Order");
    EXPECT_EQ(screen.FocusedCaption(), kCode);  // the scanner types here
    screen.Type(kCode, "RING-1");
    screen.PressEnter(kCode);
    screen.Type(kCode, "nothing-like-it");
    screen.PressEnter(kCode);
    screen.Click("Silver Chain");  // from the category's buttons
    EXPECT_EQ(screen.FocusedCaption(), kCode);
    EXPECT_EQ(screen.FieldText(kCode), "");
    ASSERT_TRUE(screen.PressRowButton("CART", "Gold Ring", "+"));
    EXPECT_EQ(screen.CellText("CART", "Gold Ring", "Qty"), "2");
    PadAnswers("Please enter the discount rate...", "Discount Percent:", "10");
    toolkit.AnswerMessage(wcsIDYES);
    screen.Click("Apply Discount");
    // 2 x 10 + 25 = 45; tax 5 % = 2.25; discount 10 % = 4.50.
    EXPECT_EQ(sale.Receipt().TotalText("SUBTOTAL:"), "45.00");
    EXPECT_EQ(sale.Receipt().TotalText("TAX:"), "2.25");
    EXPECT_EQ(sale.Receipt().TotalText("DISCOUNT:"), "4.50");
    EXPECT_EQ(sale.Receipt().TotalText("TOTAL:"), "42.75");
    EXPECT_TRUE(screen.Shows("Product Count: 2"));
    sale.SetCustomer(ann, "Ann Lee");
    screen.Click("Hold and Close");
    EXPECT_TRUE(sale.IsEnded());
    key = sale.SavedKey();
  }
  EXPECT_EQ(Texts(), (std::vector<std::string>{
                         "New Order | No matching SKU found",
                         "Confirm Discount | Are you sure you want to apply 10% discount to all "
                         "items in the cart?",
                         "Hold and Close | Order 1 held"}));
  OrderHeader stored;
  ASSERT_EQ(OrderHeader::LoadByWcsuid(db, stored, key), 1);
  EXPECT_EQ(stored.OrderStatus, "New");
  EXPECT_DOUBLE_EQ(stored.OrderTotal, 42.75);
  EXPECT_EQ(stored.CustomerID, ann);
  EXPECT_EQ(Stock(ring), 3);
  EXPECT_EQ(Stock(chain), 4);

  App_SaleDialog again(context);
  HeadlessScreen screen(toolkit, again);
  ASSERT_TRUE(again.LoadOrder(key));
  EXPECT_EQ(again.Title(), "Order Number: " + stored.NativeID);
  EXPECT_TRUE(again.IsEditable());
  EXPECT_TRUE(again.IsPayable());
  EXPECT_FALSE(again.IsDirty());
  EXPECT_EQ(again.Receipt().TotalText("TOTAL:"), "42.75");
  EXPECT_TRUE(screen.Shows("Customer: Ann Lee"));
  // Held again without a change: nothing is written.
  const std::string stamp = OrderHeader::ChangeStamp(db, key);
  again.HoldAndClose();
  again.HoldAndClose();  // pressed twice
  EXPECT_EQ(OrderHeader::ChangeStamp(db, key), stamp);
  EXPECT_EQ(record::LoadAll<OrderHeader>(db).size(), 1u);
  EXPECT_EQ(Stock(ring), 3);
}

// The refusals of the save, each with its words.
TEST_F(SaleDialogTest, TheSaveRefusesWhatCannotBeSaved) {
  App_SaleDialog sale(context);
  HeadlessScreen screen(toolkit, sale);
  screen.Click("Hold and Close");  // empty
  EXPECT_FALSE(sale.IsEnded());
  screen.Type(kCode, "RING-1");
  screen.PressEnter(kCode);
  screen.Click("Hold and Close");  // no customer
  screen.Click("Pay and Finalize");
  screen.Type(kCode, "RENT");
  screen.PressEnter(kCode);
  screen.Click("Select Walk-In Customer");
  screen.Click("Hold and Close");  // a rental for the walk-in
  EXPECT_FALSE(sale.IsEnded());
  EXPECT_TRUE(record::LoadAll<OrderHeader>(db).empty());
  EXPECT_EQ(Texts(),
            (std::vector<std::string>{
                "New Order | Cart must contain at least one item",
                "New Order | Please select or enter a new customer information in order to save "
                "this sale",
                "Nothing Saved | You must select a customer first!",
                "Warning | Rental products cannot be rented to walk-in customers, you will not be "
                "able to save this order unless you select/enter a non-walkin customer",
                "Cart not saved | This sale cannot be saved because you have added rental "
                "product(s) which requires a non-walkin customer in order to rent them"}));
  // The same cart for a named customer saves.
  sale.SetCustomer(ann, "Ann Lee");
  screen.Click("Hold and Close");
  EXPECT_TRUE(sale.IsEnded());
  EXPECT_EQ(record::LoadAll<OrderHeader>(db).size(), 1u);
}

// Settling needs the balance paid to the cent: 0.01 is paid, 0.02 is not.
TEST_F(SaleDialogTest, SettlingAllowsACentOfBalance) {
  struct Case {
    double price;
    const char* refusal;
  } cases[] = {{0.01, ""},
               {0.02, "You must pay the balance of 0.02 before you may settle this order"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.price);
    Product p;
    p.Sku = "P" + std::to_string(static_cast<int>(c.price * 100));
    p.Name = p.Sku;
    p.Price = c.price;
    p.CategoryID = "x";
    p.IsTaxExempt = "Y";
    ASSERT_EQ(record::Save(db, p, message), 1) << message;
    App_SaleDialog sale(context);
    HeadlessScreen screen(toolkit, sale);
    screen.Type(kCode, p.Sku);
    screen.PressEnter(kCode);
    screen.Click("Select Walk-In Customer");
    // A cent still open is paid in full; two are not.
    toolkit.ExpectDialog("Payments", [&c](HeadlessScreen& payments) {
      EXPECT_TRUE(payments.Shows("Remaining Balance: " + money::Format(c.price)));
      payments.Click("Save");
      if (*c.refusal) payments.Click("Cancel");
    });
    const size_t before = toolkit.Transcript().size();
    if (!*c.refusal) toolkit.AnswerMessage(wcsIDNO);  // no receipt this time
    screen.Click("Pay and Finalize");
    if (*c.refusal) {
      ASSERT_EQ(toolkit.Transcript().size(), before + 1);
      EXPECT_EQ(toolkit.Transcript().back().text, "Balance must be fully paid");
      EXPECT_FALSE(sale.IsEnded());
      EXPECT_TRUE(sale.SavedKey().empty());
      // A settling save without the payment is refused too.
      EXPECT_FALSE(sale.Save(true));
      EXPECT_EQ(toolkit.Transcript().back().text, c.refusal);
      toolkit.AnswerMessage(wcsIDNO);  // closing: the changes are dropped
      screen.Click("Exit");
    } else {
      ASSERT_EQ(toolkit.Transcript().size(), before + 1);
      EXPECT_EQ(toolkit.Transcript().back().title, "Confirm printing");
      EXPECT_EQ(toolkit.Transcript().back().text, "Print receipt now?");
      EXPECT_TRUE(sale.IsEnded());
      OrderHeader stored;
      ASSERT_EQ(OrderHeader::LoadByWcsuid(db, stored, sale.SavedKey()), 1);
      EXPECT_EQ(stored.OrderStatus, "Settled");
      // A settled, paid order opens read-only.
      App_SaleDialog view(context);
      ASSERT_TRUE(view.LoadOrder(stored.wcsuid));
      EXPECT_FALSE(view.IsEditable());
      EXPECT_FALSE(view.IsPayable());
    }
  }
}

// Voiding gives back the stock; the screen starts a new order; a voided
// order opens neither editable nor payable.
TEST_F(SaleDialogTest, VoidingGivesBackTheStock) {
  const std::string key = HoldOrder("RING-1");
  ASSERT_EQ(Stock(ring), 4);
  App_SaleDialog sale(context);
  HeadlessScreen screen(toolkit, sale);
  ASSERT_TRUE(sale.LoadOrder(key));
  toolkit.AnswerMessage(wcsIDYES);
  screen.Click("Void Sale");
  EXPECT_EQ(Stock(ring), 5);
  EXPECT_EQ(sale.Title(), "New Order");
  EXPECT_TRUE(sale.Receipt().Cart().Empty());
  ASSERT_TRUE(sale.LoadOrder(key));
  EXPECT_FALSE(sale.IsEditable());
  EXPECT_FALSE(sale.IsPayable());
  EXPECT_EQ(toolkit.Transcript().back().title, "Confirm Void");
  EXPECT_EQ(toolkit.Transcript().back().text, "Are you sure you want to void this sale?");
}

// Closing with unsaved changes asks; "No" drops them and writes nothing.
TEST_F(SaleDialogTest, ClosingWithChangesAsksFirst) {
  App_SaleDialog sale(context);
  HeadlessScreen screen(toolkit, sale);
  screen.Type(kCode, "RING-1");
  screen.PressEnter(kCode);
  toolkit.AnswerMessage(wcsIDCANCEL);
  screen.Click("Exit");
  EXPECT_FALSE(sale.IsEnded());
  toolkit.AnswerMessage(wcsIDNO);
  screen.Click("Exit");
  EXPECT_TRUE(sale.IsEnded());
  EXPECT_TRUE(record::LoadAll<OrderHeader>(db).empty());
  ASSERT_EQ(toolkit.Transcript().size(), 2u);
  for (const auto& m : toolkit.Transcript()) {
    EXPECT_EQ(m.title, "Confirm Save?");
    EXPECT_EQ(m.text, "Save changes?");
  }
}

// Two tills hold the same order: the second save is refused, nothing of it
// is written.
TEST_F(SaleDialogTest, ASaveOverAnotherTillsChangeIsRefused) {
  const std::string key = HoldOrder("RING-1");
  App_SaleDialog first(context), second(context);
  ASSERT_TRUE(first.LoadOrder(key));
  ASSERT_TRUE(second.LoadOrder(key));
  HeadlessScreen one(toolkit, first), two(toolkit, second);
  clock.Advance(1500);
  one.Type(kCode, "CH-2");
  one.PressEnter(kCode);
  one.Click("Hold and Close");
  ASSERT_TRUE(first.IsEnded());
  two.PressRowButton("CART", "Gold Ring", "+");
  two.Click("Hold and Close");
  EXPECT_FALSE(second.IsEnded());
  EXPECT_EQ(Texts(), (std::vector<std::string>{
                         "Hold and Close | Order 1 held", "Hold and Close | Order 1 held",
                         std::string("Error Saving the Cart | ") + kOrderChangedElsewhere}));
  OrderHeader stored;
  ASSERT_EQ(OrderHeader::LoadByWcsuid(db, stored, key), 1);
  ASSERT_EQ(stored.Lines.size(), 2u);
  EXPECT_EQ(stored.Lines[0].OrderQuantity, 1);
  EXPECT_EQ(Stock(ring), 4);
}

// What is typed into the SKU and name entries is taken literally.
TEST_F(SaleDialogTest, SearchTextsAreTakenLiterally) {
  AddProduct("50%OFF", "Half price bangle", 8, "x");
  App_SaleDialog sale(context);
  HeadlessScreen screen(toolkit, sale);
  for (const char* typed : {"%", "_", "'", "50%"}) {
    screen.Type(kCode, typed);
    screen.PressEnter(kCode);
    screen.Type("PRODUCT NAME: [Enter] ", typed);
    screen.PressEnter("PRODUCT NAME: [Enter] ");
  }
  EXPECT_TRUE(sale.Receipt().Cart().Empty());
  screen.Type("PRODUCT NAME: [Enter] ", "half PRICE");
  screen.PressEnter("PRODUCT NAME: [Enter] ");
  ASSERT_EQ(sale.Receipt().Cart().Count(), 1);
  EXPECT_EQ(sale.Receipt().Cart().Rows()[0].line.Sku, "50%OFF");
  for (size_t i = 0; i < 8; ++i) {
    EXPECT_EQ(toolkit.Transcript()[i].text,
              i % 2 == 0 ? "No matching SKU found" : "No matching product found");
  }
}

// A customer's past lines show in the history panes, the walk-in's never;
// a double click adds the product again after asking.
TEST_F(SaleDialogTest, TheCustomersHistoryOffersItsProductsAgain) {
  HoldOrder("CH-2");
  App_SaleDialog sale(context);
  HeadlessScreen screen(toolkit, sale);
  ASSERT_TRUE(screen.ShowTab("History"));
  EXPECT_TRUE(screen.ListRows("CUSTOMER PRODUCT HISTORY").empty());
  sale.SetCustomer(ann, "Ann Lee");
  EXPECT_EQ(screen.ListRows("CUSTOMER PRODUCT HISTORY"),
            (std::vector<std::vector<std::string>>{
                {"12/13/2026", "Silver Chain", "1", "25.00", "SALE"}}));
  EXPECT_TRUE(screen.ListRows("CUSTOMER SERVICE HISTORY").empty());
  toolkit.AnswerMessage(wcsIDYES);
  ASSERT_TRUE(screen.PickRow("Silver Chain", true));
  ASSERT_EQ(sale.Receipt().Cart().Count(), 1);
  EXPECT_EQ(toolkit.Transcript().back().title, "Confirm adding of item");
  EXPECT_EQ(toolkit.Transcript().back().text, "Add the item [ Silver Chain ] to the cart?");
  screen.Click("Select Walk-In Customer");
  EXPECT_TRUE(screen.ListRows("CUSTOMER PRODUCT HISTORY").empty());
  toolkit.AnswerMessage(wcsIDNO);
  screen.Click("Exit");
}

// Quantities are typed on the number pad; a restaurant line asks its seat.
TEST_F(SaleDialogTest, QuantitiesAndSeatsOnTheNumberPad) {
  {
    App_SaleDialog sale(context);
    HeadlessScreen screen(toolkit, sale);
    screen.Type(kCode, "RING-1");
    screen.PressEnter(kCode);
    PadAnswers("Quantity", "Quantity:", "0");
    screen.Click("Change Quantity");
    PadAnswers("Quantity", "Quantity:", "3");
    screen.Click("Change Quantity");
    EXPECT_EQ(screen.CellText("CART", "Gold Ring", "Qty"), "3");
    EXPECT_EQ(sale.Receipt().TotalText("SUBTOTAL:"), "30.00");
    toolkit.AnswerMessage(wcsIDNO);
    screen.Click("Exit");
  }
  ASSERT_EQ(toolkit.Transcript().size(), 2u);
  EXPECT_EQ(toolkit.Transcript()[0].title, "Quantity");
  EXPECT_EQ(toolkit.Transcript()[0].text, "The quantity must be a whole number of at least 1");

  context.policy = &restaurant;
  App_SaleDialog table(context, "DineIn");
  HeadlessScreen screen(toolkit, table);
  EXPECT_TRUE(screen.Shows("DineIn Order"));
  PadAnswers("Seat Selection", "Seat", "13");
  PadAnswers("Seat Selection", "Seat", "4");
  screen.Type(kCode, "RING-1");
  screen.PressEnter(kCode);
  ASSERT_EQ(table.Receipt().Cart().Count(), 1);
  EXPECT_EQ(table.Receipt().Cart().Rows()[0].line.SeatOrCheckNo, "4");
  EXPECT_EQ(toolkit.Transcript().back().text, "Seat must be a number from 1 to 12");
  EXPECT_NE(screen.FindButton("Void Ticket"), nullptr);
  EXPECT_NE(screen.FindButton("Add Item Modifier"), nullptr);
  EXPECT_EQ(screen.FindButton("Return Item"), nullptr);
  toolkit.AnswerMessage(wcsIDNO);
  screen.Click("Exit");
}

// A product with an add-on set asks for its add-ons; they are priced per
// unit, drawn under their line and kept with the order.
TEST_F(SaleDialogTest, AddOnsAreChosenWithTheProduct) {
  struct Offer {
    const char* group;
    const char* name;
    double price;
    const char* multiple;
    const char* preset;
  } offers[] = {{"Engraving", "Initials", 5, "Y", "N"},
                {"Engraving", "Date", 3, "Y", "N"},
                {"Box", "Velvet", 2, "N", "Y"},
                {"Box", "Wood", 4, "N", "N"}};
  for (const Offer& o : offers) {
    ProductAddOn a;
    a.ProductAddOnName = "Ring extras";
    a.GroupName = o.group;
    a.AddOnName = o.name;
    a.AddOnPrice = o.price;
    a.IsMultiSelect = o.multiple;
    a.IsDefaultSelection = o.preset;
    ASSERT_EQ(record::Save(db, a, message), 1) << message;
  }
  Product p;
  ASSERT_EQ(record::LoadByWcsuid(db, p, ring), 1);
  p.ProductAddOn = "Ring extras";
  ASSERT_EQ(record::Save(db, p, message), 1) << message;

  toolkit.ExpectDialog("Product Add-Ons", [](HeadlessScreen& dialog) {
    EXPECT_EQ(dialog.ChosenText("Box"), "Velvet (+2.00)");  // the default
    dialog.Choose("Box", "Wood (+4.00)");
    dialog.SetChecked("Initials (+5.00)", true);
    dialog.Click("OK");
  });
  toolkit.ExpectDialog("Product Add-Ons", [](HeadlessScreen& dialog) { dialog.Click("Cancel"); });
  App_SaleDialog sale(context);
  HeadlessScreen screen(toolkit, sale);
  screen.Type(kCode, "RING-1");
  screen.PressEnter(kCode);
  screen.Type(kCode, "RING-1");
  screen.PressEnter(kCode);  // cancelled: not added
  ASSERT_EQ(sale.Receipt().Cart().Count(), 1);
  EXPECT_EQ(screen.CellText("CART", "   + Wood", "Price"), "4.00");
  EXPECT_EQ(screen.CellText("CART", "   + Initials", "Price"), "5.00");
  screen.PressRowButton("CART", "Gold Ring", "+");
  // (10 + 4 + 5) x 2 = 38, tax 5 % = 1.90.
  EXPECT_EQ(sale.Receipt().TotalText("SUBTOTAL:"), "38.00");
  EXPECT_EQ(sale.Receipt().TotalText("TOTAL:"), "39.90");
  sale.SetCustomer(ann, "Ann Lee");
  screen.Click("Hold and Close");
  OrderHeader stored;
  ASSERT_EQ(OrderHeader::LoadByWcsuid(db, stored, sale.SavedKey()), 1);
  ASSERT_EQ(stored.Lines.size(), 1u);
  EXPECT_DOUBLE_EQ(stored.Lines[0].AddOnsPricePerUnit, 9);
  ASSERT_EQ(stored.Lines[0].AddOns.size(), 2u);
  EXPECT_DOUBLE_EQ(stored.OrderTotal, 39.9);
}

// Each category button shows its own products; an order that can no longer
// change shows them greyed, whichever category was picked before.
TEST_F(SaleDialogTest, TheCategoryButtonsShowTheirProducts) {
  Category watches;
  watches.Name = "Watches";
  watches.SortOrder = 2;
  ASSERT_EQ(record::Save(db, watches, message), 1) << message;
  AddProduct("W-1", "Steel Watch", 120, watches.wcsuid);
  const std::string key = HoldOrder("RING-1");
  ASSERT_EQ(OrderHeader::SetStatus(db, key, "Voided"), 1);
  App_SaleDialog sale(context);
  HeadlessScreen screen(toolkit, sale);
  EXPECT_NE(screen.FindButton("Gold Ring"), nullptr);
  EXPECT_EQ(screen.FindButton("Steel Watch"), nullptr);
  screen.Click("Watches");
  EXPECT_EQ(screen.FindButton("Gold Ring"), nullptr);
  screen.Click("Steel Watch");
  EXPECT_EQ(sale.Receipt().Cart().Count(), 1);
  toolkit.AnswerMessage(wcsIDNO);  // the close check before another order
  ASSERT_TRUE(sale.LoadOrder(key));
  EXPECT_FALSE(sale.IsEditable());
  ASSERT_NE(screen.FindButton("Steel Watch"), nullptr);
  EXPECT_FALSE(screen.FindButton("Steel Watch")->IsEnabled());  // greyed
  screen.Click("Rings");
  ASSERT_NE(screen.FindButton("Gold Ring"), nullptr);
  EXPECT_FALSE(screen.FindButton("Gold Ring")->IsEnabled());
}

// A gift certificate sold on an order waits until the order is settled;
// dropping its line, closing without saving or voiding the order removes it.
TEST_F(SaleDialogTest, AGiftCertificateSoldWaitsForItsOrder) {
  auto certificates = [this] {
    ReadOnlyCursor count(db, "SELECT COUNT(*) FROM GiftCertificate");
    return count.Open() && count.Next() ? count.Get(0) : std::string("?");
  };
  auto sell = [this](const std::string& number) {
    toolkit.AnswerMessage(wcsIDNO);  // "Would you like to print a copy of the certificate?"
    toolkit.ExpectDialog("Gift Certificate Entry", [number](HeadlessScreen& entry) {
      EXPECT_EQ(entry.FieldText("Customer:"), "Ann Lee");
      EXPECT_EQ(entry.FieldText("Expiration Date:"), "12/31/2099");
      entry.Type("Certificate Number.:", number);
      entry.Type("Purchase Value:", "50");
      entry.Click("Save");
    });
  };
  std::string key;
  {
    App_SaleDialog sale(context);
    HeadlessScreen screen(toolkit, sale);
    sale.SetCustomer(ann, "Ann Lee");
    sell("GC-100");
    screen.Click("Sell Gift Card");
    ASSERT_EQ(sale.Receipt().Cart().Count(), 1);
    EXPECT_EQ(screen.CellText("CART", "Gift Certificate GC-100", "Price"), "50.00");
    EXPECT_FALSE(sale.Receipt().Cart().Increase(0));  // one certificate a line
    EXPECT_EQ(sale.Receipt().TotalText("TAX:"), "0.00");
    GiftCertificate waiting;
    EXPECT_EQ(GiftCertificate::LoadByCertificateNumber(db, waiting, "GC-100"), 0);
    screen.Click("Hold and Close");
    key = sale.SavedKey();
  }
  EXPECT_EQ(certificates(), "1");
  // Paid, then settled: the certificate becomes redeemable.
  OrderPayment cash;
  cash.OrderID = key;
  cash.CustomerID = ann;
  cash.PaymentType = "Cash";
  cash.PaymentDate = "20261213";
  cash.PaymentAmount = 50;
  ASSERT_EQ(OrderPayment::Save(db, cash, message), 1) << message;
  ASSERT_EQ(OrderHeader::SetStatus(db, key, "Settled"), 1);
  GiftCertificate sold;
  ASSERT_EQ(GiftCertificate::LoadByCertificateNumber(db, sold, "GC-100"), 1);  // redeemable now
  EXPECT_DOUBLE_EQ(sold.Value, 50);
  EXPECT_EQ(sold.CustomerID, ann);

  // The number is taken; a line dropped or a sale left unsaved takes its
  // certificate along.
  App_SaleDialog sale(context);
  HeadlessScreen screen(toolkit, sale);
  sale.SetCustomer(ann, "Ann Lee");
  toolkit.ExpectDialog("Gift Certificate Entry", [](HeadlessScreen& entry) {
    entry.Type("Certificate Number.:", "gc-100");
    entry.Type("Purchase Value:", "20");
    entry.Click("Save");
    entry.Click("Cancel");
  });
  screen.Click("Sell Gift Card");
  EXPECT_TRUE(sale.Receipt().Cart().Empty());
  sell("GC-200");
  screen.Click("Sell Gift Card");
  EXPECT_EQ(certificates(), "2");
  toolkit.AnswerMessage(wcsIDYES);
  screen.PressRowButton("CART", "Gift Certificate GC-200", "Delete");
  EXPECT_EQ(certificates(), "1");
  sell("GC-300");
  screen.Click("System");
  screen.Click("Gift Certificate");  // the product's button sells one too
  EXPECT_EQ(certificates(), "2");
  toolkit.AnswerMessage(wcsIDNO);
  screen.Click("Exit");
  EXPECT_EQ(certificates(), "1");
  const auto& shown = toolkit.Transcript();
  // The first sale asked about printing and was held; then the number in
  // use was refused.
  ASSERT_GE(shown.size(), 3u);
  EXPECT_EQ(shown[0].title, "Confirm Printing");
  EXPECT_EQ(shown[0].text, "Would you like to print a copy of the certificate?");
  EXPECT_EQ(shown[1].title, "Hold and Close");
  EXPECT_EQ(shown[1].text, "Order 1 held");
  EXPECT_EQ(shown[2].title, "Duplicate certificate number found");
  EXPECT_EQ(shown[2].text, "The gift certificate number you have entered is already in use.");
}

// A customer typed in: one with the same name on file is offered first;
// picking it uses it, cancelling saves the typed one as a new customer.
TEST_F(SaleDialogTest, ATypedCustomerIsCheckedForTheSameName) {
  Customer shop;
  shop.Name = "Stone Jewels";
  ASSERT_EQ(Customer::Save(db, shop, message), 1) << message;
  for (bool pick : {true, false}) {
    SCOPED_TRACE(pick ? "picked" : "new");
    toolkit.ExpectDialog("Select Customer", [pick](HeadlessScreen& selector) {
      if (pick) {
        selector.ChooseRecord("Stone Jewels");
      } else {
        selector.Click("Cancel");
      }
    });
    App_SaleDialog sale(context);
    HeadlessScreen screen(toolkit, sale);
    screen.Type(kCode, "RING-1");
    screen.PressEnter(kCode);
    ASSERT_TRUE(screen.ShowTab("New Customer"));
    screen.Type("Customer Name", "Stone Jewels");
    screen.Type("Telephone", "555-0100");
    screen.Type("Address Line 1", "12 Main Street");
    screen.Click("Hold and Close");
    ASSERT_TRUE(sale.IsEnded());
    OrderHeader stored;
    ASSERT_EQ(OrderHeader::LoadByWcsuid(db, stored, sale.SavedKey()), 1);
    if (pick) {
      EXPECT_EQ(stored.CustomerID, shop.wcsuid);
    } else {
      EXPECT_NE(stored.CustomerID, shop.wcsuid);
      Customer fresh;
      ASSERT_EQ(record::LoadByWcsuid(db, fresh, stored.CustomerID), 1);
      EXPECT_EQ(fresh.Name, "Stone Jewels");
      EXPECT_EQ(fresh.Telephone, "555-0100");
      EXPECT_EQ(fresh.AddressLine1, "12 Main Street");
    }
    // Asked about the name, then told the held order's number.
    const auto& shown = toolkit.Transcript();
    ASSERT_GE(shown.size(), 2u);
    EXPECT_EQ(shown.back().title, "Hold and Close");
    EXPECT_EQ(shown.back().text, "Order " + stored.NativeID + " held");
    EXPECT_EQ(shown[shown.size() - 2].title, "Duplicate customer name found");
    EXPECT_EQ(shown[shown.size() - 2].text,
              "1 customer(s) with a matching customer name is already in the database, please "
              "select an existing customer record if it belongs to this same customer, or click "
              "Cancel in the next popup to go ahead and save this as a new customer");
  }
}

}  // namespace

namespace {

// A restaurant order saved sends the kitchen what it has not had yet, with
// the order's number; the lines count as sent once the ticket printed.
TEST_F(SaleDialogTest, ARestaurantOrderSendsTheKitchenOnlyWhatIsNew) {
  context.policy = &restaurant;
  std::string key;
  {
    App_SaleDialog table(context, "Delivery");
    HeadlessScreen screen(toolkit, table);
    screen.Type(kCode, "RING-1");
    screen.PressEnter(kCode);
    screen.PressRowButton("CART", "Gold Ring", "+");
    table.SetCustomer(ann, "Ann Lee");
    screen.Click("Hold and Close");
    key = table.SavedKey();
  }
  ASSERT_NE(toolkit.LastPrint(), nullptr);
  std::vector<std::string> texts = toolkit.LastPrint()->Texts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Order Number: 1"), texts.end());
  EXPECT_EQ(std::vector<std::string>(texts.end() - 2, texts.end()),
            (std::vector<std::string>{"2", "Gold Ring"}));
  const auto sent = [this] {
    ReadOnlyCursor cursor(db,
                          "SELECT group_concat(Name||':'||OrderQuantity||':'||"
                          "OrderQuantityPrintedToKitchen) FROM OrderDetail");
    return cursor.Open() && cursor.Next() ? cursor.Get(size_t{0}) : std::string("?");
  };
  EXPECT_EQ(sent(), "Gold Ring:2:2");

  // Opened again, one more ring and a chain: only they go to the kitchen,
  // and a ticket that could not print leaves them unsent.
  for (bool cancelled : {true, false}) {
    SCOPED_TRACE(cancelled ? "cancelled" : "printed");
    App_SaleDialog table(context);
    HeadlessScreen screen(toolkit, table);
    ASSERT_TRUE(table.LoadOrder(key));
    if (!cancelled) {
      screen.Type(kCode, "CH-2");
      screen.PressEnter(kCode);
    }
    screen.PressRowButton("CART", "Gold Ring", "+");
    if (cancelled) toolkit.CancelNextPrint();
    screen.Click("Hold and Close");
  }
  texts = toolkit.LastPrint()->Texts();
  const auto rule = std::find(texts.begin(), texts.end(), "Customer: Ann Lee");
  ASSERT_NE(rule, texts.end());
  EXPECT_EQ(std::vector<std::string>(rule + 2, texts.end()),
            (std::vector<std::string>{"2", "Gold Ring", "1", "Silver Chain"}));
  EXPECT_EQ(sent(), "Gold Ring:4:4,Silver Chain:1:1");
}

}  // namespace

namespace {

// "Print" prints the stored sale; a sale not saved yet, or with changes not
// saved, must be saved first.
TEST_F(SaleDialogTest, PrintPrintsTheStoredSale) {
  const std::string key = HoldOrder("RING-1");
  App_SaleDialog sale(context);
  HeadlessScreen screen(toolkit, sale);
  ASSERT_TRUE(sale.LoadOrder(key));
  screen.Click("Print");
  ASSERT_NE(toolkit.LastPrint(), nullptr);
  const std::vector<std::string> texts = toolkit.LastPrint()->Texts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Invoice#: 1"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Ann Lee"), texts.end());
  const RecordingPrintDevice* printed = toolkit.LastPrint();
  screen.PressRowButton("CART", "Gold Ring", "+");
  screen.Click("Print");
  EXPECT_EQ(Texts().back(), "Order Number: 1 | Please save the changes to the sale first");
  EXPECT_EQ(toolkit.LastPrint(), printed);
  toolkit.AnswerMessage(wcsIDNO);
  screen.Click("Exit");

  App_SaleDialog fresh(context);
  HeadlessScreen another(toolkit, fresh);
  another.Click("Print");
  EXPECT_EQ(Texts().back(), "New Order | Please save the sale first");
  another.Click("Exit");
}

}  // namespace
