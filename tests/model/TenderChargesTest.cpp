// Money taken at the till: amounts are cents before they are checked, a gift
// certificate is never spent below zero (not even from two tills at once), a
// payment written or deleted outside the order save moves the order's total
// and its change stamp, and a card charge is stored (or dropped) the moment
// the gateway answers, a charge held for review counting as paid only once
// the gateway approves it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "model/Movements.h"
#include "platform/Money.h"
#include "support/PgSupport.h"
#include "support/ShopFixture.h"

namespace {

const char* const kShortCertificate =
    "The gift certificate you have entered has a remaining balance of 20.00, which is "
    "insufficient for the payment amount you have specified.";

class TenderRulesAmountsTest : public ShopFixture {
 protected:
  double Stored(const std::string& table, const std::string& column, const std::string& key) {
    return text::ToDouble(
        Value("SELECT " + column + " FROM " + table + " WHERE wcsuid='" + key + "'"));
  }
};

TEST_F(TenderRulesAmountsTest, APaymentIsTakenToTheCentBeforeItIsChecked) {
  const struct {
    double amount;
    const char* refusal;  // empty: accepted
    double stored;
  } cases[] = {
      {0.01, "", 0.01},
      {0.0149, "", 0.01},
      {0.005, "", 0.01},
      {12.345, "", 12.35},
      {0.0049, "Payment amount cannot be zero", 0},
      {0, "Payment amount cannot be zero", 0},
      {-5, "Payment amount cannot be zero", 0},
  };
  double paid = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.amount);
    OrderPayment p = Payment("Cash", c.amount);
    p.CustomerID = ann;
    message = "?";
    const int ok = OrderPayment::Save(db, p, message);
    EXPECT_EQ(message, c.refusal);
    if (c.refusal[0]) {
      EXPECT_EQ(ok, 0);
      EXPECT_EQ(p.wcsuid, "");
      continue;
    }
    ASSERT_EQ(ok, 1);
    paid += c.stored;
    // Checked, stored, kept in memory and taken off the balance alike.
    EXPECT_EQ(p.PaymentAmount, c.stored);
    EXPECT_EQ(Stored("OrderPayment", "PaymentAmount", p.wcsuid), c.stored);
    EXPECT_EQ(money::Format(Balance(ann)), money::Format(-paid));
  }
  EXPECT_EQ(Value("SELECT COUNT(*) FROM OrderPayment"), "4");

  // Within an order the same rule holds: a cent is a tender.
  OrderHeader order =
      Order(bob, {Line(ring, 1, 0.02)}, {Payment("Cash", 0.01), Payment("Cash", 0.01)});
  ASSERT_EQ(Save(order), 1) << message;
  EXPECT_EQ(Value("SELECT COUNT(*) FROM OrderPayment WHERE OrderID='" + order.wcsuid + "'"), "2");
  EXPECT_EQ(Balance(bob), 0);
}

TEST_F(TenderRulesAmountsTest, ARefundIsTakenToTheCentBeforeItIsChecked) {
  const struct {
    double amount;
    const char* refusal;
    double stored;
  } cases[] = {
      {0.015, "", 0.02},
      {7.255, "", 7.26},
      {0.0149, "Refund amount cannot be zero", 0},
      {0.01, "Refund amount cannot be zero", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.amount);
    Refund r;
    r.CustomerID = ann;
    r.RefundDate = "20260402";
    r.RefundAmount = c.amount;
    message = "?";
    const int ok = Refund::Save(db, r, message);
    EXPECT_EQ(message, c.refusal);
    EXPECT_EQ(ok, c.refusal[0] ? 0 : 1);
    if (!ok) continue;
    EXPECT_EQ(r.RefundAmount, c.stored);
    EXPECT_EQ(Stored("Refund", "RefundAmount", r.wcsuid), c.stored);
  }
  EXPECT_EQ(money::Format(Balance(ann)), "7.28");
}

