// The sale controller without a window: the cashier's commands and what they
// leave in the database, with a scripted cashier.
#include <gtest/gtest.h>

#include "db/SqlDialect.h"
#include "db/wcsDatabase.h"
#include "model/CatalogueProducts.h"
#include "model/CatalogueTaxes.h"
#include "model/OrderHeaderTables.h"
#include "model/PaymentTables.h"
#include "model/PeopleTables.h"
#include "restaurant/RestaurantSalePolicy.h"
#include "sales/FakeSaleQuestions.h"
#include "sales/SaleController.h"
#include "support/ShopFixture.h"

namespace {

class SaleControllerTest : public ShopFixture {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(SetUpCounter());
    ring = AddProduct("RING-1", "Gold Ring", 10);
    chain = AddProduct("CH-2", "Silver Chain", 25);
    AddTaxRate("5");
    context.db = &db;
    context.employeeId = "0";
    context.login.loggedIn = true;
    context.login.employeeKey = "0";
    context.login.employee.IsAdministrator = "Y";
  }

  // Pays the whole amount due in cash on the payments screen.
  void PayInCash() {
    questions.payments = [](const SalePaymentsAsk& ask, std::vector<OrderPayment>& taken) {
      taken = ask.payments;
      OrderPayment cash;
      cash.PaymentType = "Cash";
      cash.PaymentAmount = ask.totalDue;
      cash.PaymentDate = "20261213";
      taken.push_back(cash);
      return true;
    };
  }

  std::string chain;
  SaleContext context;
  FakeSaleQuestions questions;
};

// "Hold and Close" tells the cashier the number the held order can be found by.
TEST_F(SaleControllerTest, HoldingTellsTheOrderNumber) {
  SaleController sale(context, questions);
  sale.StartNew("", "", "");
  ASSERT_TRUE(sale.AddBySku("RING-1").Done());
  sale.SetCustomer(ann, "Ann Lee");
  ASSERT_TRUE(sale.Hold().Done());
  OrderHeader stored;
  ASSERT_EQ(OrderHeader::LoadByWcsuid(db, stored, sale.Order().wcsuid), 1);
  EXPECT_EQ(stored.OrderStatus, "New");
  EXPECT_EQ(questions.told,
            (std::vector<std::string>{"Hold and Close | Order " + stored.NativeID + " held"}));
}

// A customer typed under "NEW CUSTOMER" is saved with the order when the
// cashier pays, instead of being refused as no customer at all.
TEST_F(SaleControllerTest, PayingTakesTheCustomerTypedOnTheScreen) {
  SaleController sale(context, questions);
  sale.StartNew("", "", "");
  ASSERT_TRUE(sale.AddBySku("RING-1").Done());
  Customer typed;
  typed.Name = "Zoe Park";
  typed.Telephone = "555-0101";
  sale.SetNewCustomer(typed);
  PayInCash();
  questions.confirms = {false};  // no receipt
  bool closes = false;
  ASSERT_TRUE(sale.Pay(closes).Done());
  EXPECT_TRUE(closes);
  OrderHeader stored;
  ASSERT_EQ(OrderHeader::LoadByWcsuid(db, stored, sale.Order().wcsuid), 1);
  EXPECT_EQ(stored.OrderStatus, "Settled");
  Customer saved;
  ASSERT_EQ(record::LoadByWcsuid(db, saved, stored.CustomerID), 1);
  EXPECT_EQ(saved.Name, "Zoe Park");
  EXPECT_EQ(saved.Telephone, "555-0101");
  EXPECT_EQ(sale.CustomerName(), "Zoe Park");

  // With neither a customer nor a typed name the refusal stays.
  SaleController other(context, questions);
  other.StartNew("", "", "");
  ASSERT_TRUE(other.AddBySku("RING-1").Done());
  questions.told.clear();
  EXPECT_FALSE(other.Pay(closes).Done());
  EXPECT_EQ(questions.told,
            (std::vector<std::string>{"Nothing Saved | You must select a customer first!"}));
}

// "Save changes? Yes" on an order that is not paid in full holds it; one
// that is paid is settled.
TEST_F(SaleControllerTest, SavingOnCloseHoldsAnUnpaidOrder) {
  SaleController sale(context, questions);
  sale.StartNew("", "", "");
  ASSERT_TRUE(sale.AddBySku("RING-1").Done());
  sale.SetCustomer(ann, "Ann Lee");
  questions.yesNoCancel = {SaleAnswer::kYes};
  ASSERT_TRUE(sale.CloseCheck());
  OrderHeader stored;
  ASSERT_EQ(OrderHeader::LoadByWcsuid(db, stored, sale.Order().wcsuid), 1);
  EXPECT_EQ(stored.OrderStatus, "New");
  EXPECT_EQ(questions.told, (std::vector<std::string>{"Confirm Save? | Save changes?"}));
}

