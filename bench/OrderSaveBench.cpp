// The order save against a bare baseline: a new order of 20 lines (4 of them
// with an add-on) and 2 payments is saved, then saved again unchanged, on an
// SQLite file with a full sync at every commit (in write-ahead-log mode, as
// the program runs it) on a disk and on tmpfs (/dev/shm, where only the CPU
// counts), and, when PostgreSQL servers are named (ZADO_PG_STATE and
// ZADO_PG_STATE_TMPFS, the folders tests/pg/pg_server.sh writes;
// bench/order_save.sh starts both, durable, one on each), on a database of
// each through ODBC.
// The baseline writes the same rows and makes the same updates with
// statements prepared once, in one transaction over the same connection: for
// the new order it inserts the header, the lines, the add-ons and the
// payments, takes each line's quantity off its product's stock and moves the
// customer's balance; for the second save it updates every column of the
// header, deletes the lines, add-ons and payments and inserts them again.
// The reads the order save makes (the products' costs, the payment methods,
// the order's change stamp) are its own work and have no part in the
// baseline.
//
//   build/bench/bench_order_save [runs]
//   bench/order_save.sh [runs]       both engines, with servers of their own
#include <sql.h>
#include <sqlext.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "db/ODBCConnection.h"
#include "db/wcsDatabase.h"
#include "model/CatalogueTables.h"
#include "model/OrderTables.h"
#include "model/PeopleTables.h"
#include "model/UpgradeSchema.h"
#include "platform/Money.h"

namespace {

using namespace bench;

// A statement prepared once and run with text values.
class Prepared {
 public:
  virtual ~Prepared() = default;
  virtual void Run(const std::vector<std::string>& values) = 0;
};

// The bare engine under the baseline: prepare, begin, commit.
class Engine {
 public:
  virtual ~Engine() = default;
  virtual std::unique_ptr<Prepared> Prepare(const std::string& text) = 0;
  virtual void Begin() = 0;
  virtual void Commit() = 0;
};

class SqliteEngine : public Engine {
 public:
  explicit SqliteEngine(sqlite3* db) : db_(db) {}
  class Statement : public Prepared {
   public:
    Statement(sqlite3* db, const std::string& text) {
      Check(sqlite3_prepare_v2(db, text.c_str(), -1, &stmt_, nullptr) == SQLITE_OK, "prepare",
            sqlite3_errmsg(db));
    }
    ~Statement() override { sqlite3_finalize(stmt_); }
    void Run(const std::vector<std::string>& values) override {
      for (size_t i = 0; i < values.size(); ++i) {
        sqlite3_bind_text(stmt_, static_cast<int>(i + 1), values[i].c_str(), -1, SQLITE_TRANSIENT);
      }
      Check(sqlite3_step(stmt_) == SQLITE_DONE, "baseline statement");
      sqlite3_reset(stmt_);
    }

   private:
    sqlite3_stmt* stmt_ = nullptr;
  };
  std::unique_ptr<Prepared> Prepare(const std::string& text) override {
    return std::make_unique<Statement>(db_, text);
  }
  void Begin() override { sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr); }
  void Commit() override {
    Check(sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK, "commit");
  }

 private:
  sqlite3* db_;
};

