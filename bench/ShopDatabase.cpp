/*
 * Builds the benchmark shop database once for each size and hands back its path. ShopDatabase
 * names the file after the order count and the lines per order and returns it when it already
 * exists. Otherwise it fills a ".making" file and renames it only once Fill returns, so a run that
 * stops part way never leaves a file a later run would take as finished. Fill lays down the schema
 * and version through the program's own database layer, then writes every row through raw prepared
 * INSERTs inside one transaction. Writer prepares one INSERT per table and is reused for each row
 * of that table; keys and dates come from counters, so a given size always yields the same rows.
 */
#include "ShopDatabase.h"

#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "app/DatabaseVersionCheck.h"
#include "db/wcsDatabase.h"
#include "model/CatalogueProducts.h"
#include "model/OrderHeaderTables.h"
#include "model/OrderTables.h"
#include "model/PaymentTables.h"
#include "model/PeopleTables.h"
#include "model/UpgradeSchema.h"

namespace bench {

namespace {

// An INSERT of every column of a table (the system columns, then the
// declared ones), prepared once.
template <class T>
class Writer {
 public:
  // The column list names the seven system columns first and then the descriptor's columns in
  // their order. Write binds values in exactly that order, so the two must change together. The
  // prepare is Checked, so a column name the table lacks shows up here rather than at the first
  // insert.
  explicit Writer(sqlite3* db) {
    const auto& d = T::Descriptor();
    std::string columns =
        "wcsuid,lastupdatedate,lastupdatetime,updatedatetime,locationid,isactive,createddate";
    std::string marks = "?,?,?,?,?,?,?";
    for (const auto& c : d.columns) {
      columns += "," + c.name;
      marks += ",?";
    }
    const std::string text = "INSERT INTO " + d.table + "(" + columns + ") VALUES(" + marks + ")";
    Check(sqlite3_prepare_v2(db, text.c_str(), -1, &statement_, nullptr) == SQLITE_OK, "prepare",
          sqlite3_errmsg(db));
  }
  ~Writer() { sqlite3_finalize(statement_); }
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  // Fills the system columns from the row's key and date, with the fixed time "120000000", the
  // update stamp as the date followed by that time, location "1" and active "Y". Each declared
  // column then gets its ValueText, so every value is bound as text. Every parameter is bound
  // again on each call, and the reset after the step readies the same statement for the next row.
  void Write(const T& row, const std::string& key, const std::string& date) {
    const auto& d = T::Descriptor();
    const std::string time = "120000000";
    const std::string values[] = {key, date, time, date + time, "1", "Y", date};
    int index = 1;
    for (const std::string& v : values) Bind(index++, v);
    for (size_t c = 0; c < d.columns.size(); ++c)
      Bind(index++, record::ValueText(row, d.bindings[c]));
    Check(sqlite3_step(statement_) == SQLITE_DONE, "insert", T::Descriptor().table);
    sqlite3_reset(statement_);
  }