// The cashier's typed figures: a negative surcharge is refused at entry.
TEST_F(SaleControllerTest, ASurchargeCannotBeNegative) {
  SaleController sale(context, questions);
  sale.StartNew("", "", "");
  ASSERT_TRUE(sale.AddBySku("RING-1").Done());
  EXPECT_FALSE(sale.AddSurcharge("-2.00").Done());
  EXPECT_DOUBLE_EQ(sale.Cart().Surcharge(), 0);
  EXPECT_TRUE(sale.AddSurcharge("2.50").Done());
  EXPECT_DOUBLE_EQ(sale.Cart().Surcharge(), 2.5);
  EXPECT_EQ(questions.told,
            (std::vector<std::string>{"Add Surcharge | A surcharge cannot be negative."}));
}

// Discounts and promotions need the "Discount Orders" permission; the
// refusal names it.
TEST_F(SaleControllerTest, DiscountsNeedTheDiscountOrdersPermission) {
  Employee clerk;
  clerk.FirstName = "Cal";
  clerk.LastName = "Clerk";
  clerk.LocationNumber = "1";
  ASSERT_EQ(record::Save(db, clerk, message), 1) << message;
  EmployeePermissions rights;
  rights.EmployeeID = clerk.wcsuid;
  rights.DiscountOrders = "N";
  ASSERT_EQ(record::Save(db, rights, message), 1) << message;
  context.login.employeeKey = clerk.wcsuid;
  context.login.employee = clerk;
  const std::string refusal =
      "Access Denied | You do not have the \"Discount Orders\" permission, which discounts and "
      "promotions need.";
  {
    SaleController sale(context, questions);
    sale.StartNew("", "", "");
    ASSERT_TRUE(sale.AddBySku("RING-1").Done());
    EXPECT_FALSE(sale.ApplyDiscount("10").Done());
    EXPECT_FALSE(sale.ApplyPromotion(0).Done());
    EXPECT_DOUBLE_EQ(sale.Cart().Rows()[0].line.DiscountRate, 0);
    EXPECT_EQ(questions.told, (std::vector<std::string>{refusal, refusal}));
  }
  rights.DiscountOrders = "Y";
  ASSERT_EQ(record::Save(db, rights, message), 1) << message;
  questions.told.clear();
  SaleController sale(context, questions);
  sale.StartNew("", "", "");
  ASSERT_TRUE(sale.AddBySku("RING-1").Done());
  questions.confirms = {true};
  EXPECT_TRUE(sale.ApplyDiscount("10").Done());
  EXPECT_DOUBLE_EQ(sale.Cart().Rows()[0].line.DiscountRate, 10);
}

// The customer's history leaves out the lines of voided orders.
TEST_F(SaleControllerTest, HistoryLeavesOutVoidedOrders) {
  for (const char* sku : {"RING-1", "CH-2"}) {
    SaleController sale(context, questions);
    sale.StartNew("", "", "");
    ASSERT_TRUE(sale.AddBySku(sku).Done());
    sale.SetCustomer(ann, "Ann Lee");
    ASSERT_TRUE(sale.Hold().Done());
    if (std::string(sku) == "CH-2") {
      questions.confirms = {true};
      ASSERT_TRUE(sale.Void().Done());
    }
  }
  SaleController sale(context, questions);
  sale.StartNew("", "", "");
  sale.SetCustomer(ann, "Ann Lee");
  bool failed = true;
  const std::vector<SaleHistoryLine> history = sale.History(failed);
  EXPECT_FALSE(failed);
  ASSERT_EQ(history.size(), 1u);
  EXPECT_EQ(history[0].name, "Gold Ring");
  EXPECT_EQ(history[0].quantity, "1");
  EXPECT_EQ(history[0].unitPrice, "10.00");
}

// A serial-numbered product offers only the units still in stock.
TEST_F(SaleControllerTest, TheSerialPickerOffersUnitsInStockOnly) {
  watch = AddProduct("WATCH", "Watch", 100);
  for (const char* serial : {"SN-1", "SN-2", "SN-3"}) {
    ProductPart unit;
    unit.ProductID = watch;
    unit.SerialNumber = serial;
    unit.IsInStock = std::string(serial) == "SN-2" ? "N" : "Y";
    ASSERT_EQ(record::Save(db, unit, message), 1) << message;
  }
  SaleController sale(context, questions);
  sale.StartNew("", "", "");
  std::vector<ProductPart> units = record::LoadAll<ProductPart>(db, {{"SerialNumber", "SN-3"}});
  ASSERT_EQ(units.size(), 1u);
  questions.choices = {units[0].wcsuid};
  ASSERT_TRUE(sale.AddBySku("WATCH").Done());
  EXPECT_EQ(questions.offered, (std::vector<std::string>{"SN-1", "SN-3"}));
  EXPECT_EQ(sale.Cart().Rows()[0].line.SerialNumber, "SN-3");
  // The unit in the cart is not offered again: the one left is taken.
  ASSERT_TRUE(sale.AddBySku("WATCH").Done());
  EXPECT_EQ(sale.Cart().Rows()[1].line.SerialNumber, "SN-1");
  EXPECT_FALSE(sale.AddBySku("WATCH").Done());
  EXPECT_EQ(questions.told.back(), "New Order | Every unit of Watch has been sold.");
}

