// The repairs of the running figures: after a history of sales, returns,
// voids, receipts, adjustments, refunds and fulfilment, rebuilding the stock
// counts and balances from the rows changes nothing, and after the figures
// were damaged it puts back exactly what the running moves left.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "model/RunningFigures.h"
#include "platform/Money.h"
#include "support/ShopFixture.h"

namespace {

class RunningFiguresTest : public ShopFixture {
 protected:
  void SetUp() override {
    ShopFixture::SetUp();
    // The walk-in customer, with a figure of its own that no repair touches.
    ASSERT_EQ(db.ExecuteSQL("INSERT INTO Customer (wcsuid,locationid,isactive,Name,Balance) "
                            "VALUES ('99999999','1','Y','Walk-in','12.34')"),
              1);
  }
  void TearDown() override { db.SetStatementHook({}); }

  // Every product's stock by sku and every customer's balance by name.
  std::vector<std::string> Figures() {
    std::vector<std::string> figures;
    for (const char* query : {"SELECT Sku, CurrentInventory FROM Product ORDER BY Sku",
                              "SELECT Name, Balance FROM Customer ORDER BY Name"}) {
      ReadOnlyCursor cursor(db, query);
      EXPECT_TRUE(cursor.Open()) << cursor.Error();
      while (cursor.Next()) {
        figures.push_back(cursor.Get(size_t{0}) + " " +
                          money::Format(text::ToDouble(cursor.Get(size_t{1}))));
      }
    }
    return figures;
  }
  void Damage() {
    ASSERT_EQ(db.ExecuteSQL("UPDATE Product SET CurrentInventory=999"), 1);
    ASSERT_EQ(db.ExecuteSQL("UPDATE Customer SET Balance=999 WHERE wcsuid<>'99999999'"), 1);
  }
  int RebuildInventory(bool stockAtFulfilment = false) {
    message = "?";
    products = -1;
    return runningfigures::RebuildInventory(db, stockAtFulfilment, products, message) ? 1 : 0;
  }
  int RebuildBalances() {
    message = "?";
    customers = -1;
    return runningfigures::RebuildBalances(db, customers, message) ? 1 : 0;
  }
  // The statements the repairs run, in order.
  std::vector<std::string> Recorded(bool stockAtFulfilment = false) {
    std::vector<std::string> seen;
    db.SetStatementHook([&](std::string_view statement, std::string&) {
      seen.emplace_back(statement);
      return true;
    });
    EXPECT_EQ(RebuildInventory(stockAtFulfilment), 1) << message;
    EXPECT_EQ(RebuildBalances(), 1) << message;
    db.SetStatementHook({});
    return seen;
  }
  static bool Ran(const std::vector<std::string>& statements, const std::string& statement) {
    for (const std::string& s : statements) {
      if (s == statement) return true;
    }
    return false;
  }
  static Refund Change(double amount) {
    Refund change;
    change.PaymentType = "Cash";
    change.Note = kChangeRefundNote;
    change.RefundAmount = amount;
    return change;
  }
  void Fulfil(const std::string& product, const std::string& serial, double quantity) {
    OrderFullfilment shipped;
    shipped.CustomerID = ann;
    shipped.ProductID = product;
    shipped.SerialNumber = serial;
    shipped.Quantity = quantity;
    ASSERT_EQ(OrderFullfilment::Save(db, shipped, message), 1) << message;
  }
  Returns StandAloneReturn(const std::string& customer) {
    Returns back;
    back.CustomerID = customer;
    back.ProductID = ring;
    back.Quantity = 1;
    back.UnitPrice = 12.5;
    back.Tax1Rate = 8;
    EXPECT_EQ(Returns::Save(db, back, message), 1) << message;
    return back;
  }

