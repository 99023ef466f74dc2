// An order save killed in the middle: the save runs in a child process that
// is killed (SIGKILL) before one of its statements, or at some moment of a
// run of saves, with the database in write-ahead-log mode as the program
// runs it. Reopened, the database passes its integrity check and holds
// either the whole order or nothing of it.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "db/ReadOnlyCursor.h"
#include "db/wcsDatabase.h"
#include "model/CatalogueTables.h"
#include "model/OrderTables.h"
#include "model/PeopleTables.h"
#include "support/KillMidWrite.h"
#include "support/TestSupport.h"

namespace {

class OrderCrashTest : public ::testing::Test {
 protected:
  void SetUp() override {
    wcsDatabase db;
    ASSERT_EQ(db.Open(path, "", "", 0, "", "", 0), 1);
    db.BeginTransaction();
    record::Declare<Customer>(db);
    record::Declare<Product>(db);
    record::Declare<PaymentMethod>(db);
    record::Declare<OrderHeader>(db);
    record::Declare<OrderDetail>(db);
    record::Declare<OrderDetailAddOn>(db);
    record::Declare<OrderPayment>(db);
    record::Declare<Refund>(db);
    std::string message;
    Customer c;
    c.Name = "Ann Lee";
    ASSERT_EQ(Customer::Save(db, c, message), 1) << message;
    customer = c.wcsuid;
    for (int i = 0; i < 3; ++i) {
      Product p;
      p.Sku = "SKU-" + std::to_string(i);
      p.Name = p.Sku;
      p.CategoryID = "CAT";
      p.InitialInventory = 100;
      ASSERT_EQ(record::Save(db, p, message), 1) << message;
      products.push_back(p.wcsuid);
    }
    PaymentMethod cash;
    cash.PaymentType = "Cash";
    cash.Name = "Cash";
    ASSERT_EQ(record::Save(db, cash, message), 1) << message;
    ASSERT_EQ(db.CommitTransaction(), 1);
  }

  // Twenty lines at 10 with 5 % tax, quantities 1, 2, 3 in turn (409.50),
  // and two payments (300).
  OrderHeader Order() const {
    OrderHeader order;
    order.OrderDate = "20260402";
    order.CustomerID = customer;
    for (int i = 0; i < 20; ++i) {
      OrderDetail line;
      line.ItemType = "SALE";
      line.ProductID = products[i % 3];
      line.OrderQuantity = 1 + i % 3;
      line.UnitPrice = 10;
      line.Tax1Rate = 5;
      if (i % 5 == 0) {
        line.AddOns.resize(1);
        line.AddOns[0].Description = "Gift wrap";
      }
      order.Lines.push_back(line);
    }
    order.Payments.resize(2);
    order.Payments[0].PaymentType = "Cash";
    order.Payments[0].PaymentAmount = 200;
    order.Payments[1].PaymentType = "Cash";
    order.Payments[1].PaymentAmount = 100;
    return order;
  }

  // What a fresh connection finds: the integrity check's answer, then the
  // order's rows and the effects, as one line of text.
  std::string Inspect() {
    // The file's header says which journal it ran with when the writer was
    // killed (bytes 18 and 19 are 2 in write-ahead-log mode).
    const std::string header = ReadFile(path).substr(0, 20);
    const std::string journal = header.size() == 20 && header[18] == 2 ? "wal " : "rollback ";
    wcsDatabase db;
    EXPECT_EQ(db.Open(path, "", "", 0, "", "", 0), 1);
    auto value = [&](const std::string& statement) {
      ReadOnlyCursor cursor(db, statement);
      EXPECT_TRUE(cursor.Open()) << cursor.Error();
      return cursor.Next() ? cursor.Get(size_t{0}) : std::string("<none>");
    };
    return journal + value("PRAGMA integrity_check") + " orders " +
           value("SELECT count(*) FROM OrderHeader") + " lines " +
           value("SELECT count(*) FROM OrderDetail") + " add-ons " +
           value("SELECT count(*) FROM OrderDetailAddOn") + " payments " +
           value("SELECT count(*) FROM OrderPayment") + " stock " +
           value(
               "SELECT group_concat(CurrentInventory, ',') FROM (SELECT CurrentInventory FROM "
               "Product ORDER BY NativeID)") +
           " balance " + value("SELECT COALESCE(Balance,0) FROM Customer");
  }

  static constexpr const char* kNothing =
      "wal ok orders 0 lines 0 add-ons 0 payments 0 stock 100,100,100 balance 0";
  static constexpr const char* kWhole =
      "wal ok orders 1 lines 20 add-ons 4 payments 2 stock 93,86,82 balance 109.5";

  TempFolder folder;
  const std::string path = folder.File("shop.db");
  FixedClock clock{{2026, 4, 2, 10, 30, 0, 0}};
  const OrderSaveContext context{"E1", false};
  std::string customer;
  std::vector<std::string> products;
};

TEST_F(OrderCrashTest, KilledBeforeAnyStatementTheOrderIsWholeOrAbsent) {
  const OrderHeader order = Order();
  const int statements = testsupport::ExpectWholeOrNothingWhenKilled(
      path,
      [&](wcsDatabase& db) {
        OrderHeader o = order;
        std::string message;
        return OrderHeader::Save(db, o, true, message, context) == 1;
      },
      [this] { return Inspect(); }, kNothing, kWhole);
  EXPECT_GT(statements, 40);
}

TEST_F(OrderCrashTest, KilledAtAnyMomentOfRepeatedSavesTheOrderStaysWhole) {
  const OrderHeader order = Order();
  ASSERT_EQ(testsupport::RunInChild(path,
                                    [&](wcsDatabase& db) {
                                      OrderHeader o = order;
                                      std::string message;
                                      return OrderHeader::Save(db, o, true, message, context) == 1;
                                    }),
            0);
  ASSERT_EQ(Inspect(), kWhole);
  // A child saves the stored order again and again and reports each save
  // through a pipe; once it has saved, the parent kills it after a delay
  // that differs from round to round, which lands inside statements and
  // commits alike. Each save moves nothing, so the order stays whole.
  constexpr int kRounds = 14;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int saves[2];
    ASSERT_EQ(pipe(saves), 0);
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
      close(saves[0]);
      wcsDatabase db;
      if (!db.Open(path, "", "", 0, "", "", 0)) _exit(3);
      OrderHeader stored;
      std::string message;
      if (!OrderHeader::LoadByNativeID(db, stored, "1") ||
          !OrderHeader::LoadByWcsuid(db, stored, stored.wcsuid)) {
        _exit(4);
      }
      for (;;) {
        if (!OrderHeader::Save(db, stored, true, message, context)) _exit(5);
        if (write(saves[1], "s", 1) != 1) _exit(6);
      }
    }
    close(saves[1]);
    char byte = 0;
    const bool saved = read(saves[0], &byte, 1) == 1;
    usleep(static_cast<useconds_t>(round * 700));
    kill(pid, SIGKILL);
    close(saves[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(saved) << "the child saved nothing";
    ASSERT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself: " << WEXITSTATUS(status);
    ASSERT_EQ(Inspect(), kWhole);
  }
  // Every save gives the lines new row numbers: each child saved at least once.
  wcsDatabase db;
  ASSERT_EQ(db.Open(path, "", "", 0, "", "", 0), 1);
  ReadOnlyCursor cursor(db, "SELECT min(NativeID) FROM OrderDetail");
  ASSERT_TRUE(cursor.Open() && cursor.Next());
  EXPECT_GT(std::stoi(cursor.Get(size_t{0})), 20 * kRounds);
}

}  // namespace
