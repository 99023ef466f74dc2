// The saves around an order: payments and refunds with their balance rules,
// fulfilment with its stock rule, and quotes with their lines, saved and
// deleted all or nothing.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "db/ReadOnlyCursor.h"
#include "db/wcsDatabase.h"
#include "model/CatalogueTables.h"
#include "model/OrderTables.h"
#include "model/OrderTotals.h"
#include "model/PeopleTables.h"
#include "support/TestSupport.h"

namespace {

// The fixture opens a fresh database file and declares only the customer, catalogue, payment,
// refund, fulfilment and quote tables, so no order header or detail table is present. It then
// seeds Ann and Bob, one ring with inventory 10 and serial unit SN-1, and a Cash method named
// "Cash Drawer".
class OrderSavePaymentsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(db.Open(folder.File("shop.db"), "", "", 0, "", "", 0), 1);
    db.BeginTransaction();
    record::Declare<Customer>(db);
    record::Declare<Product>(db);
    record::Declare<ProductPart>(db);
    record::Declare<PaymentMethod>(db);
    record::Declare<OrderPayment>(db);
    record::Declare<Refund>(db);
    record::Declare<OrderFullfilment>(db);
    record::Declare<QuoteHeader>(db);
    record::Declare<QuoteDetail>(db);
    record::Declare<QuoteDetailAddOn>(db);
    ASSERT_EQ(db.CommitTransaction(), 1);
    // The first customer saved fills ann, because ann is still empty; the second fills bob.
    for (const char* name : {"Ann Lee", "Bob Stone"}) {
      Customer c;
      c.Name = name;
      ASSERT_EQ(Customer::Save(db, c, message), 1) << message;
      (ann.empty() ? ann : bob) = c.wcsuid;
    }
    Product p;
    p.Sku = "RING";
    p.Name = "Ring";
    p.CategoryID = "CAT";
    p.InitialInventory = 10;
    ASSERT_EQ(record::Save(db, p, message), 1) << message;
    ring = p.wcsuid;
    ProductPart unit;
    unit.ProductID = ring;
    unit.SerialNumber = "SN-1";
    unit.IsInStock = "Y";
    ASSERT_EQ(record::Save(db, unit, message), 1) << message;
    PaymentMethod cash;
    cash.PaymentType = "Cash";
    cash.Name = "Cash Drawer";
    ASSERT_EQ(record::Save(db, cash, message), 1) << message;
  }

  std::string Value(const std::string& statement) {
    ReadOnlyCursor cursor(db, statement);
    EXPECT_TRUE(cursor.Open()) << cursor.Error();
    return cursor.Next() ? cursor.Get(size_t{0}) : "<none>";
  }
  // COALESCE turns a NULL balance into 0, so a customer never charged reads 0.
  double Balance(const std::string& customer) {
    return text::ToDouble(
        Value("SELECT COALESCE(Balance,0) FROM Customer WHERE wcsuid='" + customer + "'"));
  }
  // Only one product and one unit are seeded, so the first row of each table is the ring and SN-1.
  double Stock() { return text::ToDouble(Value("SELECT CurrentInventory FROM Product")); }
  std::string InStock() { return Value("SELECT IsInStock FROM ProductPart"); }
  // Installs a hook that sees every statement before it runs. Returning true lets the statement
  // run. Statements whose text starts with head (rfind at 0 is a prefix test, case-sensitive) are
  // counted, and only the nth fails, with "disk I/O error". For example, with nth 2 the first
  // match runs, the second fails and later ones run again. The hook is mutable so seen persists
  // across calls, and each install starts from zero.
  void FailStatementsStartingWith(const std::string& head, int nth = 1) {
    int seen = 0;
    db.SetStatementHook([head, nth, seen](std::string_view s, std::string& error) mutable {
      if (s.rfind(head, 0) != 0 || ++seen != nth) return true;
      error = "disk I/O error";
      return false;
    });
  }

  TempFolder folder;
  FixedClock clock{{2026, 4, 2, 10, 30, 0, 0}};
  wcsDatabase db;
  std::string message;
  std::string ann, bob, ring;
};