  int products = 0;
  int customers = 0;
};

TEST_F(RunningFiguresTest, RebuildingPutsBackWhatTheRunningMovesLeft) {
  const std::string hat = AddProduct("HAT", 5);
  const std::string sock = AddProduct("SOCK", 0);

  // Ann: ring, a hat taken back and a watch by serial number; cash, card
  // and certificate; 20.50 left owing.
  OrderHeader a =
      Order(ann, {Line(ring, 3, 12.5, 8), Line(hat, 1, 20, 0, "RETURN"), Line(watch, 1, 80)},
            {Payment("Cash", 50), Payment("CreditCard", 20, "XXXX1111"),
             Payment("GiftCard", 10, "GC-25")});
  a.Lines[2].SerialNumber = "SN-1";
  ASSERT_EQ(Save(a), 1) << message;

  // Bob: two hats at 8.25 % (21.63), 25 in cash and the change handed back.
  OrderHeader b = Order(bob, {Line(hat, 2, 9.99, 8.25)}, {Payment("Cash", 25)});
  b.Refunds.push_back(Change(3.37));
  ASSERT_EQ(Save(b), 1) << message;

  // Ann's second order, paid in three tenders with change, then voided.
  OrderHeader c = Order(ann, {Line(ring, 2, 30)},
                        {Payment("Cash", 40), Payment("CreditCard", 15, "XXXX1111"),
                         Payment("GiftCard", 10, "GC-25")});
  c.Refunds.push_back(Change(5));
  ASSERT_EQ(Save(c), 1) << message;
  ASSERT_EQ(OrderHeader::SetStatus(db, c.wcsuid, "Voided", context), 1);

  // A ring brought back without an order (13.50 off Bob's balance).
  StandAloneReturn(bob);

  // Stock received and a damaged hat written off.
  for (const auto& [product, quantity] : {std::pair{sock, 12.0}, std::pair{ring, 4.0}}) {
    ProductInventory received;
    received.ProductID = product;
    received.Quantity = quantity;
    ASSERT_EQ(ProductInventory::Save(db, received, message), 1) << message;
  }
  InventoryAdjustment damaged;
  damaged.ProductID = hat;
  damaged.AdjustmentQuantity = -1;
  damaged.AdjustmentReason = "Damaged";
  ASSERT_EQ(InventoryAdjustment::Save(db, damaged, message), 1) << message;

  // Money handed to Ann outside any order.
  Refund refund;
  refund.CustomerID = ann;
  refund.RefundDate = "20260402";
  refund.PaymentType = "Cash";
  refund.RefundAmount = 2.5;
  ASSERT_EQ(Refund::Save(db, refund, message), 1) << message;

  // Bob's sock paid in two parts, one of them deleted: 4 owing.
  OrderHeader d = Order(bob, {Line(sock, 1, 10)}, {Payment("Cash", 4), Payment("Cash", 6)});
  ASSERT_EQ(Save(d), 1) << message;
  ASSERT_EQ(OrderPayment::Delete(db, d.Payments[0].wcsuid, message), 1) << message;

  // Two socks shipped, and the second watch by its serial number.
  Fulfil(sock, "", 2);
  Fulfil(watch, "SN-2", 1);

  // A walk-in sale moves stock only.
  OrderHeader walkIn = Order(Customer::kWalkInKey, {Line(ring, 1, 5)});
  ASSERT_EQ(Save(walkIn), 1) << message;

  const std::vector<std::string> running = Figures();
  ASSERT_EQ(running,
            (std::vector<std::string>{"HAT 3.00", "RING 11.00", "SOCK 9.00", "WATCH 0.00",
                                      "Ann Lee 23.00", "Bob Stone -9.50", "Walk-in 12.34"}));

  // On the untouched history the repairs change nothing at all.
  const std::string before = testsupport::Dump(db);
  ASSERT_EQ(RebuildInventory(), 1) << message;
  EXPECT_EQ(products, 4);
  EXPECT_EQ(message, "");
  ASSERT_EQ(RebuildBalances(), 1) << message;
  EXPECT_EQ(customers, 2);
  EXPECT_EQ(message, "");
  EXPECT_EQ(testsupport::Dump(db), before);

  // Damaged, every figure comes back: one statement per row, the stock in
  // whole units and the balance with two places.
  Damage();
  const std::vector<std::string> statements = Recorded();
  EXPECT_EQ(Figures(), running);
  EXPECT_TRUE(
      Ran(statements, "update Product set CurrentInventory=11 where wcsuid='" + ring + "'"));
  EXPECT_TRUE(
      Ran(statements, "update Product set CurrentInventory=0 where wcsuid='" + watch + "'"));
  EXPECT_TRUE(Ran(statements, "update Customer set Balance=-9.50 where wcsuid='" + bob + "'"));
  EXPECT_TRUE(Ran(statements, "update Customer set Balance=23.00 where wcsuid='" + ann + "'"));
  int updates = 0;
  for (const std::string& s : statements) {
    if (s.rfind("update Product set CurrentInventory=", 0) == 0 ||
        s.rfind("update Customer set Balance=", 0) == 0) {
      ++updates;
    }
  }
  EXPECT_EQ(updates, 4 + 2);
  // The serialized units stay as the sale and the fulfilment left them.
  EXPECT_EQ(InStock("SN-1"), "N");
  EXPECT_EQ(InStock("SN-2"), "N");
}

TEST_F(RunningFiguresTest, TheWalkInCustomerIsLeftAsItIs) {
  OrderHeader order = Order(Customer::kWalkInKey, {Line(ring, 2, 15)}, {Payment("Cash", 20)});
  ASSERT_EQ(Save(order), 1) << message;
  StandAloneReturn(Customer::kWalkInKey);
  Damage();

  const std::vector<std::string> statements = Recorded();
  EXPECT_EQ(customers, 2);
  EXPECT_DOUBLE_EQ(Balance(Customer::kWalkInKey), 12.34);
  EXPECT_EQ(Balance(ann), 0);
  EXPECT_EQ(Balance(bob), 0);
  for (const std::string& s : statements) {
    if (s.rfind("update Customer set Balance=", 0) == 0) {
      EXPECT_EQ(s.find(Customer::kWalkInKey), std::string::npos) << s;
    }
  }
}

TEST_F(RunningFiguresTest, WhileStockMovesAtFulfilmentOrderLinesMoveNone) {
  context.fulfilmentFlag = true;
  OrderHeader order = Order(ann, {Line(ring, 3, 10), Line(ring, 1, 10, 0, "RETURN")});
  ASSERT_EQ(Save(order), 1) << message;
  Fulfil(ring, "", 2);
  ASSERT_EQ(Stock(ring), 8);

  // The same rows, counted with the switch on and off: 10 - 2 shipped, and
  // 10 - 3 sold + 1 returned - 2 shipped.
  const struct {
    bool stockAtFulfilment;
    double ring;
  } cases[] = {{true, 8}, {false, 6}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stockAtFulfilment);
    Damage();
    ASSERT_EQ(RebuildInventory(c.stockAtFulfilment), 1) << message;
    EXPECT_EQ(products, 2);
    EXPECT_EQ(Stock(ring), c.ring);
    EXPECT_EQ(Stock(watch), 0);
  }
}

