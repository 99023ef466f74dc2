// The figures of a shift: the counts, the takings since the shift began and
// the drawer's over or short.
#include <gtest/gtest.h>

#include "cash/ShiftSummary.h"
#include "model/CashTables.h"
#include "support/ShopFixture.h"

namespace {

TEST(CashCountTest, RowsAreCountTimesDenominationAndBlankRowsCountNothing) {
  CashCount count;
  count.denominations = {"0.01", "0.05", "0.10",  "0.25", "0.50",  "1.00",
                         "2.00", "5.00", "10.00", "20.0", "50.00", ""};
  count.counts = {"3", "", "abc", "4", "0", "2", "", "1", "", "5", "", "7"};
  count.other = 1.5;
  EXPECT_DOUBLE_EQ(count.RowAmount(0), 0.03);
  EXPECT_DOUBLE_EQ(count.RowAmount(2), 0);    // not a number
  EXPECT_DOUBLE_EQ(count.RowAmount(9), 100);  // "20.0" is 20
  EXPECT_DOUBLE_EQ(count.RowAmount(11), 0);   // no denomination
  EXPECT_DOUBLE_EQ(count.Total(), 0.03 + 1 + 2 + 5 + 100 + 1.5);
  EXPECT_EQ(OverShortCaption(0), "Over/Short:");
  EXPECT_EQ(OverShortCaption(0.004), "Over/Short:");
  EXPECT_EQ(OverShortCaption(0.01), "Over:");
  EXPECT_EQ(OverShortCaption(-0.01), "Short:");
}

class ShiftTakingsTest : public ShopFixture {
 protected:
  void SetUp() override {
    ShopFixture::SetUp();
    record::Declare<Expense>(db);
  }
  // A paid order of one ring at the clock's time.
  void Sell(double price, std::vector<OrderPayment> payments) {
    OrderHeader order = Order(ann, {Line(ring, 1, price)}, std::move(payments));
    ASSERT_EQ(Save(order), 1) << message;
  }
  ShiftTakings Takings(const std::string& employee = "E1") {
    ShiftTakings t;
    std::string error;
    EXPECT_TRUE(ReadShiftTakings(db, employee, kStart, t, error)) << error;
    return t;
  }
  static CashCount Counted(double other) {
    CashCount count;
    count.other = other;
    return count;
  }

