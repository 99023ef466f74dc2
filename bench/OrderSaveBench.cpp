// The order save against a bare baseline: a new order of 20 lines (4 of them
// with an add-on) and 2 payments is saved, then saved again unchanged, on an
// SQLite file with the engine's default durability. The baseline writes the
// same rows with prepared statements in one transaction: for the new order
// it inserts the header, the lines, the add-ons and the payments; for the
// second save it updates the header, deletes the lines, add-ons and payments
// and inserts them again. Stock and balance updates, product and payment
// method reads are the order save's own work and have no part in the
// baseline.
//
//   build/bench/bench_order_save [runs]
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "db/wcsDatabase.h"
#include "model/CatalogueTables.h"
#include "model/OrderTables.h"
#include "model/PeopleTables.h"
#include "model/UpgradeSchema.h"

namespace {

using namespace bench;

// A prepared INSERT of every column of a table: the system columns, then the
// declared ones in order.
template <class T>
class Inserter {
 public:
  explicit Inserter(sqlite3* db) {
    const TableDescriptor<T>& d = T::Descriptor();
    std::string columns =
        "wcsuid,lastupdatedate,lastupdatetime,updatedatetime,locationid,"
        "isactive,createddate";
    std::string marks = "?,?,?,?,?,?,?";
    for (const ColumnSchema& c : d.columns) {
      columns += "," + c.name;
      marks += ",?";
    }
    const std::string text = "INSERT INTO " + d.table + "(" + columns + ") VALUES(" + marks + ")";
    Check(sqlite3_prepare_v2(db, text.c_str(), -1, &stmt_, nullptr) == SQLITE_OK, "prepare",
          sqlite3_errmsg(db));
  }
  ~Inserter() { sqlite3_finalize(stmt_); }
  void Insert(const T& r, const std::string& key) {
    const TableDescriptor<T>& d = T::Descriptor();
    int i = 1;
    for (const char* system :
         {"20260402", "103000000", "20260402103000000", "1", "Y", "20260402"}) {
      if (i == 1) sqlite3_bind_text(stmt_, i++, key.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(stmt_, i++, system, -1, SQLITE_STATIC);
    }
    for (size_t c = 0; c < d.columns.size(); ++c) {
      const std::string value = record::ValueText(r, d.bindings[c]);
      sqlite3_bind_text(stmt_, i++, value.c_str(), -1, SQLITE_TRANSIENT);
    }
    Check(sqlite3_step(stmt_) == SQLITE_DONE, "baseline insert");
    sqlite3_reset(stmt_);
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

class Statement {
 public:
  Statement(sqlite3* db, const std::string& text) {
    Check(sqlite3_prepare_v2(db, text.c_str(), -1, &stmt_, nullptr) == SQLITE_OK, "prepare",
          sqlite3_errmsg(db));
  }
  ~Statement() { sqlite3_finalize(stmt_); }
  void Run(const std::string& key) {
    sqlite3_bind_text(stmt_, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    Check(sqlite3_step(stmt_) == SQLITE_DONE, "baseline statement");
    sqlite3_reset(stmt_);
  }

 private:
  sqlite3_stmt* stmt_ = nullptr;
};

// The baseline's writes of one order, with keys of its own.
struct Baseline {
  explicit Baseline(sqlite3* connection)
      : db(connection),
        header(connection),
        line(connection),
        addOn(connection),
        payment(connection),
        touchHeader(connection, "UPDATE OrderHeader SET OrderTotal=OrderTotal WHERE wcsuid=?"),
        dropLines(connection, "DELETE FROM OrderDetail WHERE OrderID=?"),
        dropAddOns(connection, "DELETE FROM OrderDetailAddOn WHERE OrderID=?"),
        dropPayments(connection, "DELETE FROM OrderPayment WHERE OrderID=?") {}

  void Rows(const OrderHeader& order, const std::string& key) {
    for (OrderDetail l : order.Lines) {
      const std::string lineKey = NextKey();
      l.OrderID = key;
      line.Insert(l, lineKey);
      for (OrderDetailAddOn a : l.AddOns) {
        a.OrderID = key;
        a.OrderDetailID = lineKey;
        addOn.Insert(a, NextKey());
      }
    }
    for (OrderPayment p : order.Payments) {
      p.OrderID = key;
      payment.Insert(p, NextKey());
    }
  }
  std::string SaveNew(const OrderHeader& order) {
    const std::string key = NextKey();
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    header.Insert(order, key);
    Rows(order, key);
    Check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK, "commit");
    return key;
  }
  void SaveAgain(const OrderHeader& order, const std::string& key) {
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    touchHeader.Run(key);
    dropLines.Run(key);
    dropAddOns.Run(key);
    dropPayments.Run(key);
    Rows(order, key);
    Check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK, "commit");
  }
  std::string NextKey() { return "B" + std::to_string(++counter); }

  sqlite3* db;
  Inserter<OrderHeader> header;
  Inserter<OrderDetail> line;
  Inserter<OrderDetailAddOn> addOn;
  Inserter<OrderPayment> payment;
  Statement touchHeader, dropLines, dropAddOns, dropPayments;
  long long counter = 0;
};

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(3, std::atoi(argv[1])) : 25;
  auto folder = std::filesystem::temp_directory_path() / "zado-bench-order-save";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string path = (folder / "bench.db").string();

  wcsDatabase db;
  Check(db.Open(path, "", "", 0, "", "", 0) == 1, "open", path);
  UpgradeSchema(db);

  // The shop: a customer, 20 products, two payment methods.
  std::string message;
  Customer customer;
  customer.Name = "Ann Lee";
  Check(Customer::Save(db, customer, message) == 1, "customer", message);
  std::vector<std::string> products;
  for (int i = 0; i < 20; ++i) {
    Product p;
    p.Sku = "SKU-" + std::to_string(i);
    p.Name = "Product " + std::to_string(i);
    p.CategoryID = "CAT";
    p.CurrentInventory = 1000000;
    p.ProductCost = 3 + i;
    p.CommissionRate = 2.5;
    Check(record::Save(db, p, message) == 1, "product", message);
    products.push_back(p.wcsuid);
  }
  for (const char* type : {"Cash", "CreditCard"}) {
    PaymentMethod m;
    m.PaymentType = type;
    m.Name = type;
    Check(record::Save(db, m, message) == 1, "payment method", message);
  }

  OrderHeader order;
  order.OrderDate = "20260402";
  order.CustomerID = customer.wcsuid;
  order.OrderNote = "Benchmark order";
  for (int i = 0; i < 20; ++i) {
    OrderDetail line;
    line.ItemType = "SALE";
    line.ProductID = products[i];
    line.Sku = "SKU-" + std::to_string(i);
    line.Name = "Product " + std::to_string(i);
    line.OrderQuantity = 1 + i % 3;
    line.UnitPrice = 9.99 + i;
    line.Tax1Rate = 7;
    line.Tax2Rate = 1;
    line.DiscountRate = i % 4 == 0 ? 10 : 0;
    if (i % 5 == 0) {
      OrderDetailAddOn addOn;
      addOn.Description = "Gift wrap";
      addOn.Price = 1.5;
      line.AddOnsPricePerUnit = 1.5;
      line.AddOns.push_back(addOn);
    }
    order.Lines.push_back(line);
  }
  OrderPayment cash;
  cash.PaymentType = "Cash";
  cash.PaymentAmount = 150;
  OrderPayment card = cash;
  card.PaymentType = "CreditCard";
  card.PaymentAmount = 120.5;
  order.Payments = {cash, card};

  const OrderSaveContext context{"E1", false};
  long long statements = 0;
  db.SetStatementHook([&](std::string_view, std::string&) {
    ++statements;
    return true;
  });
  Baseline baseline(static_cast<sqlite3*>(db.GetNativeHandle()));

  std::vector<double> saveNew, saveAgain, bareNew, bareAgain;
  long long statementsNew = 0, statementsAgain = 0;
  for (int run = 0; run < runs; ++run) {
    OrderHeader o = order;
    statements = 0;
    auto start = Clock::now();
    Check(OrderHeader::Save(db, o, true, message, context) == 1, "order save", message);
    saveNew.push_back(Millis(Clock::now() - start));
    statementsNew = statements;

    statements = 0;
    start = Clock::now();
    Check(OrderHeader::Save(db, o, true, message, context) == 1, "order save again", message);
    saveAgain.push_back(Millis(Clock::now() - start));
    statementsAgain = statements;

    start = Clock::now();
    const std::string key = baseline.SaveNew(o);
    bareNew.push_back(Millis(Clock::now() - start));
    start = Clock::now();
    baseline.SaveAgain(o, key);
    bareAgain.push_back(Millis(Clock::now() - start));
  }

  const double n = Median(saveNew), a = Median(saveAgain);
  const double bn = Median(bareNew), ba = Median(bareAgain);
  std::printf("Order save: 20 lines, 4 add-ons, 2 payments; SQLite file, default durability;\n");
  std::printf("median of %d runs (the baseline writes the same rows with prepared statements)\n\n",
              runs);
  std::printf("%-14s %12s %12s %8s %12s\n", "", "order save", "baseline", "ratio", "statements");
  std::printf("%-14s %9.2f ms %9.2f ms %8.2f %12lld\n", "new order", n, bn, n / bn, statementsNew);
  std::printf("%-14s %9.2f ms %9.2f ms %8.2f %12lld\n", "saved again", a, ba, a / ba,
              statementsAgain);
  std::printf("\ngoal: ratio under 3\n");
  db.SetStatementHook({});
  db.Close();
  std::filesystem::remove_all(folder);
  return 0;
}
