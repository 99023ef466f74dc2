/*
 * Checks the purchase-order model on a fresh database: receiving quantities onto one order line,
 * and deleting an order together with its lines as one all-or-nothing step. SetUp opens the
 * database, declares the header and detail tables, and saves two orders with three lines, so each
 * test starts from two headers and three details. FailStatements installs a statement hook that
 * fails every statement beginning with a given prefix with a fixed disk error. Tests clear the
 * hook with an empty one once a failure is checked, and TearDown clears it again.
 */
#include <gtest/gtest.h>

#include <string>

#include "db/ReadOnlyCursor.h"
#include "db/wcsDatabase.h"
#include "model/CatalogueTables.h"
#include "support/TestSupport.h"

namespace {

class CataloguePurchasingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(db.Open(folder.File("t.db"), "", "", 0, "", "", 0), 1);
    record::Declare<PurchaseOrderHeader>(db);
    record::Declare<PurchaseOrderDetail>(db);
    // Order s1 gets a shirts line of 10 and a socks line of 4. Order s2 gets its own shirts line
    // of 6 for the same product, so a receipt matched by product alone would land on two lines.
    order = NewOrder("s1");
    other = NewOrder("s2");
    shirts = NewLine(order.wcsuid, "P-SHIRT", 10);
    socks = NewLine(order.wcsuid, "P-SOCK", 4);
    otherShirts = NewLine(other.wcsuid, "P-SHIRT", 6);
  }
  // Resets the hook even when a failed ASSERT ends a test before the test's own reset runs.
  void TearDown() override { db.SetStatementHook({}); }

  PurchaseOrderHeader NewOrder(const std::string& supplier) {
    PurchaseOrderHeader h;
    h.OrderDate = "20240115";
    h.SupplierID = supplier;
    // The apostrophe in the note is read back after the delete test, showing that quoted text
    // survives storage.
    h.OrderNote = "Call before 'delivery'";
    std::string message;
    // EXPECT rather than ASSERT, because gtest's fatal assertions only work in functions returning
    // void; a failed save is reported and the record is still returned.
    EXPECT_EQ(record::Save(db, h, message), 1) << message;
    return h;
  }
  PurchaseOrderDetail NewLine(const std::string& orderId, const std::string& product,
                              double quantity) {
    PurchaseOrderDetail d;
    d.OrderID = orderId;
    d.ProductID = product;
    d.OrderQuantity = quantity;
    std::string message;
    EXPECT_EQ(record::Save(db, d, message), 1) << message;
    return d;
  }
  // Reloads the line by its key, so the value comes from the database and not from the copy saved
  // in SetUp.
  double Received(const std::string& lineId) {
    PurchaseOrderDetail d;
    EXPECT_EQ(record::LoadByWcsuid(db, d, lineId), 1);
    return d.ReceivedQuantity;
  }
  std::string Scalar(const std::string& statement) {
    ReadOnlyCursor cursor(db, statement);
    if (!cursor.Open() || !cursor.Next()) return "<none>";
    return cursor.Get(size_t{0});
  }
  void FailStatements(const std::string& prefix) {
    db.SetStatementHook([prefix](std::string_view statement, std::string& error) {
      // A statement whose first prefix.size() characters differ passes through. substr clamps at
      // the end, so a statement shorter than the prefix never matches.
      if (statement.substr(0, prefix.size()) != prefix) return true;
      error = "disk I/O error";
      return false;
    });
  }

  TempFolder folder;
  wcsDatabase db;
  PurchaseOrderHeader order, other;
  PurchaseOrderDetail shirts, socks, otherShirts;
};

