// Saves that must not wipe or undo what they did not load: lookups that load
// the whole order, stale copies of products and customers, fractional
// quantities, unknown serial numbers, empty and voided orders, gift
// certificates spent twice, and two tills saving at once.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "support/ShopFixture.h"

namespace {

// Uses the shop fixture unchanged; gtest builds a new fixture for each test, and the checks below
// show the ring starts each one with 10 in stock.
class SaveGuardsTest : public ShopFixture {};

TEST_F(SaveGuardsTest, LookingAnOrderUpByNumberLoadsItWhole) {
  // Sells 3 rings in all (quantities 1 and 2), which is why stock later reads 7 from 10; the
  // engraving add-on on the first line lets the reload prove that nested add-ons come back too.
  OrderHeader order = Order(ann, {Line(ring, 1, 10), Line(ring, 2, 5)}, {Payment("Cash", 5)});
  OrderDetailAddOn engraving;
  engraving.Description = "Engraving";
  engraving.Price = 2;
  order.Lines[0].AddOns.push_back(engraving);
  order.Lines[0].AddOnsPricePerUnit = 2;
  ASSERT_EQ(Save(order), 1) << message;

  OrderHeader byNumber;
  // A lookup by number returns 1 and fills in the lines, their add-ons and the payments; an
  // unknown number or an empty one returns 0.
  ASSERT_EQ(OrderHeader::LoadByNativeID(db, byNumber, order.NativeID), 1);
  ASSERT_EQ(byNumber.Lines.size(), 2u);
  ASSERT_EQ(byNumber.Lines[0].AddOns.size(), 1u);
  EXPECT_EQ(byNumber.Lines[0].AddOns[0].Description, "Engraving");
  ASSERT_EQ(byNumber.Payments.size(), 1u);
  EXPECT_EQ(OrderHeader::LoadByNativeID(db, byNumber, "999"), 0);
  EXPECT_EQ(OrderHeader::LoadByNativeID(db, byNumber, ""), 0);

  // Resaving a whole copy changes only the note: the count of 2 lines and the stock of 7 show that
  // the lines are neither duplicated nor sold a second time.
  ASSERT_EQ(OrderHeader::LoadByNativeID(db, byNumber, order.NativeID), 1);
  byNumber.OrderNote = "Gift";
  ASSERT_EQ(Save(byNumber), 1) << message;
  EXPECT_EQ(Value("SELECT COUNT(*) FROM OrderDetail"), "2");
  EXPECT_EQ(Stock(ring), 7);

  // A header read without its lines cannot be saved over them.
  OrderHeader headerOnly;
  // The plain record loader reads only the header row, so Save must return 0 rather than treat the
  // empty line list as lines removed; the line count and the stock stay where they were.
  ASSERT_EQ(record::LoadByWcsuid(db, headerOnly, order.wcsuid), 1);
  EXPECT_EQ(Save(headerOnly), 0);
  EXPECT_EQ(message, "The order's lines were not loaded; open the order again before saving it");
  EXPECT_EQ(Value("SELECT COUNT(*) FROM OrderDetail"), "2");
  EXPECT_EQ(Stock(ring), 7);
}

TEST_F(SaveGuardsTest, AStaleCopyKeepsTheStockAndBalanceASaleLeft) {
  Product product;
  Customer customer;
  ASSERT_EQ(record::LoadByWcsuid(db, product, ring), 1);
  ASSERT_EQ(record::LoadByWcsuid(db, customer, ann), 1);
  EXPECT_EQ(product.CurrentInventory, 10);

  // This sale happens after both copies were read, so they still hold stock 10 and the old
  // balance; 3 at 20 with no payment leaves stock 7 and a balance of 60.
  OrderHeader sale = Order(ann, {Line(ring, 3, 20)});
  ASSERT_EQ(Save(sale), 1) << message;

  product.Name = "Gold ring";
  product.CurrentInventory = 55;
  customer.Note = "Prefers gold";
  customer.Balance = -1000;
  // Saving the stale copies writes the edited name and note, but not CurrentInventory or Balance:
  // those columns keep what the sale left (7 and 60), not 55 and -1000.
  ASSERT_EQ(record::Save(db, product, message), 1) << message;
  ASSERT_EQ(Customer::Save(db, customer, message), 1) << message;
  EXPECT_EQ(Stock(ring), 7);
  EXPECT_EQ(Balance(ann), 60);
  EXPECT_EQ(Value("SELECT Name FROM Product WHERE wcsuid='" + ring + "'"), "Gold ring");
  EXPECT_EQ(Value("SELECT Note FROM Customer WHERE wcsuid='" + ann + "'"), "Prefers gold");

  // A new product opens with its initial stock, whatever the copy says.
  Product fresh;
  fresh.Sku = "PEARL";
  fresh.Name = "Pearl";
  fresh.CategoryID = "CAT";
  fresh.InitialInventory = 4;
  fresh.CurrentInventory = 99;
  // On insert the stock comes from InitialInventory (4), and the CurrentInventory of 99 is
  // ignored.
  ASSERT_EQ(record::Save(db, fresh, message), 1) << message;
  EXPECT_EQ(Stock(fresh.wcsuid), 4);
}

TEST_F(SaveGuardsTest, StockMovesOnlyByWholeQuantities) {
  // Snapshot of the whole database, so the end of the loop can prove that no refused save left a
  // trace.
  const std::string before = testsupport::Dump(db);
  // Each case pairs a label for the failure output with a save of some stock-moving record whose
  // quantity has a fraction; the negative adjustment shows the rule is about the fraction, not the
  // sign.
  struct Case {
    const char* what;
    std::function<int()> save;
  } cases[] = {
      {"a sale line",
       [&] {
         OrderHeader o = Order(ann, {Line(ring, 1.5, 10)});
         return Save(o);
       }},
      {"a return line",
       [&] {
         OrderHeader o = Order(ann, {Line(ring, 0.5, 10, 0, "RETURN")});
         return Save(o);
       }},
      {"a stand-alone return",
       [&] {
         Returns r;
         r.ProductID = ring;
         r.CustomerID = ann;
         r.Quantity = 2.25;
         return Returns::Save(db, r, message);
       }},
      {"a receipt",
       [&] {
         ProductInventory r;
         r.ProductID = ring;
         r.Quantity = 0.3;
         return ProductInventory::Save(db, r, message);
       }},
      {"an adjustment",
       [&] {
         InventoryAdjustment a;
         a.ProductID = ring;
         a.AdjustmentQuantity = -1.5;
         return InventoryAdjustment::Save(db, a, message);
       }},
      {"a fulfilment",
       [&] {
         OrderFullfilment f;
         f.ProductID = ring;
         f.Quantity = 0.5;
         return OrderFullfilment::Save(db, f, message);
       }},
  };
  for (const Case& c : cases) {
    // Cleared before each case, so text left by the previous case cannot satisfy the check.
    message.clear();
    EXPECT_EQ(c.save(), 0) << c.what;
    EXPECT_EQ(message, "Quantity must be a whole number") << c.what;
  }
  EXPECT_EQ(testsupport::Dump(db), before);
  // A line without a product (a gift certificate, a note) is not stock.
  OrderHeader service = Order(ann, {Line("", 1.5, 10)});
  // This save comes after the dump comparison because it is expected to write a row.
  EXPECT_EQ(Save(service), 1) << message;
}

TEST_F(SaveGuardsTest, ASerialNumberThatNamesNoUnitIsRefused) {
  OrderHeader order = Order(ann, {Line(watch, 1, 80)});
  order.Lines[0].SerialNumber = "SN-9";
  // SN-9 names no unit of the watch, so the whole order is refused and no header row is written.
  EXPECT_EQ(Save(order), 0);
  EXPECT_EQ(message, "Serial Number SN-9 is not a unit of this product");
  EXPECT_EQ(Value("SELECT COUNT(*) FROM OrderHeader"), "0");
  // The unit must belong to the product named; the refusal leaves SN-1 marked in stock.
  EXPECT_EQ(Product::AdjustStock(db, ring, "SN-1", -1, message), 0);  // SN-1 is a watch
  EXPECT_EQ(message, "Serial Number SN-1 is not a unit of this product");
  EXPECT_EQ(InStock("SN-1"), "Y");
}

TEST_F(SaveGuardsTest, AnOrderWithoutLinesIsRefused) {
  OrderHeader empty = Order(ann, {});
  // A new empty cart and an emptied saved order are refused with the same message.
  EXPECT_EQ(Save(empty), 0);
  EXPECT_EQ(message, "Cart must contain at least one item");
  EXPECT_EQ(Value("SELECT COUNT(*) FROM OrderHeader"), "0");

  OrderHeader order = Order(ann, {Line(ring, 2, 10)}, {Payment("Cash", 20)});
  ASSERT_EQ(Save(order), 1) << message;
  order.Lines.clear();
  // Clearing the lines of a saved order must not delete its one stored line or return its 2 units:
  // stock stays at 8 out of 10.
  EXPECT_EQ(Save(order), 0);
  EXPECT_EQ(message, "Cart must contain at least one item");
  EXPECT_EQ(Stock(ring), 8);
  EXPECT_EQ(Value("SELECT COUNT(*) FROM OrderDetail"), "1");
}

TEST_F(SaveGuardsTest, AVoidedOrderIsFinal) {
  OrderHeader order = Order(ann, {Line(ring, 2, 10)});
  ASSERT_EQ(Save(order), 1) << message;
  // Copied before the void, so it still holds the earlier status, as a copy held by another screen
  // would.
  OrderHeader staleCopy = order;
  ASSERT_EQ(OrderHeader::SetStatus(db, order.wcsuid, "Voided"), 1);
  // Taken after the void; every refusal below must leave the database identical to this.
  const std::string before = testsupport::Dump(db);

  OrderHeader reloaded;
  ASSERT_EQ(OrderHeader::LoadByWcsuid(db, reloaded, order.wcsuid), 1);
  // Every status is refused, Voided included: once an order is stored as voided, Save can neither
  // rewrite it nor move it back to an open status.
  for (const char* status : {"Voided", "New", "Settled"}) {
    reloaded.OrderStatus = status;
    EXPECT_EQ(Save(reloaded), 0) << status;
    EXPECT_EQ(message, "This order has been voided and cannot be changed") << status;
  }
  // A copy that another screen loaded before the void is refused too.
  staleCopy.Lines[0].OrderQuantity = 5;
  EXPECT_EQ(Save(staleCopy), 0);
  EXPECT_EQ(message, "This order has been voided and cannot be changed");
  // SetStatus also refuses to move a voided order on, returning 0.
  EXPECT_EQ(OrderHeader::SetStatus(db, order.wcsuid, "Settled"), 0);
  EXPECT_EQ(testsupport::Dump(db), before);
}

TEST_F(SaveGuardsTest, AGiftCertificateIsNeverSpentBelowZero) {
  OrderPayment first = Payment("GiftCard", 20, "GC-25");
  first.CustomerID = ann;
  // After this spend of 20, GC-25 has 5.00 left, as the first refusal below reports.
  ASSERT_EQ(OrderPayment::Save(db, first, message), 1) << message;

  // Cases run in order against one certificate: 5.02 is refused against 5.00, the exact 5.00 is
  // accepted, and then 0.02 finds 0.00. An empty refusal means the save must succeed and leave the
  // message empty.
  struct Case {
    double amount;
    const char* reference;
    const char* refusal;  // empty: accepted
  } cases[] = {
      {5.02, "GC-25",
       "The gift certificate you have entered has a remaining balance of 5.00, which is "
       "insufficient for the payment amount you have specified."},
      {1, "GC-99", "The gift certificate number you have entered is invalid"},
      {1, "", "Please enter the gift certificate number"},
      {5.00, "GC-25", ""},
      {0.02, "GC-25",
       "The gift certificate you have entered has a remaining balance of 0.00, which is "
       "insufficient for the payment amount you have specified."},
  };
  for (const Case& c : cases) {
    OrderPayment p = Payment("GiftCard", c.amount, c.reference);
    p.CustomerID = ann;
    message.clear();
    // c.refusal[0] is nonzero only for a nonempty refusal, which expects 0.
    EXPECT_EQ(OrderPayment::Save(db, p, message), c.refusal[0] ? 0 : 1) << c.amount;
    EXPECT_EQ(message, c.refusal) << c.amount;
  }

  // Changing a stored payment counts the certificate without that payment.
  first.PaymentAmount = 19;
  // The stored payment of 20 is checked against the balance without its own 20, so 0 + 20 covers
  // 19; the certificate then has 1.00 left.
  EXPECT_EQ(OrderPayment::Save(db, first, message), 1) << message;

  // Through the order save: the excess refuses the whole order.
  OrderHeader order = Order(bob, {Line(ring, 1, 10)}, {Payment("GiftCard", 2, "GC-25")});
  // A payment of 2 against 1.00 refuses the whole order, so no header is written.
  EXPECT_EQ(Save(order), 0);
  EXPECT_EQ(message,
            "The gift certificate you have entered has a remaining balance of 1.00, which is "
            "insufficient for the payment amount you have specified.");
  EXPECT_EQ(Value("SELECT COUNT(*) FROM OrderHeader"), "0");
}

// Two tills, each with its own connection to the shop's file.
class TwoTillsTest : public ShopFixture {
 protected:
  void SetUp() override {
    ShopFixture::SetUp();
    // Opens a second connection to the same database file, so two threads can save through
    // separate connections.
    ASSERT_EQ(other.Open(folder.File("shop.db"), "", "", 0, "", "", 0), 1);
    // Its keys come from its own counter: start it far from this one's.
    ASSERT_EQ(other.BeginTransaction(), 1);
    // The 500 inserts are rolled back, so no Refund row stays; the test relies on the second
    // connection's counter staying advanced, which keeps the two tills' keys from meeting.
    for (int i = 0; i < 500; ++i) {
      std::string key, id;
      ASSERT_EQ(other.InsertRecord("Refund", {{"Note", "counter"}}, key, id), 1);
    }
    ASSERT_EQ(other.RollbackTransaction(), 1);
  }
  // The second till's connection; the fixture's db is the first.
  wcsDatabase other;
};

TEST_F(TwoTillsTest, TwoTillsSpendingOneCertificateCannotBothSucceed) {
  std::atomic<int> accepted{0};
  std::vector<std::string> messages(2);
  // Both threads spend 20 on a certificate with 25 left, so only one can fit. The two messages are
  // joined because the winner's stays empty and the loser's reports the 5.00 the winner left.
  auto spend = [&](wcsDatabase* till, int i) {
    OrderPayment p = Payment("GiftCard", 20, "GC-25");
    p.CustomerID = ann;
    if (OrderPayment::Save(*till, p, messages[i])) ++accepted;
  };
  std::thread a(spend, &db, 0);
  std::thread b(spend, &other, 1);
  a.join();
  b.join();
  EXPECT_EQ(accepted.load(), 1);
  EXPECT_EQ(Value("SELECT COUNT(*) FROM OrderPayment"), "1");
  EXPECT_EQ(messages[0] + messages[1],
            "The gift certificate you have entered has a remaining balance of 5.00, which is "
            "insufficient for the payment amount you have specified.");
}

TEST_F(TwoTillsTest, TwoTillsSavingAtOnceBothSucceed) {
  constexpr int kOrders = 25;
  std::atomic<int> failures{0};
  std::vector<std::string> messages(2);
  auto ring_up = [&](wcsDatabase* till, int i) {
    for (int n = 0; n < kOrders; ++n) {
      // Each till rings up 25 orders of one ring, each paid in full in cash; none may fail because
      // the two connections contend.
      OrderHeader order = Order(i == 0 ? ann : bob, {Line(ring, 1, 10)}, {Payment("Cash", 10)});
      if (!OrderHeader::Save(*till, order, true, messages[i], context)) ++failures;
    }
  };
  // Raises stock to 100, so the 50 sales cannot run it out.
  ASSERT_EQ(db.ExecuteSQL("UPDATE Product SET CurrentInventory=100"), 1);
  std::thread a(ring_up, &db, 0);
  std::thread b(ring_up, &other, 1);
  a.join();
  b.join();
  EXPECT_EQ(failures.load(), 0) << messages[0] << messages[1];
  EXPECT_EQ(Value("SELECT COUNT(*) FROM OrderHeader"), std::to_string(2 * kOrders));
  // 100 − 2×25 = 50 shows that no sale was lost or counted twice; balances of 0 show that each
  // payment matched its line.
  EXPECT_EQ(Stock(ring), 100 - 2 * kOrders);
  EXPECT_EQ(Balance(ann), 0);
  EXPECT_EQ(Balance(bob), 0);
}

}  // namespace
