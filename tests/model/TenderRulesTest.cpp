// The tenders of an order: each payment is a row of its own that a re-save
// keeps, the change of an over-payment is written once with the order, a void
// hands back what was taken, and a payment deleted afterwards reopens the
// order it left short.
#include <gtest/gtest.h>

#include "model/Movements.h"
#include "model/UpgradeSchema.h"
#include "support/ShopFixture.h"

namespace {

class TenderRulesTest : public ShopFixture {
 protected:
  // Each row of a query, its values joined by "/".
  std::vector<std::string> Joined(const std::string& statement) {
    std::vector<std::string> rows;
    ReadOnlyCursor cursor(db, statement);
    EXPECT_TRUE(cursor.Open()) << cursor.Error();
    while (cursor.Next()) {
      std::string row;
      for (size_t i = 0; i < cursor.Columns().size(); ++i) row += (i ? "/" : "") + cursor.Get(i);
      rows.push_back(row);
    }
    return rows;
  }
  std::vector<std::string> Column(const std::string& statement) {
    std::vector<std::string> values;
    ReadOnlyCursor cursor(db, statement);
    EXPECT_TRUE(cursor.Open()) << cursor.Error();
    while (cursor.Next()) values.push_back(cursor.Get(size_t{0}));
    return values;
  }
  std::string Status(const OrderHeader& order) {
    return Value("SELECT OrderStatus FROM OrderHeader WHERE wcsuid='" + order.wcsuid + "'");
  }
};

TEST_F(TenderRulesTest, EachTenderStaysARowOfItsOwnAndAResaveInsertsOnlyNewOnes) {
  OrderHeader order =
      Order(ann, {Line(ring, 1, 80)}, {Payment("Check", 20, "101"), Payment("Check", 30, "102")});
  order.Payments[0].EmployeeID = "E-MARY";
  ASSERT_EQ(Save(order), 1) << message;
  const std::string first = order.Payments[0].wcsuid, second = order.Payments[1].wcsuid;
  EXPECT_EQ(Column("SELECT PaymentReferenceNo FROM OrderPayment ORDER BY NativeID"),
            (std::vector<std::string>{"101", "102"}));
  EXPECT_NEAR(Balance(ann), 30, 1e-9);

  // Reopened days later by another cashier, a card tender added: the two
  // cheques keep their rows, day and employee; only the card is inserted.
  clock.Set({2026, 4, 6, 9, 0, 0, 0});
  context.loggedInEmployeeId = "E-JOE";
  OrderHeader loaded;
  ASSERT_EQ(OrderHeader::LoadByWcsuid(db, loaded, order.wcsuid), 1);
  loaded.Payments.push_back(Payment("CreditCard", 30, "XXXX1111"));
  loaded.Payments.back().PaymentDate.clear();
  ASSERT_EQ(Save(loaded), 1) << message;
  EXPECT_EQ(Joined("SELECT wcsuid, PaymentDate, EmployeeID FROM OrderPayment ORDER BY NativeID"),
            (std::vector<std::string>{first + "/20260402/E-MARY", second + "/20260402/E1",
                                      loaded.Payments[2].wcsuid + "/20260406/E-JOE"}));
  EXPECT_NEAR(Balance(ann), 0, 1e-9);
  EXPECT_EQ(Value("SELECT PaymentsTotal FROM OrderHeader"), "80");

  // A tender taken off the list goes, and its amount is owed again.
  loaded.Payments.erase(loaded.Payments.begin());
  ASSERT_EQ(Save(loaded), 1) << message;
  EXPECT_EQ(Value("SELECT count(*) FROM OrderPayment WHERE wcsuid='" + first + "'"), "0");
  EXPECT_EQ(Value("SELECT count(*) FROM OrderPayment"), "2");
  EXPECT_NEAR(Balance(ann), 20, 1e-9);
  EXPECT_EQ(Value("SELECT PaymentsTotal FROM OrderHeader"), "60");

  // A tender deleted meanwhile in the payment history is not written back
  // by a screen that still lists it.
  ASSERT_EQ(OrderPayment::Delete(db, second, message), 1) << message;
  ASSERT_EQ(Save(loaded), 1) << message;
  EXPECT_EQ(Value("SELECT count(*) FROM OrderPayment"), "1");
  EXPECT_NEAR(Balance(ann), 50, 1e-9);
  EXPECT_EQ(loaded.Payments.size(), 1u);
}

TEST_F(TenderRulesTest, TheChangeOfAnOverPaymentIsWrittenOnceWithTheOrder) {
  // 100 paid on 90 with a tip of 4: 6.00 handed back.
  OrderHeader order = Order(ann, {Line(ring, 1, 90)}, {Payment("Cash", 100)});
  order.GratuityAmount = 4;
  Refund change;
  change.PaymentType = "Cash";
  change.Note = "Change Amount";
  change.RefundAmount = 6;
  order.Refunds.push_back(change);
  ASSERT_EQ(Save(order), 1) << message;
  ASSERT_EQ(OrderHeader::SetStatus(db, order.wcsuid, "Settled"), 1);
  EXPECT_EQ(
      Joined("SELECT OrderID, CustomerID, EmployeeID, RefundDate, PaymentType, Note, RefundAmount "
             "FROM Refund"),
      std::vector<std::string>{order.wcsuid + "/" + ann + "/E1/20260402/Cash/Change Amount/6"});
  EXPECT_NEAR(Balance(ann), 0, 1e-9);

  // Loaded and saved again (by the settle or the close check), the change is
  // not handed back twice.
  OrderHeader loaded;
  ASSERT_EQ(OrderHeader::LoadByWcsuid(db, loaded, order.wcsuid), 1);
  ASSERT_EQ(loaded.Refunds.size(), 1u);
  ASSERT_EQ(Save(loaded), 1) << message;
  EXPECT_EQ(Value("SELECT count(*) FROM Refund"), "1");
  EXPECT_NEAR(Balance(ann), 0, 1e-9);
}

TEST_F(TenderRulesTest, AVoidHandsBackTheTendersTaken) {
  // 94 owed; paid 50 cash, 30 by cheque, 10 by card and 10 from a
  // certificate (104), 6.00 change handed back in cash.
  OrderHeader order =
      Order(ann, {Line(ring, 1, 94)},
            {Payment("Cash", 50), Payment("Check", 30, "77"), Payment("CreditCard", 10, "XXXX1111"),
             Payment("GiftCard", 14, "GC-25")});
  Refund change;
  change.PaymentType = "Cash";
  change.Note = "Change Amount";
  change.RefundAmount = 10;
  order.Refunds.push_back(change);
  ASSERT_EQ(Save(order), 1) << message;
  ASSERT_EQ(OrderHeader::SetStatus(db, order.wcsuid, "Settled"), 1);
  EXPECT_NEAR(Balance(ann), 0, 1e-9);
  double left = 0;
  bool found = false;
  ASSERT_TRUE(movements::CertificateBalance(db, "GC-25", "", left, found, message));
  EXPECT_NEAR(left, 11, 1e-9);

  context.loggedInEmployeeId = "E-MGR";
  ASSERT_EQ(OrderHeader::SetStatus(db, order.wcsuid, "Voided", context), 1);
  // Cash less the change, and the cheque, go back as refunds; the card was
  // voided at the gateway and the certificate is whole again.
  EXPECT_EQ(
      Joined("SELECT PaymentType, Note, RefundAmount, EmployeeID FROM Refund ORDER BY NativeID"),
      (std::vector<std::string>{"Cash/Change Amount/10/E1", "Cash/Order Voided/40/E-MGR",
                                "Check/Order Voided/30/E-MGR"}));
  EXPECT_EQ(Value("SELECT count(*) FROM OrderPayment"), "4");  // the record of money taken
  EXPECT_NEAR(Balance(ann), 0, 1e-9);
  ASSERT_TRUE(movements::CertificateBalance(db, "GC-25", "", left, found, message));
  EXPECT_NEAR(left, 25, 1e-9);
}

TEST_F(TenderRulesTest, ADeletedPaymentReopensTheSettledOrderItLeavesShort) {
  OrderHeader order = Order(ann, {Line(ring, 1, 80)}, {Payment("Cash", 50), Payment("Cash", 30)});
  ASSERT_EQ(Save(order), 1) << message;
  ASSERT_EQ(OrderHeader::SetStatus(db, order.wcsuid, "Settled"), 1);
  testsupport::ExpectAllOrNothing(db, "a payment of a settled order deleted", [&] {
    return OrderPayment::Delete(db, order.Payments[1].wcsuid, message);
  });
  EXPECT_EQ(Status(order), "New");
  EXPECT_EQ(Value("SELECT PaymentsTotal FROM OrderHeader"), "50");
  EXPECT_NEAR(Balance(ann), 30, 1e-9);

  // A payment of an over-paid order that still leaves it paid keeps it settled.
  OrderHeader over = Order(bob, {Line(ring, 1, 10)}, {Payment("Cash", 10), Payment("Cash", 5)});
  ASSERT_EQ(Save(over), 1) << message;
  ASSERT_EQ(OrderHeader::SetStatus(db, over.wcsuid, "Settled"), 1);
  ASSERT_EQ(OrderPayment::Delete(db, over.Payments[1].wcsuid, message), 1) << message;
  EXPECT_EQ(Status(over), "Settled");
}

TEST_F(TenderRulesTest, ANewDatabaseCanBePaidInCashAndByGiftCertificate) {
  TempFolder empty;
  wcsDatabase fresh;
  ASSERT_EQ(fresh.Open(empty.File("new.db"), "", "", 0, "", "", 0), 1);
  UpgradeSchema(fresh);
  UpgradeSchema(fresh);  // a second pass adds nothing
  std::vector<PaymentMethod> methods = record::LoadAll<PaymentMethod>(fresh);
  ASSERT_EQ(methods.size(), 2u);
  EXPECT_EQ(methods[0].Name + "/" + methods[0].PaymentType, "Cash/Cash");
  EXPECT_EQ(methods[1].Name + "/" + methods[1].PaymentType, "GiftCard/GiftCard");
}

}  // namespace
