// The status change of a stored order and what guards it: settling counts
// the stored payments (a card held for review is not paid), a void gives
// back exactly what the order took (also when its change exceeded the cash
// tendered) and is refused while a certificate sold on it has paid for
// something, every write moves the order's change stamp, a unit is sold only
// once, and a gift-card line taken out of a held order takes its waiting
// certificate along.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "model/Movements.h"
#include "platform/Money.h"
#include "support/ShopFixture.h"

namespace {

// Builds on ShopFixture with helpers for reading an order's status and stamp, issuing certificates
// that wait on a sale, building gift-card lines, and building card payments held for review.
class OrderSaveStatusTest : public ShopFixture {
 protected:
  std::string Status(const std::string& key) {
    return Value("SELECT OrderStatus FROM OrderHeader WHERE wcsuid='" + key + "'");
  }
  // Reads the stamp stored for the order. Tests compare it with the LoadedStamp a save or load
  // leaves on the object.
  std::string Stamp(const std::string& key) { return OrderHeader::ChangeStamp(db, key); }
  // A certificate sold on an order: waiting until the order is settled.
  std::string Waiting(const std::string& number, double value) {
    // The certificate is issued as waiting, which reads "N" in isactive until its sale settles.
    // Its key is returned for the order's gift line.
    GiftCertificate g;
    g.CertificateNumber = number;
    g.CustomerID = ann;
    g.IssuedToName = "Ann";
    g.PurchaseValue = value;
    g.Value = value;
    EXPECT_EQ(GiftCertificate::IssueWaiting(db, g, message), GiftCertificate::Issue::kIssued)
        << message;
    return g.wcsuid;
  }
  static OrderDetail GiftLine(const std::string& certificate, double price) {
    // A line with no product and sku "giftcard", tied to the given certificate.
    OrderDetail line = Line("", 1, price);
    line.Sku = "giftcard";
    line.GiftCertificateID = certificate;
    return line;
  }
  // "isactive" of the certificate's row, or "<none>" when it is gone.
  std::string Certificate(const std::string& key) {
    return Value("SELECT isactive FROM GiftCertificate WHERE wcsuid='" + key + "'");
  }
  static OrderPayment HeldCard(double amount) {
    // Setting the gateway status to kHeldForReviewCode is what makes settling refuse this payment
    // and NetPaid leave it out.
    OrderPayment p = Payment("CreditCard", amount, "XXXX1111");
    p.GatewayStatusCode = kHeldForReviewCode;
    p.GatewayTransactionID = "T-9";
    return p;
  }
};

// ------------------------------------------------------------ the void

TEST_F(OrderSaveStatusTest, AVoidIsRefusedWhileACertificateSoldOnTheSaleHasPaidForSomething) {
  // GC-100 (50) will pay for Bob's purchase; GC-200 (30) is never used.
  const std::string spent = Waiting("GC-100", 50);
  const std::string unspent = Waiting("GC-200", 30);
  OrderHeader sale = Order(ann, {GiftLine(spent, 50)}, {Payment("Cash", 50)});
  ASSERT_EQ(Save(sale), 1) << message;
  ASSERT_EQ(OrderHeader::SetStatus(db, sale.wcsuid, "Settled"), 1);
  OrderHeader other = Order(ann, {GiftLine(unspent, 30)}, {Payment("Cash", 30)});
  ASSERT_EQ(Save(other), 1) << message;
  ASSERT_EQ(OrderHeader::SetStatus(db, other.wcsuid, "Settled"), 1);
  // Bob buys with the first certificate.
  OrderHeader purchase = Order(bob, {Line(ring, 1, 12.5)}, {Payment("GiftCard", 12.5, "GC-100")});
  // The 12.50 Bob pays with GC-100 is the amount the refusal below quotes.
  ASSERT_EQ(Save(purchase), 1) << message;

  // The dump taken before the refused void must equal the dump after it, proving nothing was
  // written.
  const std::string before = testsupport::Dump(db);
  // A stale error is set first, so the check shows the refusal replaces it.
  db.SetLastError("an older error from another screen");
  EXPECT_EQ(OrderHeader::SetStatus(db, sale.wcsuid, "Voided", context, message), 0);
  const std::string refusal =
      "This sale cannot be voided: gift certificate GC-100 sold on it has already paid 12.50.";
  EXPECT_EQ(message, refusal);
  std::string last;
  db.GetLastError(last);
  EXPECT_EQ(last, refusal);
  EXPECT_EQ(testsupport::Dump(db), before);

  // Once the purchase is voided, the certificate paid for nothing.
  ASSERT_EQ(OrderHeader::SetStatus(db, purchase.wcsuid, "Voided", context, message), 1) << message;
  // The unspent one goes with its sale.
  ASSERT_EQ(OrderHeader::SetStatus(db, other.wcsuid, "Voided", context, message), 1) << message;
  EXPECT_EQ(Certificate(unspent), "<none>");
  EXPECT_EQ(Status(other.wcsuid), "Voided");
}

// A cheque or card of 220 on 216.50 with 3.50 change, or 2 in cash and a
// cheque of 218: the void leaves the balance where it was before the order.
TEST_F(OrderSaveStatusTest, AVoidTakesTheChangeOffWhatItHandsBack) {
  struct Case {
    const char* what;
    std::vector<OrderPayment> payments;
    double change;
    std::vector<std::string> refunds;  // written by the void: type/amount
  };
  // Price 216.50. A cheque of 220 with 3.50 change refunds 216.50 by cheque. Card or certificate
  // payments get no refund rows. With 2 cash and 218 by cheque, the change exceeds the cash, so
  // the remaining 1.50 comes off the cheque, giving 216.50. With 100 cash and 120 by cheque, the
  // change comes off the cash, giving 96.50 and 120.00.
  const std::vector<Case> cases = {
      {"cheque with change", {Payment("Check", 220, "501")}, 3.5, {"Check/216.50"}},
      {"card with change", {Payment("CreditCard", 220, "XXXX1111")}, 3.5, {}},
      {"certificate with change", {Payment("GiftCard", 20, "GC-25")}, 3.5, {}},
      {"cash and cheque",
       {Payment("Cash", 2), Payment("Check", 218, "502")},
       3.5,
       {"Check/216.50"}},
      {"cash covers the change",
       {Payment("Cash", 100), Payment("Check", 120, "503")},
       3.5,
       {"Cash/96.50", "Check/120.00"}},
      {"no change", {Payment("Cash", 216.5)}, 0, {"Cash/216.50"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const double before = Balance(ann);
    // The certificate case uses price 16.5, so 20 paid less 3.5 change equals the price.
    const double price = c.what == std::string("certificate with change") ? 16.5 : 216.5;
    OrderHeader order = Order(ann, {Line(ring, 1, price)}, c.payments);
    if (c.change > 0) {
      Refund change;
      change.PaymentType = "Cash";
      change.Note = "Change Amount";
      change.RefundAmount = c.change;
      order.Refunds.push_back(change);
    }
    ASSERT_EQ(Save(order), 1) << message;
    ASSERT_EQ(OrderHeader::SetStatus(db, order.wcsuid, "Settled", context, message), 1) << message;
    // Paid in full net of change, the settled order leaves the balance where it was.
    EXPECT_NEAR(Balance(ann), before, 1e-9);
    ASSERT_EQ(OrderHeader::SetStatus(db, order.wcsuid, "Voided", context, message), 1) << message;
    EXPECT_NEAR(Balance(ann), before, 1e-9);
    std::vector<std::string> refunds;
    // Reads only the refunds the void wrote (note "Order Voided"), in insertion order, formatted
    // with two decimals as the expected strings are.
    ReadOnlyCursor rows(db, "SELECT PaymentType, RefundAmount FROM Refund WHERE OrderID='" +
                                order.wcsuid + "' AND Note='Order Voided' ORDER BY NativeID");
    ASSERT_TRUE(rows.Open());
    while (rows.Next()) {
      refunds.push_back(rows.Get(size_t{0}) + "/" +
                        money::Format(text::ToDouble(rows.Get(size_t{1}))));
    }
    EXPECT_EQ(refunds, c.refunds);
  }
}

TEST_F(OrderSaveStatusTest, TwoVoidsOfOneOrderGiveBackOnce) {
  OrderHeader order = Order(ann, {Line(ring, 2, 10)}, {Payment("Cash", 20)});
  ASSERT_EQ(Save(order), 1) << message;
  ASSERT_EQ(OrderHeader::SetStatus(db, order.wcsuid, "Voided", context, message), 1) << message;
  const std::string after = testsupport::Dump(db);
  // The second void is refused with nothing written. Stock is back at 10 with the 2 sold returned,
  // and Ann's balance is 0.
  EXPECT_EQ(OrderHeader::SetStatus(db, order.wcsuid, "Voided", context, message), 0);
  EXPECT_EQ(message, "This order has been voided and cannot be changed");
  EXPECT_EQ(testsupport::Dump(db), after);
  EXPECT_EQ(Stock(ring), 10);
  EXPECT_NEAR(Balance(ann), 0, 1e-9);
}

// ------------------------------------------------------------ settling

TEST_F(OrderSaveStatusTest, SettlingCountsTheStoredPayments) {
  struct Case {
    const char* what;
    double paid;
    std::string refusal;
  };
  // A one-cent shortfall still settles, while two cents are refused; the amount owed is quoted
  // with two decimals.
  const std::vector<Case> cases = {
      {"paid in full", 40, ""},
      {"a cent short", 39.99, ""},
      {"two cents short", 39.98,
       "You must pay the balance of 0.02 before you may settle this order"},
      {"nothing paid", 0, "You must pay the balance of 40.00 before you may settle this order"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    OrderHeader order = Order(ann, {Line(ring, 1, 40)});
    // The "nothing paid" case stores no payment row at all.
    if (c.paid > 0) order.Payments.push_back(Payment("Cash", c.paid));
    ASSERT_EQ(Save(order), 1) << message;
    EXPECT_EQ(OrderHeader::SetStatus(db, order.wcsuid, "Settled", context, message),
              c.refusal.empty() ? 1 : 0);
    EXPECT_EQ(message, c.refusal);
    EXPECT_EQ(Status(order.wcsuid), c.refusal.empty() ? "Settled" : "New");
  }

  // The payment another screen deleted after this till loaded the order:
  // the settle counts the stored rows, not the till's copy.
  OrderHeader order = Order(ann, {Line(ring, 1, 40)}, {Payment("Cash", 25), Payment("Cash", 15)});
  ASSERT_EQ(Save(order), 1) << message;
  // The order object still holds both payments. The settle sees only the 25 left in the table and
  // asks for 15.
  ASSERT_EQ(OrderPayment::Delete(db, order.Payments[1].wcsuid, message), 1) << message;
  EXPECT_EQ(OrderHeader::SetStatus(db, order.wcsuid, "Settled", context, message), 0);
  EXPECT_EQ(message, "You must pay the balance of 15.00 before you may settle this order");
  EXPECT_EQ(Status(order.wcsuid), "New");
}

TEST_F(OrderSaveStatusTest, ACardHeldForReviewIsNotPaidAndKeepsTheCertificatesWaiting) {
  const std::string sold = Waiting("GC-300", 50);
  OrderHeader order =
      Order(ann, {GiftLine(sold, 50), Line(ring, 1, 30)}, {Payment("Cash", 30), HeldCard(50)});
  // NetPaid counts the 30 in cash and leaves out the held 50, both before and after the save.
  EXPECT_NEAR(order.NetPaid(), 30, 1e-9);
  ASSERT_EQ(Save(order), 1) << message;
  EXPECT_NEAR(order.NetPaid(), 30, 1e-9);

  const std::string before = testsupport::Dump(db);
  EXPECT_EQ(OrderHeader::SetStatus(db, order.wcsuid, "Settled", context, message), 0);
  EXPECT_EQ(message,
            "This order cannot be settled yet: a card payment of 50.00 is held for review by the "
            "card gateway. Settle the order once the payment is approved.");
  EXPECT_EQ(testsupport::Dump(db), before);
  EXPECT_EQ(Certificate(sold), "N");
  GiftCertificate g;
  // A waiting certificate cannot be found by its number yet.
  EXPECT_EQ(GiftCertificate::LoadByCertificateNumber(db, g, "GC-300"), 0);

  // Approved by the gateway: the order settles and the certificate is issued.
  ASSERT_EQ(db.ExecuteSQL("UPDATE OrderPayment SET GatewayStatusCode='1' WHERE wcsuid='" +
                          order.Payments[1].wcsuid + "'"),
            1);
  // Once the gateway status is approved, the settle must succeed all or nothing. It also moves the
  // certificate to "Y".
  testsupport::ExpectAllOrNothing(db, "settling with a certificate to issue", [&] {
    return OrderHeader::SetStatus(db, order.wcsuid, "Settled", context, message);
  });
  EXPECT_EQ(Status(order.wcsuid), "Settled");
  EXPECT_EQ(Certificate(sold), "Y");
}

// ------------------------------------------------------------ reasons

TEST_F(OrderSaveStatusTest, ARefusedStatusChangeCarriesItsOwnReason) {
  OrderHeader order = Order(ann, {Line(ring, 1, 40)}, {Payment("Cash", 40)});
  ASSERT_EQ(Save(order), 1) << message;
  // This stamp is stale once again is saved, because that save moves the stored stamp.
  const std::string loaded = order.LoadedStamp;
  OrderHeader again = order;
  ASSERT_EQ(Save(again), 1) << message;  // another till's save

  struct Case {
    const char* what;
    std::string key, status, expectedStamp;
    bool failStatement;
    std::string reason;
  };
  // The first, second and fourth cases pass an empty expected stamp. The database-error case still
  // reaches the status update, so an empty stamp is not compared.
  const std::vector<Case> cases = {
      {"no status", order.wcsuid, "", "", false, "The new order status is not set"},
      {"no order", "missing", "Settled", "", false,
       "This order could not be found; it may have been removed at another till."},
      {"changed elsewhere", order.wcsuid, "Voided", loaded, false, kOrderChangedElsewhere},
      {"database error", order.wcsuid, "Voided", "", true, "disk I/O error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A stale error is set before each case, so each refusal must overwrite it with its own
    // reason.
    db.SetLastError("an older error from another screen");
    if (c.failStatement) {
      db.SetStatementHook([](std::string_view s, std::string& error) {
        if (s.rfind("UPDATE OrderHeader SET OrderStatus", 0) != 0) return true;
        error = "disk I/O error";
        return false;
      });
    }
    OrderSaveContext guarded = context;
    guarded.expectedStamp = c.expectedStamp;
    EXPECT_EQ(OrderHeader::SetStatus(db, c.key, c.status, guarded, message), 0);
    db.SetStatementHook({});
    EXPECT_EQ(message, c.reason);
    // The old form leaves the same reason as the database's last error.
    std::string last;
    db.GetLastError(last);
    EXPECT_EQ(last, c.reason);
    EXPECT_EQ(Status(order.wcsuid), "New");
  }
  // With the stamp of the last save, the change goes through.
  OrderSaveContext guarded = context;
  // The stamp left by the last save is current, so the void passes. The following settle is
  // refused because voided orders are frozen.
  guarded.expectedStamp = again.LoadedStamp;
  EXPECT_EQ(OrderHeader::SetStatus(db, order.wcsuid, "Voided", guarded, message), 1) << message;
  EXPECT_EQ(OrderHeader::SetStatus(db, order.wcsuid, "Settled", guarded, message), 0);
  EXPECT_EQ(message, "This order has been voided and cannot be changed");
}

// ------------------------------------------------------------ change stamps

TEST_F(OrderSaveStatusTest, EveryWriteMovesTheStampAlsoWithinOneMillisecond) {
  // The clock stands still: every write happens in the same millisecond.
  OrderHeader order = Order(ann, {Line(ring, 1, 40)}, {Payment("Cash", 40)});
  ASSERT_EQ(Save(order), 1) << message;
  // Stamps are 17 fixed-width digits (date, time, milliseconds), so comparing them as strings
  // orders them by time.
  std::vector<std::string> stamps = {Stamp(order.wcsuid)};
  EXPECT_EQ(order.LoadedStamp, stamps.back());
  auto moved = [&](const char* what) {
    SCOPED_TRACE(what);
    const std::string now = Stamp(order.wcsuid);
    EXPECT_GT(now, stamps.back());
    EXPECT_EQ(now.size(), 17u);
    stamps.push_back(now);
  };
  ASSERT_EQ(Save(order), 1) << message;
  moved("saved again");
  EXPECT_EQ(order.LoadedStamp, stamps.back());
  ASSERT_TRUE(OrderHeader::Touch(db, order.wcsuid, message)) << message;
  moved("touched");
  ASSERT_EQ(OrderHeader::UpdatePaymentsTotal(db, order.wcsuid), 1);
  moved("payments total summed");
  ASSERT_EQ(OrderHeader::SetStatus(db, order.wcsuid, "Settled", context, message), 1) << message;
  moved("settled");
  ASSERT_EQ(OrderHeader::SetStatus(db, order.wcsuid, "Voided", context, message), 1) << message;
  moved("voided");
  // The first save took the fixed clock's time, and every later write was bumped by NextStamp past
  // it.
  EXPECT_EQ(stamps.front(), "20260402103000000");
}

TEST_F(OrderSaveStatusTest, TheNextStampIsLaterThanTheOneItReplaces) {
  struct Case {
    wcsDateTime now;
    const char* previous;
    const char* next;
  };
  // When now is later than previous, now is taken. When now is the same or earlier, previous plus
  // 1 ms is taken, rolling over day, month and year: 2024-02-28 rolls to 02-29 and 2026-02-28 to
  // 03-01. An empty or unreadable previous gives now.
  const Case cases[] = {
      {{2026, 4, 2, 10, 30, 0, 5}, "20260402103000004", "20260402103000005"},  // later: now
      {{2026, 4, 2, 10, 30, 0, 4}, "20260402103000004", "20260402103000005"},  // same ms
      {{2026, 4, 2, 10, 29, 0, 0}, "20260402103000004", "20260402103000005"},  // clock set back
      {{2026, 4, 2, 10, 0, 0, 0}, "20260402235959999", "20260403000000000"},
      {{2026, 4, 2, 10, 0, 0, 0}, "20260430235959999", "20260501000000000"},
      {{2024, 2, 1, 10, 0, 0, 0}, "20240228235959999", "20240229000000000"},
      {{2026, 2, 1, 10, 0, 0, 0}, "20260228235959999", "20260301000000000"},
      {{2026, 2, 1, 10, 0, 0, 0}, "20261231235959999", "20270101000000000"},
      {{2026, 4, 2, 10, 30, 0, 0}, "", "20260402103000000"},
      {{2026, 4, 2, 10, 30, 0, 0}, "not a stamp", "20260402103000000"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(record::NextStamp(c.now, c.previous), c.next) << c.previous;
  }
}

TEST_F(OrderSaveStatusTest, TheLoadedStampRefusesASaveOverAnotherTillsSave) {
  OrderHeader first = Order(ann, {Line(ring, 1, 40)});
  ASSERT_EQ(Save(first), 1) << message;
  OrderHeader till1, till2;
  ASSERT_EQ(OrderHeader::LoadByWcsuid(db, till1, first.wcsuid), 1);
  // Loading by key and by NativeID gives the same stamp, as two tills would see it.
  ASSERT_EQ(OrderHeader::LoadByNativeID(db, till2, first.NativeID), 1);
  EXPECT_EQ(till1.LoadedStamp, Stamp(first.wcsuid));
  EXPECT_EQ(till2.LoadedStamp, till1.LoadedStamp);

  OrderSaveContext guarded = context;
  guarded.expectedStamp = till1.LoadedStamp;
  till1.Lines[0].OrderQuantity = 2;
  // Till 1's stamp is current, so its quantity of 2 saves and stock goes from 10 to 8.
  ASSERT_EQ(OrderHeader::Save(db, till1, true, message, guarded), 1) << message;
  EXPECT_EQ(till1.LoadedStamp, Stamp(first.wcsuid));

  const std::string before = testsupport::Dump(db);
  guarded.expectedStamp = till2.LoadedStamp;
  till2.Lines[0].OrderQuantity = 5;
  // Till 2 still holds the old stamp and is refused with nothing written; stock stays at 8.
  EXPECT_EQ(OrderHeader::Save(db, till2, true, message, guarded), 0);
  EXPECT_EQ(message, kOrderChangedElsewhere);
  EXPECT_EQ(testsupport::Dump(db), before);
  EXPECT_EQ(Stock(ring), 8);

  // Loaded again, the second till saves its edit over the first one's.
  ASSERT_EQ(OrderHeader::LoadByWcsuid(db, till2, first.wcsuid), 1);
  EXPECT_EQ(till2.Lines[0].OrderQuantity, 2);
  guarded.expectedStamp = till2.LoadedStamp;
  till2.Lines[0].OrderQuantity = 5;
  // After reloading, the stamp is current, and quantity 5 saves: 10 - 5 = 5.
  ASSERT_EQ(OrderHeader::Save(db, till2, true, message, guarded), 1) << message;
  EXPECT_EQ(Stock(ring), 5);
}

// ------------------------------------------------------------ serial units

TEST_F(OrderSaveStatusTest, AUnitSoldAtOneTillCannotBeSoldAgain) {
  auto unitLine = [&](const char* serial) {
    OrderDetail line = Line(watch, 1, 150);
    line.SerialNumber = serial;
    return line;
  };
  // Lists the serial numbers of the watch units still in stock.
  auto serials = [&] {
    std::vector<std::string> found;
    for (const ProductPart& unit : InStockUnits(db, watch)) found.push_back(unit.SerialNumber);
    return found;
  };
  EXPECT_EQ(serials(), (std::vector<std::string>{"SN-1", "SN-2"}));
  OrderHeader first = Order(ann, {unitLine("SN-1")});
  ASSERT_EQ(Save(first), 1) << message;
  EXPECT_EQ(serials(), std::vector<std::string>{"SN-2"});
  EXPECT_TRUE(InStockUnits(db, ring).empty());

  // The other till picked SN-1 before the first sale was saved.
  const std::string before = testsupport::Dump(db);
  // The valid ring line does not save the order either; the whole order is refused and the dump is
  // unchanged.
  OrderHeader second = Order(bob, {Line(ring, 1, 5), unitLine("SN-1")});
  EXPECT_EQ(Save(second), 0);
  EXPECT_EQ(message,
            "Serial number SN-1 has already been sold and is no longer in stock. Remove it from "
            "the order.");
  EXPECT_EQ(testsupport::Dump(db), before);
  // One order cannot sell one unit twice either.
  OrderHeader twice = Order(bob, {unitLine("SN-2"), unitLine("SN-2")});
  EXPECT_EQ(Save(twice), 0);
  EXPECT_EQ(message,
            "Serial number SN-2 has already been sold and is no longer in stock. Remove it from "
            "the order.");
  OrderHeader none = Order(bob, {unitLine("SN-9")});
  EXPECT_EQ(Save(none), 0);
  EXPECT_EQ(message, "Serial Number SN-9 is not a unit of this product");

  // The order that holds the unit saves again; a void puts it back.
  first.Lines.push_back(Line(ring, 1, 5));
  ASSERT_EQ(Save(first), 1) << message;
  EXPECT_EQ(InStock("SN-1"), "N");
  ASSERT_EQ(OrderHeader::SetStatus(db, first.wcsuid, "Voided", context, message), 1) << message;
  EXPECT_EQ(serials(), (std::vector<std::string>{"SN-1", "SN-2"}));

  // While stock moves at fulfilment, a unit sold and shipped is not sold again.
  context.fulfilmentFlag = true;
  ASSERT_EQ(db.ExecuteSQL("UPDATE ProductPart SET IsInStock='N' WHERE SerialNumber='SN-2'"), 1);
  OrderHeader shipped = Order(bob, {unitLine("SN-2")});
  EXPECT_EQ(Save(shipped), 0);
  EXPECT_EQ(message,
            "Serial number SN-2 has already been sold and is no longer in stock. Remove it from "
            "the order.");
  OrderHeader held = Order(bob, {unitLine("SN-1")});
  ASSERT_EQ(Save(held), 1) << message;
  // Under the same flag the held order saves with SN-1, yet SN-1 stays in stock, so this save does
  // not take the unit out.
  EXPECT_EQ(InStock("SN-1"), "Y");
}

// ------------------------------------------------------------ gift-card lines

TEST_F(OrderSaveStatusTest, AGiftCardLineTakenOutOfAHeldOrderTakesItsWaitingCertificate) {
  const std::string kept = Waiting("GC-400", 20);
  const std::string dropped = Waiting("GC-500", 40);
  // 10 + 20 + 40 = 70 on the order, with no payments.
  OrderHeader order = Order(ann, {Line(ring, 1, 10), GiftLine(kept, 20), GiftLine(dropped, 40)});
  ASSERT_EQ(Save(order), 1) << message;

  OrderHeader loaded;
  ASSERT_EQ(OrderHeader::LoadByWcsuid(db, loaded, order.wcsuid), 1);
  // Index 2 is the GC-500 line.
  loaded.Lines.erase(loaded.Lines.begin() + 2);
  testsupport::ExpectAllOrNothing(db, "a gift-card line taken out", [&] {
    OrderHeader copy = loaded;
    return Save(copy);
  });
  // The dropped certificate's row is deleted and GC-400 is still waiting. Ann's balance reads 30,
  // the ring's 10 plus the 20 certificate left on the order, with nothing paid.
  EXPECT_EQ(Certificate(dropped), "<none>");
  EXPECT_EQ(Certificate(kept), "N");
  EXPECT_NEAR(Balance(ann), 30, 1e-9);

  // Saved again unchanged, the remaining certificate stays.
  ASSERT_EQ(OrderHeader::LoadByWcsuid(db, loaded, order.wcsuid), 1);
  ASSERT_EQ(Save(loaded), 1) << message;
  EXPECT_EQ(Certificate(kept), "N");
}

}  // namespace

namespace {

// ------------------------------------------------------------ save and settle

// A sale saved with the settle flag is saved and settled in one transaction:
// a failure anywhere leaves neither; an order not paid in full is refused
// with nothing saved.
TEST_F(OrderSaveStatusTest, SavingAndSettlingIsOneTransaction) {
  // This runs under a fresh fixture, so the number GC-400 is not already taken here.
  const std::string sold = Waiting("GC-400", 20);
  OrderSaveContext settling = context;
  settling.settle = true;
  // Paid 30 on 40: the save with the settle flag is refused for the 10.00 owed and writes nothing.
  OrderHeader unpaid = Order(ann, {Line(ring, 1, 40)}, {Payment("Cash", 30)});
  const std::string before = testsupport::Dump(db);
  EXPECT_EQ(OrderHeader::Save(db, unpaid, true, message, settling), 0);
  EXPECT_EQ(message, "You must pay the balance of 10.00 before you may settle this order");
  EXPECT_EQ(testsupport::Dump(db), before);

  OrderHeader order;
  // The order is rebuilt inside the lambda, so no attempt starts with keys from an earlier one. It
  // is 40 + 20 paid with 60.
  testsupport::ExpectAllOrNothing(db, "saving and settling", [&] {
    order = Order(ann, {Line(ring, 1, 40), GiftLine(sold, 20)}, {Payment("Cash", 60)});
    return OrderHeader::Save(db, order, true, message, settling);
  });
  EXPECT_EQ(order.OrderStatus, "Settled");
  EXPECT_EQ(Status(order.wcsuid), "Settled");
  EXPECT_EQ(order.LoadedStamp, Stamp(order.wcsuid));
  EXPECT_EQ(Certificate(sold), "Y");  // issued with the settle
  // One ring sold takes stock from 10 to 9.
  EXPECT_EQ(Stock(ring), 9);
}

}  // namespace