TEST_F(OrderSavePaymentsTest, APaymentLowersTheBalanceOfItsCustomer) {
  OrderPayment payment;
  payment.CustomerID = ann;
  payment.PaymentDate = "20260402";
  // The type is given in lower case, yet the Cash Drawer method is found, so this match does not
  // depend on case.
  payment.PaymentType = "cash";
  payment.PaymentAmount = 12.5;
  ASSERT_EQ(OrderPayment::Save(db, payment, message), 1) << message;
  EXPECT_EQ(payment.PaymentMethodName, "Cash Drawer");
  // A payment lowers the balance: 0 - 12.5 = -12.5.
  EXPECT_NEAR(Balance(ann), -12.5, 1e-9);

  // Moved to another customer with another amount: the first customer gets
  // the stored amount back, the second is lowered by the new one.
  payment.CustomerID = bob;
  // On a resave Ann gets her 12.5 back (reaching 0) and Bob is lowered by the new 20.
  payment.PaymentAmount = 20;
  ASSERT_EQ(OrderPayment::Save(db, payment, message), 1) << message;
  EXPECT_NEAR(Balance(ann), 0, 1e-9);
  EXPECT_NEAR(Balance(bob), -20, 1e-9);

  // A type without a configured method keeps the name it was given.
  OrderPayment check = payment;
  // Clearing the key makes the save insert a second payment for Bob: -20 - 20 = -40.
  check.wcsuid.clear();
  check.PaymentType = "Check";
  check.PaymentMethodName = "Bank check";
  ASSERT_EQ(OrderPayment::Save(db, check, message), 1) << message;
  EXPECT_EQ(check.PaymentMethodName, "Bank check");
  EXPECT_NEAR(Balance(bob), -40, 1e-9);

  // A payment whose row is gone is not written again.
  ASSERT_EQ(db.ExecuteSQL("DELETE FROM OrderPayment WHERE wcsuid='" + check.wcsuid + "'"), 1);
  check.PaymentAmount = 1;
  EXPECT_EQ(OrderPayment::Save(db, check, message), 0);
  EXPECT_EQ(message, "");
  EXPECT_NEAR(Balance(bob), -40, 1e-9);
}

TEST_F(OrderSavePaymentsTest, RefusedOrFailedPaymentsLeaveRowAndBalance) {
  OrderPayment payment;
  payment.CustomerID = ann;
  payment.PaymentDate = "20260402";
  payment.PaymentType = "Cash";
  // 0.004 rounds to 0.00 at the cent, so it is refused as zero.
  payment.PaymentAmount = 0.004;  // nothing, once taken to the cent
  EXPECT_EQ(OrderPayment::Save(db, payment, message), 0);
  EXPECT_EQ(message, "Payment amount cannot be zero");

  // The balance cannot be moved: the payment is not stored either.
  payment.PaymentAmount = 0.02;
  // Fails the first statement starting with lower-case "update Customer", which is the balance
  // move this save issues.
  FailStatementsStartingWith("update Customer");
  EXPECT_EQ(OrderPayment::Save(db, payment, message), 0);
  EXPECT_EQ(message, "disk I/O error");
  // The failed save leaves the caller's object without a key or a method name, so it can be saved
  // again as new.
  EXPECT_EQ(payment.wcsuid, "");
  EXPECT_EQ(payment.PaymentMethodName, "");
  // The hook is cleared before reading, so the checks themselves are not failed.
  db.SetStatementHook({});
  EXPECT_EQ(Value("SELECT count(*) FROM OrderPayment"), "0");
  EXPECT_NEAR(Balance(ann), 0, 1e-9);
}

TEST_F(OrderSavePaymentsTest, ARefundRaisesTheBalanceOfItsCustomer) {
  Refund refund;
  refund.CustomerID = ann;
  refund.RefundDate = "20260402";
  refund.PaymentType = "Cash";
  refund.Note = "Change Amount";
  refund.RefundAmount = 7.25;
  ASSERT_EQ(Refund::Save(db, refund, message), 1) << message;
  EXPECT_NEAR(Balance(ann), 7.25, 1e-9);

  refund.CustomerID = bob;
  refund.RefundAmount = 3;
  ASSERT_EQ(Refund::Save(db, refund, message), 1) << message;
  EXPECT_NEAR(Balance(ann), 0, 1e-9);
  EXPECT_NEAR(Balance(bob), 3, 1e-9);

  // With this amount the refund is refused as zero and Bob keeps the 3 from the earlier save.
  refund.RefundAmount = 0.01;
  EXPECT_EQ(Refund::Save(db, refund, message), 0);
  EXPECT_EQ(message, "Refund amount cannot be zero");
  EXPECT_NEAR(Balance(bob), 3, 1e-9);
}