TEST_F(TenderRulesAmountsTest, ACertificateIsNeverSpentByACentMoreThanItHolds) {
  OrderPayment first = Payment("GiftCard", 5, "GC-25");
  first.CustomerID = ann;
  ASSERT_EQ(OrderPayment::Save(db, first, message), 1) << message;
  // 20.00 left: what is checked is the amount as it would be stored.
  const struct {
    double amount;
    const char* refusal;
  } cases[] = {
      {20.01, kShortCertificate},
      {20.005, kShortCertificate},
      {20.0049, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.amount);
    OrderPayment p = Payment("GiftCard", c.amount, "GC-25");
    p.CustomerID = bob;
    const std::string before = testsupport::Dump(db);
    message = "?";
    EXPECT_EQ(OrderPayment::Save(db, p, message), c.refusal[0] ? 0 : 1);
    EXPECT_EQ(message, c.refusal);
    if (c.refusal[0]) {
      EXPECT_EQ(testsupport::Dump(db), before);
    }
  }
  double left = -1;
  bool found = false;
  ASSERT_TRUE(movements::CertificateBalance(db, "GC-25", "", left, found, message));
  EXPECT_TRUE(found);
  EXPECT_EQ(left, 0);

  // Through the order save, the cent too much refuses the whole order.
  ASSERT_EQ(
      OrderPayment::Delete(
          db, Value("SELECT wcsuid FROM OrderPayment WHERE CustomerID='" + bob + "'"), message),
      1)
      << message;
  OrderHeader order =
      Order(bob, {Line(ring, 1, 30)}, {Payment("Cash", 9.99), Payment("GiftCard", 20.01, "GC-25")});
  EXPECT_EQ(Save(order), 0);
  EXPECT_EQ(message, kShortCertificate);
  EXPECT_EQ(Value("SELECT COUNT(*) FROM OrderHeader"), "0");
}

// Two tills, each with its own connection to the shop's database (a file
// shared by both, or the server).
class TenderRulesTwoTillsTest : public ShopFixture {
 protected:
  void SetUp() override {
    ShopFixture::SetUp();
    if (testsupport::UsingPostgres()) {
      ASSERT_TRUE(testsupport::OpenPostgres(other, db.GetDatabaseName()));
    } else {
      ASSERT_EQ(other.Open(folder.File("shop.db"), "", "", 0, "", "", 0), 1);
    }
    // Its keys come from its own counter: start it far from this one's.
    ASSERT_EQ(other.BeginTransaction(), 1);
    for (int i = 0; i < 500; ++i) {
      std::string key, id;
      ASSERT_EQ(other.InsertRecord("Refund", {{"Note", "counter"}}, key, id), 1);
    }
    ASSERT_EQ(other.RollbackTransaction(), 1);
  }
  wcsDatabase other;
};