class OdbcEngine : public Engine {
 public:
  explicit OdbcEngine(ODBCConnection& connection) : connection_(connection) {}
  class Statement : public Prepared {
   public:
    Statement(ODBCConnection& connection, const std::string& text) {
      auto dbc = static_cast<SQLHDBC>(connection.Connection());
      Check(SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt_)), "statement");
      std::string copy = text;
      Check(SQL_SUCCEEDED(SQLPrepare(stmt_, reinterpret_cast<SQLCHAR*>(copy.data()), SQL_NTS)),
            "prepare", text);
    }
    ~Statement() override { SQLFreeHandle(SQL_HANDLE_STMT, stmt_); }
    void Run(const std::vector<std::string>& values) override {
      std::vector<SQLLEN> lengths(values.size());
      for (size_t i = 0; i < values.size(); ++i) {
        lengths[i] = static_cast<SQLLEN>(values[i].size());
        SQLBindParameter(stmt_, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT, SQL_C_CHAR,
                         SQL_VARCHAR, std::max<SQLULEN>(1, values[i].size()), 0,
                         const_cast<char*>(values[i].c_str()), 0, &lengths[i]);
      }
      SQLRETURN rc = SQLExecute(stmt_);
      Check(SQL_SUCCEEDED(rc) || rc == SQL_NO_DATA, "baseline statement");
      SQLFreeStmt(stmt_, SQL_RESET_PARAMS);
    }

   private:
    SQLHSTMT stmt_ = SQL_NULL_HSTMT;
  };
  std::unique_ptr<Prepared> Prepare(const std::string& text) override {
    return std::make_unique<Statement>(connection_, text);
  }
  void Begin() override { Check(connection_.SetAutocommit(false), "begin"); }
  void Commit() override { Check(connection_.EndTransaction(true), "commit"); }

 private:
  ODBCConnection& connection_;
};

// A prepared INSERT of every column of a table: the system columns, then the
// declared ones in order.
template <class T>
class Inserter {
 public:
  explicit Inserter(Engine& engine) {
    const TableDescriptor<T>& d = T::Descriptor();
    std::string columns =
        "wcsuid,lastupdatedate,lastupdatetime,updatedatetime,locationid,"
        "isactive,createddate";
    std::string marks = "?,?,?,?,?,?,?";
    for (const ColumnSchema& c : d.columns) {
      columns += "," + c.name;
      marks += ",?";
    }
    stmt_ = engine.Prepare("INSERT INTO " + d.table + "(" + columns + ") VALUES(" + marks + ")");
  }
  void Insert(const T& r, const std::string& key) {
    const TableDescriptor<T>& d = T::Descriptor();
    std::vector<std::string> values{key, "20260402", "103000000", "20260402103000000",
                                    "1", "Y",        "20260402"};
    for (size_t c = 0; c < d.columns.size(); ++c) {
      values.push_back(record::ValueText(r, d.bindings[c]));
    }
    stmt_->Run(values);
  }

 private:
  std::unique_ptr<Prepared> stmt_;
};

// A prepared UPDATE of every column of a table but its key.
template <class T>
std::unique_ptr<Prepared> PrepareUpdate(Engine& engine) {
  const TableDescriptor<T>& d = T::Descriptor();
  std::string sets = "lastupdatedate=?,lastupdatetime=?,updatedatetime=?";
  for (const ColumnSchema& c : d.columns) sets += "," + c.name + "=?";
  return engine.Prepare("UPDATE " + d.table + " SET " + sets + " WHERE wcsuid=?");
}

template <class T>
std::vector<std::string> UpdateValues(const T& r, const std::string& key) {
  const TableDescriptor<T>& d = T::Descriptor();
  std::vector<std::string> values{"20260402", "103000000", "20260402103000000"};
  for (size_t c = 0; c < d.columns.size(); ++c) {
    values.push_back(record::ValueText(r, d.bindings[c]));
  }
  values.push_back(key);
  return values;
}