 private:
  // SQLITE_TRANSIENT makes SQLite copy the text, which is needed because the ValueText results
  // passed in are temporaries that die before the statement steps.
  void Bind(int index, const std::string& value) {
    sqlite3_bind_text(statement_, index, value.c_str(), static_cast<int>(value.size()),
                      SQLITE_TRANSIENT);
  }
  sqlite3_stmt* statement_ = nullptr;
};

// Gives "2026", then the kind, then n zero-padded to eleven digits; for example, Key("P", 42) is
// "2026P00000000042". The fixed width keeps keys of one kind in n order when they are compared as
// text.
std::string Key(const char* kind, long long n) {
  char text[40];
  std::snprintf(text, sizeof text, "2026%s%011lld", kind, n);
  return text;
}

// A date of the last year, for the n-th order of `count`.
std::string DateOf(long long n, long long count) {
  // Spreads the orders over 360 days, taking month 1 + day/30 % 12 and day of month 1 + day % 28,
  // so no date passes the 28th. For example, n 50000 of 100000 gives day 180, which becomes
  // "20250713". A count of zero or less is treated as 1 to avoid division by zero.
  const int day = static_cast<int>(n * 360 / (count > 0 ? count : 1));
  char text[16];
  std::snprintf(text, sizeof text, "2025%02d%02d", 1 + day / 30 % 12, 1 + day % 28);
  return text;
}

void Fill(const std::string& path, const ShopSize& size) {
  wcsDatabase db;
  Check(db.Open(path, "", "", 0, "", "", 0) == 1, "open", path);
  UpgradeSchema(db);
  std::string message;
  Check(StoreProgramVersion(db, message), "version", message);
  auto* handle = static_cast<sqlite3*>(db.GetNativeHandle());
  // Every row of every table goes in under this single transaction; only the COMMIT below is
  // checked.
  sqlite3_exec(handle, "BEGIN", nullptr, nullptr, nullptr);
  {
    Writer<Customer> customers(handle);
    for (int i = 0; i < size.customers; ++i) {
      Customer c;
      c.FirstName = "First" + std::to_string(i);
      c.LastName = "Last" + std::to_string(i % 997);
      c.Name = c.FirstName + " " + c.LastName;
      c.Telephone = "555-" + std::to_string(100000 + i);
      c.AddressLine1 = std::to_string(i % 300) + " Market Street";
      customers.Write(c, Key("C", i), "20250101");
    }
    Writer<Product> products(handle);
    for (int i = 0; i < size.products; ++i) {
      Product p;
      p.Sku = "SKU-" + std::to_string(100000 + i);
      p.Name = "Ring " + std::to_string(i) + " in 14k gold";
      p.CategoryID = "CAT" + std::to_string(i % 40);
      p.CurrentInventory = 50;
      p.Price = 20 + i % 500;
      p.ProductCost = 8 + i % 200;
      products.Write(p, Key("P", i), "20250101");
    }
    Writer<OrderHeader> headers(handle);
    Writer<OrderDetail> lines(handle);
    Writer<OrderPayment> payments(handle);
    long long line = 0, payment = 0;
    for (long long o = 0; o < size.orders; ++o) {
      const std::string date = DateOf(o, size.orders);
      const std::string key = Key("O", o);
      OrderHeader order;
      order.OrderDate = date;
      // Customers are taken in turn; for example, with 5000 customers, order 5003 belongs to
      // customer 3.
      order.CustomerID = Key("C", o % size.customers);
      order.OrderStatus = "Closed";
      order.OrderType = "SALE";
      double total = 0;
      for (int l = 0; l < size.linesPerOrder; ++l, ++line) {
        OrderDetail d;
        const long long product = (o * 7 + l * 131) % size.products;
        d.ItemType = "SALE";
        d.OrderID = key;
        d.CustomerID = order.CustomerID;
        d.ProductID = Key("P", product);
        d.Sku = "SKU-" + std::to_string(100000 + product);
        d.Name = "Ring " + std::to_string(product) + " in 14k gold";
        d.OrderQuantity = 1 + l % 3;
        d.UnitPrice = 20 + static_cast<double>(product % 500);
        d.Tax1Rate = 7;
        // The 1.07 matches the 7% Tax1Rate on each line. The header is written only after its
        // lines, because its total is known only then.
        total += d.OrderQuantity * d.UnitPrice * 1.07;
        lines.Write(d, Key("D", line), date);
      }
      order.OrderTotal = total;
      order.PaymentsTotal = total;
      headers.Write(order, key, date);
      // Every third order (o % 3 == 0) is paid half in Cash and half by CreditCard; all others get
      // one Cash payment of the full total. Payment keys count across all orders.
      for (int p = 0; p < (o % 3 == 0 ? 2 : 1); ++p, ++payment) {
        OrderPayment pay;
        pay.OrderID = key;
        pay.CustomerID = order.CustomerID;
        pay.PaymentType = p == 0 ? "Cash" : "CreditCard";
        pay.PaymentMethodName = pay.PaymentType;
        pay.PaymentDate = date;
        pay.PaymentAmount = o % 3 == 0 ? total / 2 : total;
        payments.Write(pay, Key("Y", payment), date);
      }
    }
  }
  Check(sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK, "commit",
        sqlite3_errmsg(handle));
  db.Close();
}

}  // namespace

std::string ShopDatabase(const std::string& folder, const ShopSize& size) {
  const std::string path = folder + "/shop-" + std::to_string(size.orders) + "x" +
                           std::to_string(size.linesPerOrder) + ".db";
  // An existing file of that name is returned without any check of its contents.
  if (std::filesystem::exists(path)) return path;
  std::filesystem::create_directories(folder);
  const std::string making = path + ".making";
  // Removes a ".making" file left by an interrupted run, so Fill starts from an empty file.
  std::filesystem::remove(making);
  std::fprintf(stderr, "Making the shop database %s (once)...\n", path.c_str());
  Fill(making, size);
  std::filesystem::rename(making, path);
  return path;
}

}  // namespace bench
