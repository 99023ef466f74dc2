// Customer balances and stock counts: a fully paid order leaves the balance
// where it was, a void or a deletion gives back every effect in its own
// transaction, and the balance sheet figures agree with the stored balance.
#include <gtest/gtest.h>

#include <string>

#include "model/Movements.h"
#include "model/OrderTotals.h"
#include "platform/Money.h"
#include "support/ShopFixture.h"

namespace {

class BalanceRulesTest : public ShopFixture {};

TEST_F(BalanceRulesTest, AFullyPaidOrderLeavesTheBalanceWhereItWas) {
  struct Case {
    const char* what;
    std::vector<OrderDetail> lines;
    double surcharge, tip;
    std::vector<OrderPayment> payments;
    const char* total;
  } cases[] = {
      {"goods, surcharge and tip", {Line(ring, 1, 100)}, 5, 10, {Payment("Cash", 115)}, "115.00"},
      {"three items at 7.5 % tax",
       {Line(ring, 3, 1.00, 7.5)},
       0,
       0,
       {Payment("Cash", 3.23)},
       "3.23"},
      {"split over two tenders",
       {Line(ring, 1, 19.99, 8.25), Line(ring, 2, 0.35, 8.25)},
       0,
       0,
       {Payment("Cash", 20), Payment("CreditCard", 2.40)},
       "22.40"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OrderHeader order = Order(ann, c.lines, c.payments);
    order.SurchargeAmount = c.surcharge;
    order.GratuityAmount = c.tip;
    ASSERT_EQ(Save(order), 1) << message;
    EXPECT_EQ(money::Format(text::ToDouble(
                  Value("SELECT OrderTotal FROM OrderHeader WHERE wcsuid='" + order.wcsuid + "'"))),
              c.total);
    EXPECT_EQ(Balance(ann), 0);
    // Saving it again (as the sale screen does on every change) moves nothing.
    ASSERT_EQ(Save(order), 1) << message;
    EXPECT_EQ(Balance(ann), 0);
  }

  // 100 paid on 90 with a tip of 4: the tip joins the order, the change is
  // a refund, and the balance stays.
  OrderHeader order = Order(bob, {Line(ring, 1, 90)}, {Payment("Cash", 100)});
  order.GratuityAmount = 4;
  ASSERT_EQ(Save(order), 1) << message;
  Refund change;
  change.CustomerID = bob;
  change.OrderID = order.wcsuid;
  change.RefundDate = "20260402";
  change.PaymentType = "Cash";
  change.Note = "Change Amount";
  change.RefundAmount = 6;
  ASSERT_EQ(Refund::Save(db, change, message), 1) << message;
  EXPECT_EQ(Balance(bob), 0);

  // An order left unpaid is owed in full, surcharge and tip included.
  OrderHeader owed = Order(bob, {Line(ring, 2, 10)});
  owed.SurchargeAmount = 1.5;
  owed.GratuityAmount = 2;
  ASSERT_EQ(Save(owed), 1) << message;
  EXPECT_DOUBLE_EQ(Balance(bob), 23.5);
}

TEST_F(BalanceRulesTest, VoidingGivesBackStockAndTheWholeBalanceEffect) {
  OrderHeader order = Order(ann, {Line(ring, 2, 10, 5), Line(watch, 1, 80)}, {Payment("Cash", 50)});
  order.Lines[1].SerialNumber = "SN-1";
  order.SurchargeAmount = 3;
  ASSERT_EQ(Save(order), 1) << message;
  EXPECT_EQ(Stock(ring), 8);
  EXPECT_EQ(InStock("SN-1"), "N");
  EXPECT_DOUBLE_EQ(Balance(ann), 21 + 80 + 3 - 50);

  testsupport::ExpectAllOrNothing(
      db, "the void", [&] { return OrderHeader::SetStatus(db, order.wcsuid, "Voided"); });
  EXPECT_EQ(Stock(ring), 10);
  EXPECT_EQ(InStock("SN-1"), "Y");
  EXPECT_EQ(Balance(ann), 0);
  EXPECT_EQ(Value("SELECT OrderStatus FROM OrderHeader"), "Voided");

  // A second void changes nothing.
  EXPECT_EQ(OrderHeader::SetStatus(db, order.wcsuid, "Voided"), 0);
  EXPECT_EQ(Stock(ring), 10);
  EXPECT_EQ(Balance(ann), 0);

  // Deleting the payment of a voided order moves the balance no more: the
  // void gave it back already.
  const std::string payment = Value("SELECT wcsuid FROM OrderPayment");
  ASSERT_EQ(OrderPayment::Delete(db, payment, message), 1) << message;
  EXPECT_EQ(Balance(ann), 0);
}

TEST_F(BalanceRulesTest, SettlingChangesNoBalanceAndAVoidAfterSettlingGivesAllBack) {
  OrderHeader order = Order(ann, {Line(ring, 1, 40)}, {Payment("Cash", 40)});
  ASSERT_EQ(Save(order), 1) << message;
  ASSERT_EQ(OrderHeader::SetStatus(db, order.wcsuid, "Settled"), 1);
  EXPECT_EQ(Balance(ann), 0);
  EXPECT_EQ(Stock(ring), 9);
  ASSERT_EQ(OrderHeader::SetStatus(db, order.wcsuid, "Voided"), 1);
  EXPECT_EQ(Balance(ann), 0);
  EXPECT_EQ(Stock(ring), 10);
}

// The "Customer Balance Sheet Report" counts, per customer: sales = gross +
// tax - discount of settled sale lines plus the settled orders' surcharges;
// returns = the same of settled return lines plus stand-alone returns;
// payments = payments of orders that are not voided (and layaway payments)
// less the settled orders' tips; refunds. Balance = sales - returns -
// payments + refunds. On settled and voided orders it is the stored balance.
TEST_F(BalanceRulesTest, TheBalanceSheetFiguresAgreeWithTheStoredBalance) {
  OrderHeader a =
      Order(ann, {Line(ring, 2, 12.5, 8), Line(ring, 1, 12.5, 8, "RETURN")}, {Payment("Cash", 18)});
  a.Lines[0].DiscountRate = 10;
  a.SurchargeAmount = 4;
  a.GratuityAmount = 3;
  ASSERT_EQ(Save(a), 1) << message;
  ASSERT_EQ(OrderHeader::SetStatus(db, a.wcsuid, "Settled"), 1);

  OrderHeader voided = Order(ann, {Line(ring, 1, 99)}, {Payment("Cash", 20)});
  ASSERT_EQ(Save(voided), 1) << message;
  ASSERT_EQ(OrderHeader::SetStatus(db, voided.wcsuid, "Voided"), 1);

  Returns back;
  back.CustomerID = ann;
  back.ProductID = ring;
  back.Quantity = 1;
  back.UnitPrice = 5;
  back.Tax1Rate = 8;
  ASSERT_EQ(Returns::Save(db, back, message), 1) << message;

  Refund refund;
  refund.CustomerID = ann;
  refund.RefundDate = "20260402";
  refund.RefundAmount = 2.5;
  ASSERT_EQ(Refund::Save(db, refund, message), 1) << message;

  const std::string line =
      "(UnitPrice*OrderQuantity + AddOnsPricePerUnit*OrderQuantity + Tax1Amount + Tax2Amount + "
      "Tax3Amount - (UnitPrice*OrderQuantity + "
      "AddOnsPricePerUnit*OrderQuantity)*DiscountRate/100.0)";
  const std::string settled =
      "OrderID IN (SELECT wcsuid FROM OrderHeader WHERE OrderStatus='Settled' AND CustomerID='" +
      ann + "')";
  const double sales =
      text::ToDouble(Value("SELECT COALESCE(SUM(" + line + "),0) FROM OrderDetail WHERE " +
                           settled + " AND ItemType='SALE'")) +
      text::ToDouble(Value("SELECT COALESCE(SUM(SurchargeAmount),0) FROM OrderHeader WHERE "
                           "OrderStatus='Settled' AND CustomerID='" +
                           ann + "'"));
  const double returns =
      text::ToDouble(Value("SELECT COALESCE(SUM(" + line + "),0) FROM OrderDetail WHERE " +
                           settled + " AND ItemType='RETURN'")) +
      text::ToDouble(Value("SELECT COALESCE(SUM(UnitPrice*Quantity*(1+(Tax1Rate+Tax2Rate+Tax3Rate)/"
                           "100.0)),0) FROM Returns WHERE CustomerID='" +
                           ann + "'"));
  const double payments =
      text::ToDouble(Value("SELECT COALESCE(SUM(PaymentAmount),0) FROM OrderPayment WHERE "
                           "CustomerID='" +
                           ann +
                           "' AND OrderID NOT IN (SELECT wcsuid FROM "
                           "OrderHeader WHERE OrderStatus='Voided')")) -
      text::ToDouble(Value("SELECT COALESCE(SUM(GratuityAmount),0) FROM OrderHeader WHERE "
                           "OrderStatus='Settled' AND CustomerID='" +
                           ann + "'"));
  const double refunds = text::ToDouble(
      Value("SELECT COALESCE(SUM(RefundAmount),0) FROM Refund WHERE CustomerID='" + ann +
            "' AND (OrderID IS NULL OR OrderID NOT IN (SELECT wcsuid FROM OrderHeader WHERE "
            "OrderStatus='Voided'))"));

  // 25 + 2.00 tax - 2.50 discount + 4 surcharge = 28.50; returns 13.50 and
  // 5.40; payments 18 (the order paid in full, as settling needs) - 3 tip;
  // refund 2.50.
  EXPECT_NEAR(payments, 15, 1e-9);
  EXPECT_NEAR(refunds, 2.5, 1e-9);
  EXPECT_NEAR(sales, 28.5, 1e-9);
  EXPECT_NEAR(returns, 18.9, 1e-9);
  const double report = sales - returns - payments + refunds;
  EXPECT_NEAR(report, -2.9, 1e-9);
  EXPECT_NEAR(Balance(ann), report, 1e-9);
}

TEST_F(BalanceRulesTest, DeletingARowGivesBackItsEffectAllOrNothing) {
  // A payment of an order: the balance goes back up, the order's payments
  // total is summed anew.
  OrderHeader order = Order(ann, {Line(ring, 1, 30)}, {Payment("Cash", 10), Payment("Cash", 5)});
  ASSERT_EQ(Save(order), 1) << message;
  EXPECT_EQ(Balance(ann), 15);
  const std::string first = order.Payments[0].wcsuid;
  testsupport::ExpectAllOrNothing(db, "a payment deleted",
                                  [&] { return OrderPayment::Delete(db, first, message); });
  EXPECT_EQ(Balance(ann), 25);
  EXPECT_EQ(text::ToDouble(Value("SELECT PaymentsTotal FROM OrderHeader")), 5);
  EXPECT_EQ(OrderPayment::Delete(db, first, message), 0);  // gone already

  // A layaway payment: its item's payments total follows.
  Layaway item;
  item.CustomerID = bob;
  item.ProductID = ring;
  item.Sku = "RING";
  item.OrderQuantity = 1;
  item.UnitPrice = 200;
  ASSERT_EQ(Layaway::Save(db, item, message), 1) << message;
  for (double amount : {50.0, 20.0}) {
    OrderPayment p = Payment("Cash", amount);
    p.CustomerID = bob;
    p.LayawayItemID = item.wcsuid;
    ASSERT_EQ(OrderPayment::Save(db, p, message), 1) << message;
    if (amount == 20.0) {
      testsupport::ExpectAllOrNothing(db, "a layaway payment deleted",
                                      [&] { return OrderPayment::Delete(db, p.wcsuid, message); });
    }
  }
  EXPECT_EQ(Balance(bob), -50);
  EXPECT_EQ(text::ToDouble(Value("SELECT PaymentsTotal FROM Layaway")), 50);

  // A refund.
  Refund refund;
  refund.CustomerID = bob;
  refund.RefundDate = "20260402";
  refund.RefundAmount = 7.25;
  ASSERT_EQ(Refund::Save(db, refund, message), 1) << message;
  EXPECT_EQ(Balance(bob), -42.75);
  testsupport::ExpectAllOrNothing(db, "a refund deleted",
                                  [&] { return Refund::Delete(db, refund.wcsuid, message); });
  EXPECT_EQ(Balance(bob), -50);

  // Received stock.
  ProductInventory receipt;
  receipt.ProductID = ring;
  receipt.Quantity = 6;
  ASSERT_EQ(ProductInventory::Save(db, receipt, message), 1) << message;
  EXPECT_EQ(Stock(ring), 15);
  testsupport::ExpectAllOrNothing(db, "a receipt deleted", [&] {
    return ProductInventory::Delete(db, receipt.wcsuid, message);
  });
  EXPECT_EQ(Stock(ring), 9);

  // An adjustment.
  InventoryAdjustment adjustment;
  adjustment.ProductID = ring;
  adjustment.AdjustmentReason = "Broken";
  adjustment.AdjustmentQuantity = -2;
  testsupport::ExpectAllOrNothing(db, "an adjustment saved", [&] {
    InventoryAdjustment a = adjustment;
    const int ok = InventoryAdjustment::Save(db, a, message);
    adjustment.wcsuid = a.wcsuid;
    return ok;
  });
  EXPECT_EQ(Stock(ring), 7);
  testsupport::ExpectAllOrNothing(db, "an adjustment deleted", [&] {
    return InventoryAdjustment::Delete(db, adjustment.wcsuid, message);
  });
  EXPECT_EQ(Stock(ring), 9);
}

TEST_F(BalanceRulesTest, AStandAloneReturnPutsBackStockAndLowersTheBalance) {
  Returns back;
  back.CustomerID = ann;
  back.ProductID = ring;
  back.Quantity = 2;
  back.UnitPrice = 10;
  back.DiscountRate = 10;
  back.Tax1Rate = 5;
  // 2 × 10 = 20, less 2.00 discount, plus 1.00 tax.
  EXPECT_DOUBLE_EQ(ComputeReturnAmount(back), 19);
  testsupport::ExpectAllOrNothing(db, "a return saved", [&] {
    Returns r = back;
    const int ok = Returns::Save(db, r, message);
    back.wcsuid = r.wcsuid;
    return ok;
  });
  EXPECT_EQ(Stock(ring), 12);
  EXPECT_EQ(Balance(ann), -19);

  // A changed return moves only the difference; another customer's return
  // of a serialized unit puts the unit back.
  back.Quantity = 1;
  ASSERT_EQ(Returns::Save(db, back, message), 1) << message;
  EXPECT_EQ(Stock(ring), 11);
  EXPECT_EQ(Balance(ann), -9.5);

  ASSERT_EQ(db.ExecuteSQL("UPDATE ProductPart SET IsInStock='N' WHERE SerialNumber='SN-2'"), 1);
  Returns unit;
  unit.CustomerID = bob;
  unit.ProductID = watch;
  unit.SerialNumber = "SN-2";
  unit.Quantity = 1;
  unit.UnitPrice = 80;
  ASSERT_EQ(Returns::Save(db, unit, message), 1) << message;
  EXPECT_EQ(InStock("SN-2"), "Y");
  EXPECT_EQ(Balance(bob), -80);

  testsupport::ExpectAllOrNothing(db, "a return deleted",
                                  [&] { return Returns::Delete(db, back.wcsuid, message); });
  EXPECT_EQ(Stock(ring), 10);
  EXPECT_EQ(Balance(ann), 0);
  ASSERT_EQ(Returns::Delete(db, unit.wcsuid, message), 1) << message;
  EXPECT_EQ(InStock("SN-2"), "N");
  EXPECT_EQ(Balance(bob), 0);
}

TEST_F(BalanceRulesTest, WithTheFulfilmentSwitchStockMovesOnceAtFulfilment) {
  context.fulfilmentFlag = true;
  OrderHeader order = Order(ann, {Line(ring, 3, 10)});
  ASSERT_EQ(Save(order), 1) << message;
  EXPECT_EQ(Stock(ring), 10);
  OrderFullfilment shipped;
  shipped.OrderID = order.wcsuid;
  shipped.ProductID = ring;
  shipped.Quantity = 3;
  ASSERT_EQ(OrderFullfilment::Save(db, shipped, message), 1) << message;
  EXPECT_EQ(Stock(ring), 7);
  // Saving the order again or voiding it leaves the fulfilled stock alone.
  order.Lines[0].OrderQuantity = 4;
  ASSERT_EQ(Save(order), 1) << message;
  EXPECT_EQ(Stock(ring), 7);
  ASSERT_EQ(OrderHeader::SetStatus(db, order.wcsuid, "Voided", context), 1);
  EXPECT_EQ(Stock(ring), 7);
  EXPECT_EQ(Balance(ann), 0);
}

TEST_F(BalanceRulesTest, ManySmallMovesLeaveTheBalanceInWholeCents) {
  // A thousand moves of figures no binary fraction holds exactly: added up
  // in floating point they drift (813.689999999995 on SQLite); each
  // statement rounds its sum, so the stored figure is the cents a recount
  // gives.
  const double moves[] = {0.10, 0.20, 0.70, -0.30, 1.13, 0.07, 2.01, -0.41};
  ASSERT_EQ(db.BeginTransaction(), 1);
  for (int i = 0; i < 1000; ++i) {
    ASSERT_TRUE(movements::MoveBalance(db, ann, moves[i % 8], message)) << message;
  }
  ASSERT_TRUE(movements::MoveBalance(db, ann, 376.19, message)) << message;
  ASSERT_EQ(db.CommitTransaction(), 1);
  EXPECT_EQ(Value("SELECT Balance FROM Customer WHERE wcsuid='" + ann + "'"), "813.69");
  EXPECT_EQ(Value("SELECT COUNT(*) FROM Customer WHERE Balance=813.69"), "1");

  // The same through the rows that move balances: payments, refunds and
  // sales of a tenth and two tenths.
  OrderHeader order = Order(bob, {Line(ring, 1, 0.3)});
  ASSERT_EQ(Save(order), 1) << message;
  ASSERT_EQ(db.BeginTransaction(), 1);
  for (int i = 0; i < 30; ++i) {
    OrderPayment p = Payment("Cash", 0.1);
    p.CustomerID = bob;
    ASSERT_EQ(OrderPayment::Save(db, p, message), 1) << message;
    Refund r;
    r.CustomerID = bob;
    r.RefundDate = "20260402";
    r.RefundAmount = 0.2;
    ASSERT_EQ(Refund::Save(db, r, message), 1) << message;
  }
  ASSERT_EQ(db.CommitTransaction(), 1);
  // 0.30 owed, 3.00 paid, 6.00 handed back.
  EXPECT_EQ(money::Format(
                text::ToDouble(Value("SELECT Balance FROM Customer WHERE wcsuid='" + bob + "'"))),
            "3.30");
  EXPECT_EQ(Value("SELECT COUNT(*) FROM Customer WHERE Balance=3.3"), "1");
}

TEST_F(BalanceRulesTest, SellingGiftCertificatesMovesNoStock) {
  // The certificate's product, as the sale screen makes it, with nothing
  // in stock.
  Product card;
  card.Sku = "giftcard";
  card.Name = "Gift Certificate";
  card.CategoryID = "CAT";
  ASSERT_EQ(record::Save(db, card, message), 1) << message;
  OrderDetail sold = Line(card.wcsuid, 1, 50);
  sold.Sku = "giftcard";
  OrderHeader order = Order(ann, {sold, sold, Line(ring, 1, 10)}, {Payment("Cash", 110)});
  ASSERT_EQ(Save(order), 1) << message;
  EXPECT_EQ(Stock(card.wcsuid), 0);
  EXPECT_EQ(Stock(ring), 9);
  EXPECT_EQ(Balance(ann), 0);

  // Saved again with a third certificate, and voided: the count never moves.
  order.Lines.push_back(sold);
  order.Payments.push_back(Payment("Cash", 50));
  ASSERT_EQ(Save(order), 1) << message;
  EXPECT_EQ(Stock(card.wcsuid), 0);
  ASSERT_EQ(OrderHeader::SetStatus(db, order.wcsuid, "Voided", context), 1);
  EXPECT_EQ(Stock(card.wcsuid), 0);
  EXPECT_EQ(Stock(ring), 10);
}

}  // namespace