TEST_F(CataloguePurchasingTest, ReceivingRaisesTheLineOfThatOrderAndProduct) {
  std::string message;
  // Two receipts of 5 add up to 0 + 5 + 5 = 10 on the first order's shirts line. Its socks line
  // and the second order's shirts line stay at 0.
  EXPECT_EQ(PurchaseOrderDetail::Receive(db, order.wcsuid, "P-SHIRT", 5, message), 1) << message;
  EXPECT_EQ(PurchaseOrderDetail::Receive(db, order.wcsuid, "P-SHIRT", 5, message), 1) << message;
  EXPECT_DOUBLE_EQ(Received(shirts.wcsuid), 10);
  EXPECT_DOUBLE_EQ(Received(socks.wcsuid), 0);
  EXPECT_DOUBLE_EQ(Received(otherShirts.wcsuid), 0);
  // A correction lowers it again.
  EXPECT_EQ(PurchaseOrderDetail::Receive(db, order.wcsuid, "P-SHIRT", -2, message), 1) << message;
  EXPECT_DOUBLE_EQ(Received(shirts.wcsuid), 8);

  // Nothing to receive, and nothing to receive against.
  int statements = 0;
  // This hook lets every statement run and only counts them, to prove that a zero quantity returns
  // 1 without touching the database.
  db.SetStatementHook([&](std::string_view, std::string&) {
    ++statements;
    return true;
  });
  EXPECT_EQ(PurchaseOrderDetail::Receive(db, order.wcsuid, "P-SHIRT", 0, message), 1);
  EXPECT_EQ(statements, 0);
  db.SetStatementHook({});
  message.clear();
  // A product with no line on the order returns 0 with an empty message, so callers can tell
  // nothing matched from a database error by the message.
  EXPECT_EQ(PurchaseOrderDetail::Receive(db, order.wcsuid, "P-HAT", 3, message), 0);
  EXPECT_EQ(message, "");

  // Only the line update fails. The socks line reloads at 0, and the retry of 4 afterwards
  // succeeds.
  FailStatements("UPDATE PurchaseOrderDetail");
  EXPECT_EQ(PurchaseOrderDetail::Receive(db, order.wcsuid, "P-SOCK", 4, message), 0);
  EXPECT_EQ(message, "disk I/O error");
  db.SetStatementHook({});
  EXPECT_DOUBLE_EQ(Received(socks.wcsuid), 0);
  // The failed attempt left no transaction open.
  EXPECT_EQ(PurchaseOrderDetail::Receive(db, order.wcsuid, "P-SOCK", 4, message), 1) << message;
  EXPECT_DOUBLE_EQ(Received(socks.wcsuid), 4);
}

TEST_F(CataloguePurchasingTest, DeletingAnOrderTakesItsLinesOrNothing) {
  struct Failure {
    const char* statement;
  };
  // Each failure point is tried in turn: the header delete, the detail delete and the commit.
  // After any of them, both tables must still hold 2 headers and 3 lines.
  const Failure failures[] = {
      {"DELETE FROM PurchaseOrderHeader"}, {"DELETE FROM PurchaseOrderDetail"}, {"COMMIT"}};
  for (const Failure& f : failures) {
    SCOPED_TRACE(f.statement);
    FailStatements(f.statement);
    std::string message;
    EXPECT_EQ(PurchaseOrderHeader::Delete(db, order.wcsuid, message), 0);
    EXPECT_EQ(message, "disk I/O error");
    db.SetStatementHook({});
    EXPECT_EQ(Scalar("SELECT count(*) FROM PurchaseOrderHeader"), "2");
    EXPECT_EQ(Scalar("SELECT count(*) FROM PurchaseOrderDetail"), "3");
  }

  std::string message;
  // A blank key is refused with 0 before anything is deleted.
  EXPECT_EQ(PurchaseOrderHeader::Delete(db, "", message), 0);
  EXPECT_EQ(PurchaseOrderHeader::Delete(db, order.wcsuid, message), 1) << message;
  PurchaseOrderHeader gone;
  EXPECT_EQ(record::LoadByWcsuid(db, gone, order.wcsuid), 0);
  EXPECT_EQ(Scalar("SELECT count(*) FROM PurchaseOrderHeader"), "1");
  // group_concat over the one surviving line yields just its key, so only the deleted order's two
  // lines went.
  EXPECT_EQ(Scalar("SELECT group_concat(wcsuid) FROM PurchaseOrderDetail"), otherShirts.wcsuid);
  EXPECT_EQ(Scalar("SELECT OrderNote FROM PurchaseOrderHeader"), "Call before 'delivery'");
}

}  // namespace