// A sale started from given lines stores the same order as the same lines
// rung by hand.
TEST_F(SaleControllerTest, ASaleStartedFromLinesStoresWhatRingingItUpStores) {
  auto stored = [this](SaleController& sale) {
    EXPECT_TRUE(sale.Hold().Done());
    OrderHeader order;
    EXPECT_EQ(OrderHeader::LoadByWcsuid(db, order, sale.Order().wcsuid), 1);
    return order;
  };
  SaleController byHand(context, questions);
  byHand.StartNew("Pickup", "T-7", "Appointment");
  byHand.SetCustomer(ann, "Ann Lee");
  ASSERT_TRUE(byHand.AddProduct(ring, 2).Done());
  ASSERT_TRUE(byHand.AddProduct(chain).Done());
  ASSERT_TRUE(byHand.ChangePrice(1, "20.00").Done());
  byHand.Cart().Row(1).line.DiscountRate = 15;
  const OrderHeader rung = stored(byHand);

  SaleController fromLines(context, questions);
  SaleStart start;
  start.orderType = "Pickup";
  start.referenceId = "T-7";
  start.referenceType = "Appointment";
  start.customerId = ann;
  start.lines = {{ring, 2, -1, 0}, {chain, 1, 20, 15}};
  ASSERT_TRUE(fromLines.StartFrom(start).Done());
  EXPECT_TRUE(fromLines.IsDirty());
  const OrderHeader started = stored(fromLines);

  EXPECT_EQ(started.CustomerID, rung.CustomerID);
  EXPECT_EQ(started.OrderType, rung.OrderType);
  EXPECT_EQ(started.ReferenceID, "T-7");
  EXPECT_EQ(started.ReferenceType, "Appointment");
  EXPECT_DOUBLE_EQ(started.OrderTotal, rung.OrderTotal);
  ASSERT_EQ(started.Lines.size(), rung.Lines.size());
  for (size_t i = 0; i < rung.Lines.size(); ++i) {
    SCOPED_TRACE(i);
    const OrderDetail& a = started.Lines[i];
    const OrderDetail& b = rung.Lines[i];
    EXPECT_EQ(a.ProductID, b.ProductID);
    EXPECT_DOUBLE_EQ(a.OrderQuantity, b.OrderQuantity);
    EXPECT_DOUBLE_EQ(a.UnitPrice, b.UnitPrice);
    EXPECT_DOUBLE_EQ(a.DiscountRate, b.DiscountRate);
    EXPECT_DOUBLE_EQ(a.Tax1Amount, b.Tax1Amount);
  }
  EXPECT_EQ(Stock(ring), 1);  // 5 less two sales of 2
}

// A stored restaurant order shows its type in the caption when it is opened.
TEST_F(SaleControllerTest, LoadingAnOrderShowsItsTypeInTheCaption) {
  RestaurantSalePolicy restaurant;
  context.policy = &restaurant;
  SaleController sale(context, questions);
  sale.StartNew("Pickup", "", "");
  EXPECT_EQ(sale.Caption(), "Pickup Order");
  questions.numbers = {"4"};  // ticket 4
  ASSERT_TRUE(sale.AddBySku("RING-1").Done());
  EXPECT_EQ(sale.Cart().Rows()[0].line.SeatOrCheckNo, "4");
  sale.SetCustomer(ann, "Ann Lee");
  ASSERT_TRUE(sale.Hold().Done());
  EXPECT_EQ(questions.kitchenTickets.size(), 1u);

  SaleController other(context, questions);
  other.StartNew("DineIn", "", "");
  EXPECT_EQ(other.Caption(), "DineIn Order");
  ASSERT_TRUE(other.Load(sale.Order().wcsuid).Done());
  EXPECT_EQ(other.Caption(), "Pickup Order");
  EXPECT_EQ(other.Title(), "Order Number: " + sale.Order().NativeID);
}

