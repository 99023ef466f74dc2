// A data folder for the administration tool: the ini pointing at an SQLite
// database of the program's own schema and version, with a customer, a ring
// in stock and orders that tests add by their note. The clock is fixed, so
// backups have known names.
#pragma once

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/DatabaseVersionCheck.h"
#include "cli/AdminCommands.h"
#include "db/wcsDatabase.h"
#include "model/CatalogueTables.h"
#include "model/OrderTables.h"
#include "model/PeopleTables.h"
#include "model/UpgradeSchema.h"
#include "support/HeadlessTest.h"

namespace admintest {

// The rows of a query on a database file opened read only (so that reading
// a backup never changes it), one line per row, values joined with "|".
inline std::vector<std::string> Rows(const std::string& path, const std::string& query) {
  std::vector<std::string> rows;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return {"cannot open " + path};
  }
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, query.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
    rows.push_back(sqlite3_errmsg(db));
  } else {
    while (sqlite3_step(statement) == SQLITE_ROW) {
      std::string row;
      for (int i = 0; i < sqlite3_column_count(statement); ++i) {
        const unsigned char* value = sqlite3_column_text(statement, i);
        row += (i ? "|" : "") + std::string(value ? reinterpret_cast<const char*>(value) : "");
      }
      rows.push_back(row);
    }
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return rows;
}

// The notes of the orders a database file holds, sorted.
inline std::vector<std::string> Orders(const std::string& path) {
  return Rows(path, "SELECT OrderNote FROM OrderHeader ORDER BY OrderNote");
}

inline std::string Version(const std::string& path) {
  const std::vector<std::string> rows = Rows(path, "SELECT VersionNo FROM DatabaseVersion");
  return rows.empty() ? std::string() : rows.front();
}

// The program's schema, its version, Ann and a ring, on any engine.
inline void DeclareShop(wcsDatabase& db) {
  UpgradeSchema(db);
  std::string message;
  EXPECT_TRUE(StoreProgramVersion(db, message)) << message;
  Customer ann;
  ann.Name = "Ann Lee";
  EXPECT_EQ(Customer::Save(db, ann, message), 1) << message;
  Product ring;
  ring.Sku = "RING";
  ring.Name = "Gold ring";
  ring.CategoryID = "CAT";
  ring.InitialInventory = 10;
  EXPECT_EQ(record::Save(db, ring, message), 1) << message;
}

// Saves an order of one ring for Ann, known by its note.
inline void SaveOrder(wcsDatabase& db, const std::string& note) {
  const auto customers = record::LoadAll<Customer>(db);
  const auto products = record::LoadAll<Product>(db);
  ASSERT_EQ(customers.size(), 1u);
  ASSERT_EQ(products.size(), 1u);
  OrderHeader order;
  order.OrderDate = "20260301";
  order.CustomerID = customers[0].wcsuid;
  order.OrderNote = note;
  OrderDetail line;
  line.ItemType = "SALE";
  line.ProductID = products[0].wcsuid;
  line.Name = "Gold ring";
  line.OrderQuantity = 1;
  line.UnitPrice = 100;
  order.Lines.push_back(line);
  std::string message;
  ASSERT_EQ(OrderHeader::Save(db, order, true, message, {}), 1) << message;
}

// The shop of DeclareShop in an SQLite file: built once, copied for every
// test.
inline const std::string& TemplateDatabase() {
  static TempFolder folder;
  static const std::string file = [] {
    const std::string path = folder.File("template.db");
    wcsDatabase db;
    EXPECT_EQ(db.Open(path, "", "", 0, "", "", 0), 1);
    DeclareShop(db);
    db.Close();
    return path;
  }();
  return file;
}

class AdminFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(Data());
    std::filesystem::copy_file(TemplateDatabase(), Database());
    WriteIni("[CONNECTIONTYPE]\nSqlDialect=SQLITE\nRebuildDatabase=N\n[Connection]\nDatabaseName=" +
             Database() + "\n");
  }

  std::string Data() const { return root.Path() + "/ZaDividOrErav"; }
  std::string Ini() const { return Data() + "/VuDadezad.ini"; }
  std::string Database() const { return Data() + "/VuDadezad.db"; }
  std::string Backups() const { return Data() + "/backups"; }
  void WriteIni(const std::string& content) const { WriteFile(Ini(), content); }

  // Runs the tool on this data folder; its output in `out` and `err`.
  int Run(std::vector<std::string> args, const sqlitebackup::StageHook& hook = {}) {
    args.insert(args.begin(), {"--root", root.Path()});
    std::ostringstream outStream, errStream;
    const int code = RunAdmin(args, outStream, errStream, hook);
    out = outStream.str();
    err = errStream.str();
    return code;
  }

  void AddOrder(const std::string& note) {
    wcsDatabase db;
    ASSERT_EQ(db.Open(Database(), "", "", 0, "", "", 0), 1);
    SaveOrder(db, note);
    db.Close();
  }

  // Runs SQL on a database file through the program's database object.
  static void Execute(const std::string& path, const std::string& statement) {
    wcsDatabase db;
    ASSERT_EQ(db.Open(path, "", "", 0, "", "", 0), 1);
    ASSERT_EQ(db.ExecuteSQL(statement), 1) << statement;
    db.Close();
  }

  // The files of a folder, sorted.
  static std::vector<std::string> Files(const std::string& folder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
      if (entry.is_regular_file()) names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  TempFolder root;
  TempFolder other;  // files outside the data folder
  FixedClock clock{{2026, 3, 1, 9, 5, 7, 0}};
  std::string out, err;
};

}  // namespace admintest