// The baseline's writes of one order, with keys of its own.
struct Baseline {
  explicit Baseline(Engine& e)
      : engine(e),
        header(e),
        line(e),
        addOn(e),
        payment(e),
        updateHeader(PrepareUpdate<OrderHeader>(e)),
        takeStock(e.Prepare("UPDATE Product SET CurrentInventory=COALESCE(CurrentInventory,0)-? "
                            "WHERE wcsuid=?")),
        moveBalance(
            e.Prepare("UPDATE Customer SET Balance=ROUND(COALESCE(Balance,0)+?,2) WHERE wcsuid=?")),
        dropLines(e.Prepare("DELETE FROM OrderDetail WHERE OrderID=?")),
        dropAddOns(e.Prepare("DELETE FROM OrderDetailAddOn WHERE OrderID=?")),
        dropPayments(e.Prepare("DELETE FROM OrderPayment WHERE OrderID=?")) {}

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
    engine.Begin();
    header.Insert(order, key);
    Rows(order, key);
    for (const OrderDetail& l : order.Lines) {
      takeStock->Run({money::Format(l.OrderQuantity), l.ProductID});
    }
    moveBalance->Run({money::Format(order.OrderTotal - order.PaymentsTotal), order.CustomerID});
    engine.Commit();
    return key;
  }
  void SaveAgain(const OrderHeader& order, const std::string& key) {
    engine.Begin();
    updateHeader->Run(UpdateValues(order, key));
    for (Prepared* p : {dropLines.get(), dropAddOns.get(), dropPayments.get()}) p->Run({key});
    Rows(order, key);
    engine.Commit();
  }
  std::string NextKey() { return "B" + std::to_string(++counter); }

  Engine& engine;
  Inserter<OrderHeader> header;
  Inserter<OrderDetail> line;
  Inserter<OrderDetailAddOn> addOn;
  Inserter<OrderPayment> payment;
  std::unique_ptr<Prepared> updateHeader, takeStock, moveBalance, dropLines, dropAddOns,
      dropPayments;
  long long counter = 0;
};

struct Figures {
  double saveNew, saveAgain, bareNew, bareAgain;
  long long statementsNew, statementsAgain;
};

// The shop, the order, and the runs on one open, empty database.
Figures Measure(wcsDatabase& db, Engine& engine, int runs) {
  UpgradeSchema(db);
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
  // Cash comes with the schema pass.
  PaymentMethod card;
  card.PaymentType = "CreditCard";
  card.Name = "CreditCard";
  Check(record::Save(db, card, message) == 1, "payment method", message);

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
  OrderPayment byCard = cash;
  byCard.PaymentType = "CreditCard";
  byCard.PaymentAmount = 120.5;
  order.Payments = {cash, byCard};

  const OrderSaveContext context{"E1", false};
  Baseline baseline(engine);
  Figures f{};
  // The statements of a save and of a second save, counted once after a
  // first pair (the counting is not timed: a running program counts nothing).
  {
    OrderHeader first = order;
    Check(OrderHeader::Save(db, first, true, message, context) == 1, "order save", message);
    Check(OrderHeader::Save(db, first, true, message, context) == 1, "order save again", message);
    long long statements = 0;
    db.SetStatementHook([&](std::string_view, std::string&) {
      ++statements;
      return true;
    });
    OrderHeader o = order;
    Check(OrderHeader::Save(db, o, true, message, context) == 1, "order save", message);
    f.statementsNew = statements;
    statements = 0;
    Check(OrderHeader::Save(db, o, true, message, context) == 1, "order save again", message);
    f.statementsAgain = statements;
    db.SetStatementHook({});
  }

  std::vector<double> saveNew, saveAgain, bareNew, bareAgain;
  for (int run = 0; run < runs; ++run) {
    OrderHeader o = order;
    auto start = Clock::now();
    Check(OrderHeader::Save(db, o, true, message, context) == 1, "order save", message);
    saveNew.push_back(Millis(Clock::now() - start));

    start = Clock::now();
    Check(OrderHeader::Save(db, o, true, message, context) == 1, "order save again", message);
    saveAgain.push_back(Millis(Clock::now() - start));

    start = Clock::now();
    const std::string key = baseline.SaveNew(o);
    bareNew.push_back(Millis(Clock::now() - start));
    start = Clock::now();
    baseline.SaveAgain(o, key);
    bareAgain.push_back(Millis(Clock::now() - start));
  }
  f.saveNew = Median(saveNew);
  f.saveAgain = Median(saveAgain);
  f.bareNew = Median(bareNew);
  f.bareAgain = Median(bareAgain);
  return f;
}

void Print(const char* engine, const Figures& f) {
  std::printf("%-18s %-12s %9.2f ms %9.2f ms %8.2f %12lld\n", engine, "new order", f.saveNew,
              f.bareNew, f.saveNew / f.bareNew, f.statementsNew);
  std::printf("%-18s %-12s %9.2f ms %9.2f ms %8.2f %12lld\n", engine, "saved again", f.saveAgain,
              f.bareAgain, f.saveAgain / f.bareAgain, f.statementsAgain);
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  std::string s = text.str();
  while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
  return s;
}

