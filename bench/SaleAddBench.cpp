// The sale screen's add by SKU on a busy cart, and its save. A shop of
// 10,000 products; a cart of 200 lines on the screen model (headless
// backend). Each measured add looks the SKU up, builds the line, appends it
// and recomputes and redraws the cart's totals; the line is then taken off
// again so the cart stays at 200. Beside it: a bare lookup of the same SKU by
// a prepared statement on the same database. The save of the 200-line cart
// is set beside the order save of the same order on its own.
//
//   build/bench/bench_sale_add [adds]
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "db/wcsDatabase.h"
#include "model/CatalogueProducts.h"
#include "model/OrderHeaderTables.h"
#include "model/PeopleTables.h"
#include "model/UpgradeSchema.h"
#include "sales/App_SaleDialog.h"
#include "ui/headless/HeadlessToolkit.h"

namespace {

using namespace bench;

std::string Sku(int i) { return "SKU-" + std::to_string(100000 + i); }

}  // namespace

int main(int argc, char** argv) {
  const int adds = argc > 1 ? std::max(10, std::atoi(argv[1])) : 500;
  const std::string folder = (std::filesystem::temp_directory_path() / "zado-bench-sale").string();
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string file = folder + "/shop.db";

  wcsDatabase db;
  Check(db.Open(file, "", "", 0, "", "", 0) == 1, "open");
  UpgradeSchema(db);
  std::string message;
  Customer ann;
  ann.Name = "Ann Lee";
  Check(Customer::Save(db, ann, message) == 1, "customer", message);
  constexpr int kProducts = 10000;
  db.BeginTransaction();
  for (int i = 0; i < kProducts; ++i) {
    Product p;
    p.Sku = Sku(i);
    p.Name = "Product " + std::to_string(i);
    p.Price = 1 + i % 500;
    p.CategoryID = "bench";
    p.InitialInventory = 1000000;
    Check(record::Save(db, p, message) == 1, "product", message);
  }
  Check(db.CommitTransaction() != 0, "commit");

  HeadlessToolkit toolkit;
  wcsToolkit::SetCurrent(&toolkit);
  SaleContext context;
  context.db = &db;
  context.employeeId = "0";
  App_SaleDialog sale(context);
  for (int i = 0; i < 200; ++i) Check(sale.AddBySku(Sku(i * 37 % kProducts)), "fill");

  std::vector<double> addTimes;
  for (int i = 0; i < adds; ++i) {
    const std::string sku = Sku((i * 7919) % kProducts);
    const auto start = Clock::now();
    Check(sale.AddBySku(sku), "add");
    addTimes.push_back(Micros(Clock::now() - start));
    SaleCart& cart = sale.Receipt().Cart();
    cart.Remove(cart.Count() - 1);
  }
  sale.Receipt().Refresh();

  // Where an add's time goes.
  auto timeOf = [&](const std::function<void(int)>& step) {
    std::vector<double> times;
    for (int i = 0; i < std::min(adds, 100); ++i) {
      const auto start = Clock::now();
      step(i);
      times.push_back(Micros(Clock::now() - start));
    }
    return Median(times);
  };
  const double productRead = timeOf([&](int i) {
    Product p;
    Check(Product::LoadBySku(db, p, Sku((i * 7919) % kProducts)) == 1, "read");
  });
  const double unitsRead = timeOf([&](int i) {
    record::LoadAll<ProductPart>(db, {{"ProductID", "none"}});
  });
  const double ratesRead = timeOf([&](int) { CurrentStoreTaxRates(db); });
  const double totals = timeOf([&](int) { sale.Receipt().Cart().Totals(); });
  const double redraw = timeOf([&](int) { sale.Receipt().Refresh(); });

  // The bare lookup: one prepared statement on the same file.
  sqlite3* raw = nullptr;
  Check(sqlite3_open(file.c_str(), &raw) == SQLITE_OK, "raw open");
  sqlite3_stmt* lookup = nullptr;
  Check(sqlite3_prepare_v2(raw, "SELECT * FROM Product WHERE Sku=? AND isactive='Y'", -1, &lookup,
                           nullptr) == SQLITE_OK,
        "prepare", sqlite3_errmsg(raw));
  std::vector<double> lookupTimes;
  for (int i = 0; i < adds; ++i) {
    const std::string sku = Sku((i * 7919) % kProducts);
    const auto start = Clock::now();
    sqlite3_bind_text(lookup, 1, sku.c_str(), -1, SQLITE_TRANSIENT);
    Check(sqlite3_step(lookup) == SQLITE_ROW, "lookup");
    sqlite3_reset(lookup);
    lookupTimes.push_back(Micros(Clock::now() - start));
  }
  sqlite3_finalize(lookup);
  sqlite3_close(raw);

  // The save of the 200-line cart, and the order save of the same order.
  sale.SetCustomer(ann.wcsuid, "Ann Lee");
  auto start = Clock::now();
  Check(sale.Save(false), "sale save");
  const double saleSave = Micros(Clock::now() - start) / 1000;
  OrderHeader order;
  order.OrderDate = "20261213";
  order.CustomerID = ann.wcsuid;
  sale.Receipt().Cart().ToOrder(order);
  start = Clock::now();
  Check(OrderHeader::Save(db, order, true, message, {}) == 1, "order save", message);
  const double orderSave = Micros(Clock::now() - start) / 1000;

  const double add = Median(addTimes), bare = Median(lookupTimes);
  std::printf("products %d, cart 200 lines, %d adds\n", kProducts, adds);
  std::printf("add by SKU and recompute   median %8.1f us\n", add);
  std::printf("bare SKU lookup (prepared) median %8.1f us   ratio %.1fx\n", bare, add / bare);
  std::printf(
      "  of which: product read %.1f us, serial numbers %.1f us, tax rates %.1f us,\n"
      "            cart totals %.1f us, cart redrawn %.1f us\n",
      productRead, unitsRead, ratesRead, totals, redraw);
  std::printf("save of the 200-line cart         %8.2f ms\n", saleSave);
  std::printf("order save of the same order      %8.2f ms\n", orderSave);
  wcsToolkit::SetCurrent(nullptr);
  db.Close();
  std::filesystem::remove_all(folder);
  return 0;
}