// A card held for review does not pay: the sale is not settled and the
// screen stays open.
TEST_F(SaleControllerTest, ACardHeldForReviewDoesNotSettleTheSale) {
  SaleController sale(context, questions);
  sale.StartNew("", "", "");
  ASSERT_TRUE(sale.AddBySku("RING-1").Done());
  sale.SetCustomer(ann, "Ann Lee");
  questions.payments = [](const SalePaymentsAsk& ask, std::vector<OrderPayment>& taken) {
    OrderPayment card;
    card.PaymentType = "CreditCard";
    card.PaymentAmount = ask.totalDue;
    card.PaymentDate = "20261213";
    card.GatewayTransactionID = "T-9";
    card.GatewayStatusCode = kHeldForReviewCode;
    taken = {card};
    return true;
  };
  bool closes = true;
  EXPECT_FALSE(sale.Pay(closes).Done());
  EXPECT_FALSE(closes);
  EXPECT_EQ(questions.told, (std::vector<std::string>{
                                "New Order | You must pay the balance of 10.50 before you may "
                                "settle this order"}));
  EXPECT_DOUBLE_EQ(sale.Balance(), 10.5);
}

// A void the order refuses shows its own reason, not an older error of the
// database.
TEST_F(SaleControllerTest, ARefusedVoidShowsItsOwnReason) {
  SaleController sale(context, questions);
  sale.StartNew("", "", "");
  sale.SetCustomer(ann, "Ann Lee");
  questions.certificates = [this](GiftCertificate& issued) {
    issued.CertificateNumber = "GC-7";
    issued.CustomerID = ann;
    issued.IssuedToName = "Ann";
    issued.PurchaseValue = 20;
    issued.Value = 20;
    return GiftCertificate::IssueWaiting(db, issued, message) == GiftCertificate::Issue::kIssued;
  };
  ASSERT_TRUE(sale.SellGiftCard().Done());
  PayInCash();
  questions.confirms = {false};  // no receipt
  bool closes = false;
  ASSERT_TRUE(sale.Pay(closes).Done());
  const std::string sold = sale.Order().wcsuid;
  // The certificate pays 5.00 of another sale.
  SaleController other(context, questions);
  other.StartNew("", "", "");
  other.SetCustomer(ann, "Ann Lee");
  ASSERT_TRUE(other.AddBySku("RING-1").Done());
  questions.payments = [](const SalePaymentsAsk& ask, std::vector<OrderPayment>& taken) {
    OrderPayment gift;
    gift.PaymentType = "GiftCard";
    gift.PaymentReferenceNo = "GC-7";
    gift.PaymentAmount = 5;
    gift.PaymentDate = "20261213";
    OrderPayment cash;
    cash.PaymentType = "Cash";
    cash.PaymentAmount = ask.totalDue - 5;
    cash.PaymentDate = "20261213";
    taken = {gift, cash};
    return true;
  };
  questions.confirms = {false};
  ASSERT_TRUE(other.Pay(closes).Done());

  db.SetLastError("an older error of the database");
  questions.told.clear();
  questions.confirms = {true};
  ASSERT_TRUE(sale.Load(sold).Done());
  EXPECT_FALSE(sale.Void().Done());
  EXPECT_EQ(questions.told,
            (std::vector<std::string>{
                "Confirm Void | Are you sure you want to void this sale?",
                "Void Sale | This sale cannot be voided: gift certificate GC-7 sold on it has "
                "already paid 5.00."}));
  OrderHeader stored;
  ASSERT_EQ(OrderHeader::LoadByWcsuid(db, stored, sold), 1);
  EXPECT_EQ(stored.OrderStatus, "Settled");
}

// The new order that follows a void keeps the type and the table of the one
// voided.
TEST_F(SaleControllerTest, TheOrderAfterAVoidKeepsItsTypeAndTable) {
  RestaurantSalePolicy restaurant;
  context.policy = &restaurant;
  SaleController sale(context, questions);
  sale.StartNew("Delivery", "TABLE-4", "FloorLayoutItem");
  ASSERT_TRUE(sale.AddBySku("RING-1").Done());
  questions.confirms = {true};
  ASSERT_TRUE(sale.Void().Done());
  EXPECT_TRUE(sale.Cart().Empty());
  EXPECT_EQ(sale.Caption(), "Delivery Order");
  EXPECT_EQ(sale.Order().ReferenceID, "TABLE-4");
  EXPECT_EQ(sale.Order().ReferenceType, "FloorLayoutItem");
}

// Paging is the dialect's: SQL Server's form is not SQLite's LIMIT.
TEST(SaleQueriesTest, PagingFollowsTheEngine) {
  EXPECT_EQ(SqlServerDialect().PagingClause(0, 500), " OFFSET 0 ROWS FETCH NEXT 500 ROWS ONLY");
}

}  // namespace