TEST_F(RunningFiguresTest, AFailedRepairWritesNothingAndSaysWhy) {
  OrderHeader order =
      Order(ann, {Line(ring, 2, 10)}, {Payment("Cash", 5), Payment("CreditCard", 5, "XXXX1111")});
  ASSERT_EQ(Save(order), 1) << message;
  StandAloneReturn(bob);
  Damage();

  const struct {
    const char* what;
    std::function<int()> repair;
    const int* count;
  } repairs[] = {
      {"inventory", [&] { return RebuildInventory(); }, &products},
      {"balances", [&] { return RebuildBalances(); }, &customers},
  };
  for (const auto& r : repairs) {
    testsupport::ExpectAllOrNothing(db, r.what, [&] {
      const int ok = r.repair();
      if (!ok) {
        EXPECT_EQ(message, "disk I/O error");
        EXPECT_EQ(*r.count, 0);
      }
      return ok;
    });
  }
  EXPECT_EQ(Stock(ring), 9);
  EXPECT_EQ(Balance(ann), 10);
  EXPECT_EQ(Balance(bob), -13.5);
}

TEST_F(RunningFiguresTest, CertificatesSoldAndChargesHeldForReviewMoveNothing) {
  // The certificate product, with an opening figure of 2 (entered by hand
  // before it kept no stock) and a count an old version drove below zero.
  const std::string card = AddProduct("giftcard", 2);
  OrderDetail sold = Line(card, 3, 20);
  sold.Sku = "giftcard";
  // 60 of certificates and a ring; 40 paid in cash, and a card charge of 33
  // that the gateway holds for review: no money received yet.
  OrderPayment held = Payment("CreditCard", 33, "XXXX1111");
  held.GatewayStatusCode = kHeldForReviewCode;
  OrderHeader order = Order(ann, {sold, Line(ring, 1, 10)}, {Payment("Cash", 40), held});
  ASSERT_EQ(Save(order), 1) << message;
  ASSERT_EQ(db.ExecuteSQL("UPDATE Product SET CurrentInventory=-7 WHERE wcsuid='" + card + "'"), 1);

  ASSERT_EQ(RebuildInventory(), 1) << message;
  ASSERT_EQ(RebuildBalances(), 1) << message;
  EXPECT_EQ(Stock(card), 2);
  EXPECT_EQ(Stock(ring), 9);
  EXPECT_EQ(Balance(ann), 30);

  // Approved, the charge counts: the running move and the rebuild agree.
  ASSERT_EQ(OrderPayment::RecordApproval(db, order.Payments[1].wcsuid, kApprovedCode,
                                         "This transaction has been approved.", message),
            1)
      << message;
  EXPECT_EQ(Balance(ann), -3);
  const std::string before = testsupport::Dump(db);
  ASSERT_EQ(RebuildBalances(), 1) << message;
  EXPECT_EQ(testsupport::Dump(db), before);
}