TEST_F(OrderSavePaymentsTest, AFulfilmentTakesItsQuantityOutOfStock) {
  OrderFullfilment shipped;
  shipped.CustomerID = ann;
  shipped.OrderID = "O1";
  shipped.ProductID = ring;
  shipped.Quantity = 3;
  ASSERT_EQ(OrderFullfilment::Save(db, shipped, message), 1) << message;
  // Stock starts at 10, and shipping 3 leaves 7.
  EXPECT_NEAR(Stock(), 7, 1e-9);

  // Corrected to 1: the stored 3 come back, 1 goes out.
  shipped.Quantity = 1;
  ASSERT_EQ(OrderFullfilment::Save(db, shipped, message), 1) << message;
  // The stored 3 come back and 1 goes out: 10 - 1 = 9.
  EXPECT_NEAR(Stock(), 9, 1e-9);

  // A serialized unit ships through its own row.
  OrderFullfilment unit;
  unit.ProductID = ring;
  unit.SerialNumber = "SN-1";
  unit.Quantity = 1;
  ASSERT_EQ(OrderFullfilment::Save(db, unit, message), 1) << message;
  // The unit ships by having IsInStock flipped to N. The product's count stays at 9.
  EXPECT_EQ(InStock(), "N");
  EXPECT_NEAR(Stock(), 9, 1e-9);

  OrderFullfilment nothing;
  EXPECT_EQ(OrderFullfilment::Save(db, nothing, message), 0);
  EXPECT_EQ(message, "Product ID is not set");

  // A stock move that fails stores nothing.
  FailStatementsStartingWith("UPDATE Product ");
  shipped.Quantity = 2;
  EXPECT_EQ(OrderFullfilment::Save(db, shipped, message), 0);
  db.SetStatementHook({});
  EXPECT_NEAR(Stock(), 9, 1e-9);
  // The stored quantity is still 1 and stock is still 9, so neither the row nor the count moved.
  EXPECT_EQ(Value("SELECT Quantity FROM OrderFullfilment WHERE wcsuid='" + shipped.wcsuid + "'"),
            "1");
}

// ---------------------------------------------------------------- quotes

QuoteHeader NewQuote(const std::string& customer) {
  // Two lines of quantity 2 at 10 and 4, each with one engraving add-on priced 2, and a 10%
  // discount. The note's apostrophe checks that text with a quote survives the save.
  QuoteHeader quote;
  quote.QuoteDate = "20260402";
  quote.CustomerID = customer;
  quote.QuoteNote = "Valid 'til Friday";
  quote.DiscountPercent = 10;
  for (double price : {10.0, 4.0}) {
    QuoteDetail line;
    line.Name = "Item";
    line.QuoteQuantity = 2;
    line.UnitPrice = price;
    QuoteDetailAddOn engraving;
    engraving.Description = "Engraving";
    engraving.Price = 2;
    line.AddOns.push_back(engraving);
    quote.Lines.push_back(line);
  }
  return quote;
}