TEST_F(TenderRulesTwoTillsTest, TheSecondTillWaitsForTheCertificateAndSeesWhatTheFirstSpent) {
  // The first till spends 5 of the 25 and has not committed yet.
  ASSERT_EQ(db.BeginTransaction(), 1);
  OrderPayment first = Payment("GiftCard", 5, "GC-25");
  first.CustomerID = ann;
  ASSERT_EQ(OrderPayment::SaveInTransaction(db, first, message), 1) << message;

  // The second till wants 20.01 of it meanwhile: it waits for the
  // certificate, then finds 20.00 left.
  std::atomic<bool> finished{false};
  int result = -1;
  std::string refusal;
  std::thread second([&] {
    OrderPayment p = Payment("GiftCard", 20.01, "GC-25");
    p.CustomerID = bob;
    result = OrderPayment::Save(other, p, refusal);
    finished = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(400));
  EXPECT_FALSE(finished.load()) << "the second till did not wait for the first";
  ASSERT_EQ(db.CommitTransaction(), 1);
  second.join();
  EXPECT_EQ(result, 0);
  EXPECT_EQ(refusal, kShortCertificate);

  // What is left is spent to the cent, and then nothing more.
  OrderPayment rest = Payment("GiftCard", 20, "GC-25");
  rest.CustomerID = bob;
  ASSERT_EQ(OrderPayment::Save(other, rest, message), 1) << message;
  OrderPayment more = Payment("GiftCard", 0.01, "GC-25");
  more.CustomerID = ann;
  EXPECT_EQ(OrderPayment::Save(db, more, message), 0);
  EXPECT_EQ(message,
            "The gift certificate you have entered has a remaining balance of 0.00, which is "
            "insufficient for the payment amount you have specified.");
  EXPECT_EQ(Value("SELECT SUM(PaymentAmount) FROM OrderPayment WHERE PaymentType='GiftCard'"),
            Value("SELECT Value FROM GiftCertificate WHERE CertificateNumber='GC-25'"));
}

TEST_F(TenderRulesTwoTillsTest, TwoTillsSpendingTheLastOfACertificateAtOnceCannotBothSucceed) {
  std::atomic<int> accepted{0};
  std::vector<std::string> messages(2);
  auto spend = [&](wcsDatabase* till, int i) {
    OrderPayment p = Payment("GiftCard", 12.51, "GC-25");
    p.CustomerID = i ? bob : ann;
    if (OrderPayment::Save(*till, p, messages[i])) ++accepted;
  };
  std::thread a(spend, &db, 0);
  std::thread b(spend, &other, 1);
  a.join();
  b.join();
  EXPECT_EQ(accepted.load(), 1);
  EXPECT_EQ(messages[0] + messages[1],
            "The gift certificate you have entered has a remaining balance of 12.49, which is "
            "insufficient for the payment amount you have specified.");
  EXPECT_EQ(Value("SELECT COUNT(*) FROM OrderPayment"), "1");
}

class TenderRulesChargesTest : public ShopFixture {
 protected:
  // An order of 80 for Ann, saved with no payment, and the stamp a screen
  // read when it loaded it.
  void SetUp() override {
    ShopFixture::SetUp();
    order = Order(ann, {Line(ring, 1, 80)});
    ASSERT_EQ(Save(order), 1) << message;
    stamp = OrderHeader::ChangeStamp(db, order.wcsuid);
    ASSERT_NE(stamp, "");
    clock.Advance(5);
  }
  OrderPayment Charge(double amount, const std::string& status = kApprovedCode) {
    OrderPayment charge = Payment("CreditCard", amount, "XXXX1111");
    charge.OrderID = order.wcsuid;
    charge.PaymentDate.clear();
    charge.GatewayTransactionID = "T-1";
    charge.GatewayAuthorizationCode = "A-1";
    charge.GatewayAuthorizationType = "AUTH_CAPTURE";
    charge.GatewayStatusCode = status;
    return charge;
  }
  std::string Column(const std::string& column) {
    return Value("SELECT " + column + " FROM OrderHeader WHERE wcsuid='" + order.wcsuid + "'");
  }
  double PaymentsTotal() { return text::ToDouble(Column("PaymentsTotal")); }
  // The screen's save of the order it holds, with the stamp it holds.
  int SaveHeld(OrderHeader& held, const std::string& heldStamp) {
    context.expectedStamp = heldStamp;
    const int ok = Save(held);
    context.expectedStamp.clear();
    return ok;
  }

  OrderHeader order;
  std::string stamp;
};

TEST_F(TenderRulesChargesTest, APaymentWrittenOrDeletedElsewhereMovesTheOrdersTotalAndStamp) {
  OrderHeader held;
  ASSERT_EQ(OrderHeader::LoadByWcsuid(db, held, order.wcsuid), 1);

  // A payment of the order taken at the payment history.
  OrderPayment cash = Payment("Cash", 30);
  cash.OrderID = order.wcsuid;
  cash.CustomerID = ann;
  testsupport::ExpectAllOrNothing(db, "a payment of an order saved", [&] {
    OrderPayment p = cash;
    const int ok = OrderPayment::Save(db, p, message);
    if (ok) cash = p;
    return ok;
  });
  EXPECT_EQ(PaymentsTotal(), 30);
  EXPECT_EQ(Balance(ann), 50);
  const std::string afterSave = Column("updatedatetime");
  EXPECT_NE(afterSave, stamp);
  // The screen that loaded the order before is told instead of paying
  // twice.
  held.Payments.push_back(Payment("Cash", 80));
  EXPECT_EQ(SaveHeld(held, stamp), 0);
  EXPECT_EQ(message, kOrderChangedElsewhere);
  EXPECT_EQ(Balance(ann), 50);

  // Changed to 35: the total follows.
  clock.Advance(5);
  cash.PaymentAmount = 35;
  ASSERT_EQ(OrderPayment::Save(db, cash, message), 1) << message;
  EXPECT_EQ(PaymentsTotal(), 35);
  EXPECT_EQ(Balance(ann), 45);
  EXPECT_NE(Column("updatedatetime"), afterSave);

  // Deleted: the total and the stamp move again.
  clock.Advance(5);
  const std::string beforeDelete = Column("updatedatetime");
  ASSERT_EQ(OrderHeader::LoadByWcsuid(db, held, order.wcsuid), 1);
  testsupport::ExpectAllOrNothing(db, "a payment of an order deleted",
                                  [&] { return OrderPayment::Delete(db, cash.wcsuid, message); });
  EXPECT_EQ(PaymentsTotal(), 0);
  EXPECT_EQ(Balance(ann), 80);
  EXPECT_NE(Column("updatedatetime"), beforeDelete);
  EXPECT_EQ(SaveHeld(held, beforeDelete), 0);
  EXPECT_EQ(message, kOrderChangedElsewhere);
}

TEST_F(TenderRulesChargesTest, AChargeIsStoredAtOnceWithItsEffectsAndTheNewStamp) {
  OrderPayment charge = Charge(30);
  charge.CustomerID = bob;  // the order's customer pays
  std::string held = stamp;
  testsupport::ExpectAllOrNothing(db, "a charge stored", [&] {
    OrderPayment p = charge;
    std::string s = stamp;
    const int ok = OrderPayment::StoreCharge(db, p, s, message);
    if (ok) {
      charge = p;
      held = s;
    } else {
      EXPECT_EQ(s, stamp);
      EXPECT_EQ(p.wcsuid, "");
    }
    return ok;
  });
  EXPECT_NE(charge.wcsuid, "");
  EXPECT_EQ(charge.CustomerID, ann);
  EXPECT_EQ(charge.PaymentDate, "20260402");
  EXPECT_EQ(charge.PaymentMethodName, "CreditCard tender");
  EXPECT_EQ(Value("SELECT OrderID FROM OrderPayment WHERE wcsuid='" + charge.wcsuid + "'"),
            order.wcsuid);
  EXPECT_EQ(Balance(ann), 50);
  EXPECT_EQ(Balance(bob), 0);
  EXPECT_EQ(PaymentsTotal(), 30);
  EXPECT_NE(held, stamp);
  EXPECT_EQ(held, Column("updatedatetime"));

  // The screen goes on with the new stamp: its save keeps the stored
  // charge as it is, and pays the rest in cash.
  OrderHeader screen = order;
  screen.Payments = {charge, Payment("Cash", 50)};
  clock.Advance(5);
  ASSERT_EQ(SaveHeld(screen, held), 1) << message;
  EXPECT_EQ(Value("SELECT COUNT(*) FROM OrderPayment"), "2");
  EXPECT_EQ(Balance(ann), 0);
  EXPECT_EQ(PaymentsTotal(), 80);
}

TEST_F(TenderRulesChargesTest, AChargeIsRefusedOnAnOrderChangedOrVoidedElsewhere) {
  // Another till saved the order after this screen read its stamp.
  OrderHeader elsewhere;
  ASSERT_EQ(OrderHeader::LoadByWcsuid(db, elsewhere, order.wcsuid), 1);
  elsewhere.OrderNote = "Gift wrap";
  ASSERT_EQ(Save(elsewhere), 1) << message;
  clock.Advance(5);

  const struct {
    const char* what;
    std::function<void()> before;
    std::string refusal;
  } cases[] = {
      {"changed elsewhere", [] {}, kOrderChangedElsewhere},
      {"voided elsewhere",
       [&] { ASSERT_EQ(OrderHeader::SetStatus(db, order.wcsuid, "Voided", context), 1); },
       kChargeOnVoidedOrder},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.before();
    const std::string before = testsupport::Dump(db);
    OrderPayment charge = Charge(30);
    std::string held = stamp;
    message = "?";
    EXPECT_EQ(OrderPayment::StoreCharge(db, charge, held, message), 0);
    EXPECT_EQ(message, c.refusal);
    EXPECT_EQ(held, stamp);
    EXPECT_EQ(charge.wcsuid, "");
    EXPECT_EQ(testsupport::Dump(db), before);
  }

  // Without a stamp to check, only the void refuses it.
  OrderPayment charge = Charge(30);
  std::string none;
  EXPECT_EQ(OrderPayment::StoreCharge(db, charge, none, message), 0);
  EXPECT_EQ(message, kChargeOnVoidedOrder);
}

TEST_F(TenderRulesChargesTest, AChargeTakenBackIsDroppedWithItsEffects) {
  OrderPayment keep = Charge(20);
  OrderPayment back = Charge(25);
  std::string held = stamp;
  ASSERT_EQ(OrderPayment::StoreCharge(db, keep, held, message), 1) << message;
  clock.Advance(5);
  ASSERT_EQ(OrderPayment::StoreCharge(db, back, held, message), 1) << message;
  EXPECT_EQ(Balance(ann), 35);
  EXPECT_EQ(PaymentsTotal(), 45);
  clock.Advance(5);

  // A stale stamp is refused and nothing is written.
  std::string stale = stamp;
  const std::string before = testsupport::Dump(db);
  EXPECT_EQ(OrderPayment::DropCharge(db, back.wcsuid, stale, message), 0);
  EXPECT_EQ(message, kOrderChangedElsewhere);
  EXPECT_EQ(stale, stamp);
  EXPECT_EQ(testsupport::Dump(db), before);

  const std::string current = held;
  testsupport::ExpectAllOrNothing(db, "a charge dropped", [&] {
    std::string s = current;
    const int ok = OrderPayment::DropCharge(db, back.wcsuid, s, message);
    if (ok) {
      held = s;
    } else {
      EXPECT_EQ(s, current);
    }
    return ok;
  });
  EXPECT_EQ(Value("SELECT COUNT(*) FROM OrderPayment"), "1");
  EXPECT_EQ(Balance(ann), 60);
  EXPECT_EQ(PaymentsTotal(), 20);
  EXPECT_NE(held, current);
  EXPECT_EQ(held, Column("updatedatetime"));

  // Dropped already (at another till): nothing more moves.
  message = "?";
  EXPECT_EQ(OrderPayment::DropCharge(db, back.wcsuid, held, message), 0);
  EXPECT_EQ(message, "");
  EXPECT_EQ(Balance(ann), 60);
}

TEST_F(TenderRulesChargesTest, AChargeHeldForReviewCountsOnlyOnceApproved) {
  OrderPayment charge = Charge(30, kHeldForReviewCode);
  std::string held = stamp;
  ASSERT_EQ(OrderPayment::StoreCharge(db, charge, held, message), 1) << message;
  // Stored, so that it is never lost, but no money received yet.
  EXPECT_EQ(Value("SELECT GatewayStatusCode FROM OrderPayment"), "4");
  EXPECT_EQ(Balance(ann), 80);
  EXPECT_EQ(PaymentsTotal(), 0);

  // Anything but the gateway's approval leaves it held.
  for (const char* code : {"2", "4", ""}) {
    SCOPED_TRACE(code);
    const std::string before = testsupport::Dump(db);
    EXPECT_EQ(OrderPayment::RecordApproval(db, charge.wcsuid, code, "Declined", message), 0);
    EXPECT_EQ(message, kChargeNotApproved);
    EXPECT_EQ(testsupport::Dump(db), before);
  }

  clock.Advance(5);
  const std::string beforeApproval = Column("updatedatetime");
  testsupport::ExpectAllOrNothing(db, "a held charge approved", [&] {
    return OrderPayment::RecordApproval(db, charge.wcsuid, kApprovedCode,
                                        "This transaction has been approved.", message);
  });
  EXPECT_EQ(Value("SELECT GatewayStatusCode FROM OrderPayment"), "1");
  EXPECT_EQ(Value("SELECT GatewayErrorText FROM OrderPayment"),
            "This transaction has been approved.");
  EXPECT_EQ(Balance(ann), 50);
  EXPECT_EQ(PaymentsTotal(), 30);
  EXPECT_NE(Column("updatedatetime"), beforeApproval);

  // Approved twice (a second look at the gateway), it counts once.
  const std::string approved = testsupport::Dump(db);
  EXPECT_EQ(OrderPayment::RecordApproval(db, charge.wcsuid, kApprovedCode, "Again", message), 1);
  EXPECT_EQ(testsupport::Dump(db), approved);

  // A held charge dropped gives nothing back: it took nothing.
  held = OrderHeader::ChangeStamp(db, order.wcsuid);
  clock.Advance(5);
  OrderPayment second = Charge(10, kHeldForReviewCode);
  ASSERT_EQ(OrderPayment::StoreCharge(db, second, held, message), 1) << message;
  EXPECT_EQ(Balance(ann), 50);
  ASSERT_EQ(OrderPayment::DropCharge(db, second.wcsuid, held, message), 1) << message;
  EXPECT_EQ(Balance(ann), 50);
  EXPECT_EQ(PaymentsTotal(), 30);
  EXPECT_EQ(OrderPayment::RecordApproval(db, second.wcsuid, kApprovedCode, "", message), 0);
  EXPECT_EQ(message, "");
}

}  // namespace