// The database of the server named by a state folder of tests/pg/pg_server.sh.
bool OnServer(const char* variable, int runs, Figures& figures) {
  const char* state = std::getenv(variable);
  if (!state || !*state) return false;
  const std::string port = ReadText(std::string(state) + "/port");
  const std::string user = ReadText(std::string(state) + "/user");
  const std::string password = ReadText(std::string(state) + "/password");
  wcsDatabase pg;
  pg.SetType(kDatabaseODBC);
  pg.SetDialect(kDialectPostgreSQL);
  const std::string name = "bench_order_save";
  Check(pg.CreateDatabase(name, "{PostgreSQL Unicode}", "127.0.0.1", std::atoi(port.c_str()), user,
                          password, 0) == 1,
        "create the server database");
  Check(pg.Open(name, "{PostgreSQL Unicode}", "127.0.0.1", std::atoi(port.c_str()), user, password,
                0) == 1,
        "open the server database");
  OdbcEngine odbcEngine(*static_cast<ODBCConnection*>(pg.GetNativeHandle()));
  figures = Measure(pg, odbcEngine, runs);
  return true;
}

// A file in the folder as the program runs it: a write-ahead log, a full
// sync at every commit.
Figures OnFile(const std::string& folder, int runs) {
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  wcsDatabase sqlite;
  const std::string path = folder + "/bench.db";
  Check(sqlite.Open(path, "", "", 0, "", "", 0) == 1, "open", path);
  SqliteEngine sqliteEngine(static_cast<sqlite3*>(sqlite.GetNativeHandle()));
  const Figures figures = Measure(sqlite, sqliteEngine, runs);
  sqlite.Close();
  std::filesystem::remove_all(folder);
  return figures;
}

}  // namespace

int main(int argc, char** argv) {
  const int runs = argc > 1 ? std::max(3, std::atoi(argv[1])) : 50;
  const Figures onDisk = OnFile("/var/tmp/zado-bench-order-save", runs);
  const Figures onTmpfs = OnFile("/dev/shm/zado-bench-order-save", runs);
  Figures serverOnDisk{}, serverOnTmpfs{};
  const bool server = OnServer("ZADO_PG_STATE", runs, serverOnDisk);
  const bool serverTmpfs = OnServer("ZADO_PG_STATE_TMPFS", runs, serverOnTmpfs);

  std::printf("Order save: 20 lines, 4 add-ons, 2 payments; median of %d runs.\n", runs);
  std::printf("SQLite: a file in write-ahead-log mode with a full sync at every commit, as the\n");
  std::printf("program runs it. PostgreSQL: a local durable server through ODBC. The baseline\n");
  std::printf("writes the same rows and updates with prepared statements over the same\n");
  std::printf("connection, in the same mode.\n\n");
  std::printf("%-18s %-12s %12s %12s %8s %12s\n", "engine", "", "order save", "baseline", "ratio",
              "statements");
  Print("SQLite, disk", onDisk);
  Print("SQLite, tmpfs", onTmpfs);
  if (server) Print("PostgreSQL, disk", serverOnDisk);
  if (serverTmpfs) Print("PostgreSQL, tmpfs", serverOnTmpfs);
  if (!server && !serverTmpfs)
    std::printf("PostgreSQL (no server named: run bench/order_save.sh)\n");

  const auto met = [](const Figures& f) {
    return f.saveNew <= 1.5 * f.bareNew && f.saveAgain <= 1.5 * f.bareAgain;
  };
  std::printf("\ngoal: at most 1.5x the baseline on SQLite on tmpfs (CPU only): %s\n",
              met(onTmpfs) ? "met" : "NOT MET");
  if (server || serverTmpfs) {
    std::printf(
        "goal: at most 1.5x the baseline on PostgreSQL: %s\n",
        (!server || met(serverOnDisk)) && (!serverTmpfs || met(serverOnTmpfs)) ? "met" : "NOT MET");
  }
  return 0;
}