TEST_F(OrderSavePaymentsTest, AQuoteIsSavedWithItsLinesAndAddOns) {
  // E-LOGGED is the context's first member. Each stored line must carry it as EmployeeID.
  const OrderSaveContext context{"E-LOGGED", false};
  QuoteHeader quote = NewQuote(ann);
  ASSERT_EQ(QuoteHeader::Save(db, quote, message, context), 1) << message;
  // 2×10 + 2×4 = 28, with 10% off giving 2.8 and a total of 25.2. The engraving prices do not
  // enter these totals.
  EXPECT_NEAR(quote.DiscountAmount, 2.8, 1e-9);
  EXPECT_NEAR(quote.QuoteTotal, 25.2, 1e-9);

  QuoteHeader stored;
  ASSERT_EQ(QuoteHeader::LoadByWcsuid(db, stored, quote.wcsuid), 1);
  EXPECT_EQ(stored.QuoteNote, "Valid 'til Friday");
  EXPECT_NEAR(stored.QuoteTotal, 25.2, 1e-9);
  ASSERT_EQ(stored.Lines.size(), 2u);
  for (const QuoteDetail& line : stored.Lines) {
    EXPECT_EQ(line.QuoteID, quote.wcsuid);
    EXPECT_EQ(line.CustomerID, ann);
    EXPECT_EQ(line.EmployeeID, "E-LOGGED");
    ASSERT_EQ(line.AddOns.size(), 1u);
    // A quote add-on stores the quote's key in OrderID and its line's key in OrderDetailID.
    EXPECT_EQ(line.AddOns[0].OrderID, quote.wcsuid);
    EXPECT_EQ(line.AddOns[0].OrderDetailID, line.wcsuid);
  }

  // Saved again: the lines take new keys and nothing is left twice.
  const std::string firstLine = quote.Lines[0].wcsuid;
  // Saved with one line: the old lines and add-ons are replaced, and the kept line gets a new key.
  quote.Lines.pop_back();
  ASSERT_EQ(QuoteHeader::Save(db, quote, message, context), 1) << message;
  EXPECT_NE(quote.Lines[0].wcsuid, firstLine);
  EXPECT_EQ(Value("SELECT count(*) FROM QuoteDetail"), "1");
  EXPECT_EQ(Value("SELECT count(*) FROM QuoteDetailAddOn"), "1");
  EXPECT_EQ(Value("SELECT OrderDetailID FROM QuoteDetailAddOn"), quote.Lines[0].wcsuid);

  // Each case breaks one field of a new quote. The six-digit date "202604" is refused as invalid,
  // and so is an empty customer.
  struct {
    void (*change)(QuoteHeader&);
    const char* message;
  } refused[] = {{[](QuoteHeader& q) { q.QuoteDate = "202604"; }, "Invalid Quote Date"},
                 {[](QuoteHeader& q) { q.CustomerID = ""; }, "CustomerID not set"}};
  for (const auto& c : refused) {
    QuoteHeader q = NewQuote(ann);
    c.change(q);
    EXPECT_EQ(QuoteHeader::Save(db, q, message, context), 0);
    EXPECT_EQ(message, c.message);
  }
  // Only the quote saved at the start remains, because both refused saves wrote nothing.
  EXPECT_EQ(Value("SELECT count(*) FROM QuoteHeader"), "1");
}

TEST_F(OrderSavePaymentsTest, AQuoteIsDeletedWholeOrNotAtAll) {
  const OrderSaveContext context{"E1", false};
  // Each quote has 2 lines with one add-on each, so both together give 2/4/4 rows.
  QuoteHeader doomed = NewQuote(ann);
  QuoteHeader kept = NewQuote(bob);
  ASSERT_EQ(QuoteHeader::Save(db, doomed, message, context), 1) << message;
  ASSERT_EQ(QuoteHeader::Save(db, kept, message, context), 1) << message;
  auto rows = [&] {
    return Value("SELECT count(*) FROM QuoteHeader") + "/" +
           Value("SELECT count(*) FROM QuoteDetail") + "/" +
           Value("SELECT count(*) FROM QuoteDetailAddOn");
  };
  // Any of the three deletions failing keeps the whole quote.
  for (const char* table : {"QuoteHeader", "QuoteDetail ", "QuoteDetailAddOn"}) {
    SCOPED_TRACE(table);
    FailStatementsStartingWith(std::string("DELETE FROM ") + table);
    EXPECT_EQ(QuoteHeader::Delete(db, doomed.wcsuid), 0);
    db.SetStatementHook({});
    EXPECT_EQ(rows(), "2/4/4");
  }
  // With no failure the doomed quote goes whole: 1/2/2 remain, all of them the kept quote's.
  EXPECT_EQ(QuoteHeader::Delete(db, doomed.wcsuid), 1);
  EXPECT_EQ(rows(), "1/2/2");
  QuoteHeader q;
  EXPECT_EQ(QuoteHeader::LoadByWcsuid(db, q, doomed.wcsuid), 0);
  ASSERT_EQ(QuoteHeader::LoadByWcsuid(db, q, kept.wcsuid), 1);
  EXPECT_EQ(q.Lines.size(), 2u);
  // An empty key deletes nothing and returns 0.
  EXPECT_EQ(QuoteHeader::Delete(db, ""), 0);
}

}  // namespace