TEST_F(RunningFiguresTest, ARebuildAfterManySmallMovesChangesNothing) {
  // Tenths and hundredths paid and handed back a few hundred times: the
  // running balance holds the cents the rebuild counts, to the last digit.
  ASSERT_EQ(db.BeginTransaction(), 1);
  const double amounts[] = {0.1, 0.2, 0.07, 1.13, 0.7};
  for (int i = 0; i < 200; ++i) {
    OrderPayment p = Payment("Cash", amounts[i % 5]);
    p.CustomerID = ann;
    ASSERT_EQ(OrderPayment::Save(db, p, message), 1) << message;
    Refund r;
    r.CustomerID = ann;
    r.RefundDate = "20260402";
    r.RefundAmount = amounts[(i + 2) % 5];
    ASSERT_EQ(Refund::Save(db, r, message), 1) << message;
  }
  ASSERT_EQ(db.CommitTransaction(), 1);
  EXPECT_EQ(Value("SELECT COUNT(*) FROM Customer WHERE Balance=0.00 AND wcsuid='" + ann + "'"),
            "1");
  OrderHeader order = Order(ann, {Line(ring, 1, 813.69)});
  ASSERT_EQ(Save(order), 1) << message;
  EXPECT_EQ(Value("SELECT Balance FROM Customer WHERE wcsuid='" + ann + "'"), "813.69");
  const std::string before = testsupport::Dump(db);
  ASSERT_EQ(RebuildBalances(), 1) << message;
  EXPECT_EQ(testsupport::Dump(db), before);
}

TEST_F(RunningFiguresTest, AnEmptyDatabaseHasNothingToRebuild) {
  wcsDatabase empty;
  ASSERT_TRUE(testsupport::OpenFromTemplate(empty, folder.File("empty.db"), "shop", Declare));
  message = "?";
  ASSERT_TRUE(runningfigures::RebuildInventory(empty, false, products, message)) << message;
  EXPECT_EQ(products, 0);
  EXPECT_EQ(message, "");
  ASSERT_TRUE(runningfigures::RebuildBalances(empty, customers, message)) << message;
  EXPECT_EQ(customers, 0);
  EXPECT_EQ(message, "");
}

}  // namespace