  // The shift began at noon of the day of the fixture's clock.
  const std::string kStart = "20260402120000000";
};

TEST_F(ShiftTakingsTest, OnlyWhatTheCashierTookSinceTheShiftBeganCounts) {
  // In the morning, before the shift: not counted.
  Sell(7, {Payment("Cash", 7)});
  clock.Set({2026, 4, 2, 12, 30, 0, 0});
  // 15 paid with 20 in cash (5 back), 30 by card, 5 by gift certificate,
  // one voided card, one card held for review, a cheque, and a tender named
  // like the cash method in other letters.
  Sell(15, {Payment("Cash", 20)});
  Sell(30, {Payment("CreditCard", 30, "XXXX1111")});
  Sell(5, {Payment("GiftCard", 5, "GC-25")});
  Sell(12, {Payment("CreditCard", 12, "XXXX2222")});
  ASSERT_EQ(
      OrderPayment::RecordCancel(
          db, Value("SELECT wcsuid FROM OrderPayment WHERE PaymentAmount=12"), "V-1", message),
      1)
      << message;
  // A card the gateway holds for review is no money taken yet.
  OrderPayment held = Payment("CreditCard", 21, "XXXX3333");
  held.GatewayStatusCode = kHeldForReviewCode;
  Sell(21, {held});
  Sell(9, {Payment("Check", 9, "1001")});
  Sell(4, {Payment("Voucher", 4)});
  ASSERT_TRUE(record::Execute(db,
                              "UPDATE OrderPayment SET PaymentMethodName='CASH TENDER' WHERE "
                              "PaymentType='Voucher'",
                              message));
  Refund change;
  change.OrderID = "x";
  change.EmployeeID = "E1";
  change.PaymentType = "Cash";
  change.RefundAmount = 5;
  change.RefundDate = "20260402";
  ASSERT_EQ(Refund::Save(db, change, message), 1) << message;
  Expense lunch;
  lunch.PaidToName = "Deli";
  lunch.PaidByID = "E1";
  lunch.PaymentType = "Cash";
  lunch.PaymentAmount = 6;
  lunch.PaymentDate = "20260402";
  ASSERT_EQ(record::Save(db, lunch, message), 1) << message;
  // Another cashier's sale is theirs.
  context.loggedInEmployeeId = "E2";
  Sell(50, {Payment("Cash", 50)});

  const ShiftTakings t = Takings();
  EXPECT_DOUBLE_EQ(t.cashPayments, 24);  // 20 + the 4 named like cash
  EXPECT_DOUBLE_EQ(t.creditCardPayments, 30);
  EXPECT_DOUBLE_EQ(t.checkPayments, 9);
  EXPECT_DOUBLE_EQ(t.otherNonCashPayments, 5);
  EXPECT_DOUBLE_EQ(t.NonCashPayments(), 44);
  EXPECT_DOUBLE_EQ(t.cashRefunds, 5);
  EXPECT_DOUBLE_EQ(t.cashPaidouts, 6);
  EXPECT_DOUBLE_EQ(Takings("E2").cashPayments, 50);

  // A perfect drawer after card sales: 100 + 24 - 5 - 6 = 113 in cash.
  struct Case {
    double counted;
    const char* caption;
    double difference;
  } cases[] = {{113, "Over/Short:", 0}, {113.5, "Over:", 0.5}, {110, "Short:", -3}};
  for (const Case& c : cases) {
    const ShiftBalance b = BalanceShift(Counted(100), Counted(c.counted), t);
    EXPECT_DOUBLE_EQ(b.shouldHave, 113);
    EXPECT_DOUBLE_EQ(b.have, c.counted);
    EXPECT_DOUBLE_EQ(b.difference, c.difference);
    EXPECT_EQ(OverShortCaption(b.difference), c.caption);
  }
}

// A tip comes into the drawer with the payment of its order, whatever the
// tender, and goes out of it to whoever earned it.
TEST_F(ShiftTakingsTest, TipsOnTheOrdersTheCashierWasPaidForComeOffWhatTheDrawerShouldHold) {
  const auto sellWithTip = [this](double price, double tip, OrderPayment payment) {
    OrderHeader order = Order(ann, {Line(ring, 1, price)}, {std::move(payment)});
    order.GratuityAmount = tip;
    order.GratuityPaidToEmployeeNo = "E7";
    EXPECT_EQ(Save(order), 1) << message;
    return order.wcsuid;
  };
  // Before the shift began: not this shift's.
  sellWithTip(10, 1, Payment("Cash", 11));
  clock.Set({2026, 4, 2, 12, 30, 0, 0});
  sellWithTip(15, 3, Payment("Cash", 18));
  sellWithTip(30, 5, Payment("CreditCard", 35, "XXXX1111"));
  const std::string voided = sellWithTip(20, 6, Payment("Cash", 26));
  ASSERT_EQ(OrderHeader::SetStatus(db, voided, "Voided", context), 1);
  context.loggedInEmployeeId = "E2";
  sellWithTip(40, 4, Payment("Cash", 44));

  const ShiftTakings t = Takings();
  EXPECT_DOUBLE_EQ(t.tips, 8);  // 3 on the cash sale and 5 on the card sale
  // The voided order's cash came in and went back out, its tip with it.
  EXPECT_DOUBLE_EQ(t.cashPayments, 44);
  EXPECT_DOUBLE_EQ(t.cashRefunds, 26);
  EXPECT_DOUBLE_EQ(Takings("E2").tips, 4);
  const ShiftBalance b = BalanceShift(Counted(100), Counted(110), t);
  EXPECT_DOUBLE_EQ(b.shouldHave, 110);  // 100 + 44 - 26 - 8
  EXPECT_EQ(OverShortCaption(b.difference), "Over/Short:");
}

TEST_F(ShiftTakingsTest, AShiftWithoutTakingsShouldHoldItsStartingCash) {
  const ShiftTakings t = Takings();
  EXPECT_DOUBLE_EQ(t.cashPayments + t.NonCashPayments() + t.cashRefunds + t.cashPaidouts + t.tips,
                   0);
  const ShiftBalance b = BalanceShift(Counted(80), Counted(80), t);
  EXPECT_DOUBLE_EQ(b.shouldHave, 80);
  EXPECT_EQ(OverShortCaption(b.difference), "Over/Short:");
}

}  // namespace
