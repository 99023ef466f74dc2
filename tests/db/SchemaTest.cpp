/*
 * Checks UpgradeSchema against the declared table list. Every declared table gets the eight system
 * columns and then its own columns in order, with SQLite type text and indexes on wcsuid,
 * lastupdatedate and each declared index. A second run leaves the schema and the seeded rows
 * unchanged, and an older table gains its missing columns without losing its data. The references
 * between tables are checked, a commission rate keeps six decimal places, and the SQL Server
 * statement texts are captured through the statement hook over the SQLite ODBC driver. Column
 * reads the first column of each result row as text.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "db/ReadOnlyCursor.h"
#include "db/wcsDatabase.h"
#include "model/Record.h"
#include "model/SettingsTables.h"
#include "model/UpgradeSchema.h"
#include "support/TestSupport.h"

namespace {

// Returns an empty vector when the statement does not open.
std::vector<std::string> Column(wcsDatabase& db, const std::string& statement) {
  std::vector<std::string> values;
  ReadOnlyCursor cursor(db, statement);
  if (!cursor.Open()) return values;
  while (cursor.Next()) values.push_back(cursor.Get(size_t{0}));
  return values;
}

// Each test opens its own new shop.db in a temporary folder.
class SchemaTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(db.Open(folder.File("shop.db"), "", "", 0, "", "", 0), 1); }
  TempFolder folder;
  wcsDatabase db;
};

TEST_F(SchemaTest, ANewDatabaseGetsEveryDeclaredTable) {
  UpgradeSchema(db);
  const std::vector<std::string> system{"NativeID",       "wcsuid",         "lastupdatedate",
                                        "lastupdatetime", "updatedatetime", "locationid",
                                        "isactive",       "CreatedDate"};
  for (const TableSchema* table : DeclaredTables()) {
    SCOPED_TRACE(table->table);
    auto columns = db.ListColumns(table->table);
    ASSERT_EQ(columns.size(), system.size() + table->columns.size());
    for (size_t i = 0; i < system.size(); ++i) EXPECT_EQ(columns[i].name, system[i]);
    for (size_t i = 0; i < table->columns.size(); ++i) {
      const ColumnSchema& declared = table->columns[i];
      EXPECT_EQ(columns[system.size() + i].name, declared.name);
      // In SQLite form a decimal column is declared decimal(30,places) and every other column
      // varchar(length), in lowercase.
      EXPECT_EQ(columns[system.size() + i].type,
                declared.type == ColumnType::kDecimal
                    ? "decimal(30," + std::to_string(declared.places) + ")"
                    : "varchar(" + std::to_string(declared.length) + ")");
    }
    // The index names come from sqlite_master for this table, sorted by name.
    std::vector<std::string> indexes =
        Column(db, "SELECT name FROM sqlite_master WHERE type='index' AND tbl_name='" +
                       table->table + "' ORDER BY name");
    EXPECT_NE(std::find(indexes.begin(), indexes.end(), table->table + "_wcsuid"), indexes.end());
    EXPECT_NE(std::find(indexes.begin(), indexes.end(), table->table + "_lastupdatedate"),
              indexes.end());
    for (const IndexSchema& index : table->indexes) {
      EXPECT_NE(std::find(indexes.begin(), indexes.end(), table->table + "_" + index.column),
                indexes.end());
    }
  }
  // 67 entity tables in their fixed order, plus the two company tables.
  ASSERT_EQ(DeclaredTables().size(), 67u);
  EXPECT_EQ(DeclaredTables().front()->table, "AdminLogin");
  EXPECT_EQ(DeclaredTables()[39]->table, "DatabaseVersion");
  EXPECT_EQ(DeclaredTables().back()->table, "CommissionsPayment");
  auto tables = db.ListTables();
  // sqlite_sequence is SQLite's own bookkeeping table, not one of the program's, so it is removed
  // before counting.
  tables.erase(std::remove(tables.begin(), tables.end(), "sqlite_sequence"), tables.end());
  EXPECT_EQ(tables.size(), 69u);
  for (const char* company : {"BusinessProfile", "BusinessLocation"}) {
    EXPECT_NE(std::find(tables.begin(), tables.end(), company), tables.end());
  }
  // Only the promotion number is a unique declared index.
  for (const TableSchema* table : DeclaredTables()) {
    for (const IndexSchema& index : table->indexes) {
      EXPECT_EQ(index.unique, table->table == "Promotion" && index.column == "PromotionNumber")
          << table->table << "." << index.column;
    }
  }
  // The floor layout: 100 one-cell tables on a 10 by 10 grid.
  EXPECT_EQ(Column(db, "SELECT count(*) FROM FloorLayoutItem")[0], "100");
  // The expected place fits the name 37 counted from 1 on a grid counted from 0: (37 - 1) / 10 = 3
  // for the row and (37 - 1) % 10 = 6 for the column.
  FloorLayoutItem item;
  ASSERT_EQ(FloorLayoutItem::LoadByActionName(db, item, "37"), 1);
  EXPECT_EQ(item.Name, "37");
  EXPECT_EQ(item.StartRow, 3);
  EXPECT_EQ(item.StartColumn, 6);
  EXPECT_EQ(item.RowSpan, 1);
  EXPECT_EQ(item.ColumnSpan, 1);
  EXPECT_EQ(item.BackgroundColor, "255,255,255");
  EXPECT_EQ(item.ForegroundColor, "0,0,0");
  EXPECT_EQ(item.ImagePath, "");
  EXPECT_EQ(item.Status, "Available");
}

// A reference names a declared table and holds a key, so that screens can
// offer its rows and deletions can count who uses a row.
TEST(SchemaReferences, EveryReferenceNamesADeclaredTableAndHoldsAKey) {
  // True when some declared table has this name.
  auto declared = [](const std::string& name) {
    for (const TableSchema* table : DeclaredTables()) {
      if (table->table == name) return true;
    }
    return false;
  };
  int count = 0;
  for (const TableSchema* table : DeclaredTables()) {
    for (const ColumnSchema& column : table->columns) {
      if (column.references.empty()) continue;
      ++count;
      EXPECT_TRUE(declared(column.references)) << table->table << "." << column.name;
      // A reference column is declared varchar(40), the same width as a wcsuid column in its SQL
      // Server form, NCHAR(40).
      EXPECT_EQ(column.type, ColumnType::kVarchar) << table->table << "." << column.name;
      EXPECT_EQ(column.length, 40) << table->table << "." << column.name;
    }
  }
  // 69 reference columns across all declared tables.
  EXPECT_EQ(count, 69);
  // A few by name, the ones whose column does not say the table among them.
  struct Case {
    const char* table;
    const char* column;
    const char* references;
  };
  // An empty expected value means the column refers to nothing. found also stays empty if the
  // column is missing, so that case passes either way.
  const Case cases[] = {{"Employee", "ManagerID", "Employee"},
                        {"Appointment", "ScheduleeID", "Employee"},
                        {"ClockInOutRecord", "ClockedInEmployeeID", "Employee"},
                        {"Product", "CategoryID", "Category"},
                        {"OrderDetail", "OrderDetailID", ""},
                        {"OrderDetailAddOn", "OrderDetailID", "OrderDetail"},
                        {"Customer", "SMSCarrierID", "SMSCarrier"}};
  for (const Case& c : cases) {
    std::string found;
    for (const TableSchema* table : DeclaredTables()) {
      if (table->table != c.table) continue;
      for (const ColumnSchema& column : table->columns) {
        if (column.name == c.column) found = column.references;
      }
    }
    EXPECT_EQ(found, c.references) << c.table << "." << c.column;
  }
}

TEST_F(SchemaTest, ASecondPassChangesNothing) {
  UpgradeSchema(db);
  // Takes the name and CREATE text of every table and index, ordered by name.
  auto snapshot = [&] {
    return Column(db, "SELECT name || ':' || sql FROM sqlite_master ORDER BY name");
  };
  auto before = snapshot();
  // If the second run seeded the layout again or restamped its rows, these keys and times would
  // differ.
  auto rows = Column(db, "SELECT wcsuid || updatedatetime FROM FloorLayoutItem ORDER BY NativeID");
  UpgradeSchema(db);
  EXPECT_EQ(snapshot(), before);
  EXPECT_EQ(Column(db, "SELECT wcsuid || updatedatetime FROM FloorLayoutItem ORDER BY NativeID"),
            rows);
}

TEST_F(SchemaTest, AnOlderSchemaGainsWhatIsMissing) {
  // An older FloorLayoutItem holding only Name and one row.
  db.CreateTable("FloorLayoutItem");
  db.AddColumn("FloorLayoutItem", "Name", "varchar", 80, 30, 0, 0, 0, 0, 0, "");
  std::string key, id;
  db.InsertRecord("FloorLayoutItem", {{"Name", "Bar"}}, key, id);
  UpgradeSchema(db);
  // The eight system columns plus every column the FloorLayoutItem descriptor declares.
  EXPECT_EQ(db.ListColumns("FloorLayoutItem").size(),
            8 + FloorLayoutItem::Descriptor().columns.size());
  // The layout had a live item, so nothing was seeded and the data stayed.
  EXPECT_EQ(Column(db, "SELECT Name FROM FloorLayoutItem"), (std::vector<std::string>{"Bar"}));
}

// A line's commission rate is declared with its 6 places and keeps them,
// in a new database and in one made while the column was declared with 2.
TEST_F(SchemaTest, ARateKeepsItsSixPlaces) {
  // Runs once on a new database and once on one whose OrderDetail table was made earlier with only
  // CommissionRate.
  for (bool older : {false, true}) {
    SCOPED_TRACE(older ? "older database" : "new database");
    TempFolder other;
    wcsDatabase shop;
    ASSERT_EQ(shop.Open(other.File("shop.db"), "", "", 0, "", "", 0), 1);
    if (older) {
      shop.CreateTable("OrderDetail");
      shop.AddColumn("OrderDetail", "CommissionRate", "decimal", 80, 0, 0, 0, 0, 0, 0, "");
    }
    std::string key, id;
    // In the new database the table does not exist before the upgrade, so this first insert fails
    // and only the later row is expected.
    ASSERT_EQ(shop.InsertRecord("OrderDetail", {{"CommissionRate", "0.123456"}}, key, id),
              older ? 1 : 0);
    UpgradeSchema(shop);
    ASSERT_EQ(shop.InsertRecord("OrderDetail", {{"CommissionRate", "2.000001"}}, key, id), 1);
    const std::vector<std::string> expected = older
                                                  ? std::vector<std::string>{"0.123456", "2.000001"}
                                                  : std::vector<std::string>{"2.000001"};
    // Both rates read back with all six places, even though the older table's declaration still
    // says (30,2); SQLite does not enforce declared precision.
    EXPECT_EQ(Column(shop, "SELECT CommissionRate FROM OrderDetail ORDER BY NativeID"), expected);
    const std::vector<std::string> declared =
        Column(shop, "SELECT sql FROM sqlite_master WHERE name='OrderDetail'");
    ASSERT_EQ(declared.size(), 1u);
    // The upgrade keeps the older declaration's (30,2) text and does not rewrite it.
    EXPECT_NE(
        declared[0].find(older ? "CommissionRate decimal(30,2)" : "CommissionRate decimal(30,6)"),
        std::string::npos);
  }
}

TEST(SchemaStatements, SqlServerForms) {
  // The statement texts of the SQL Server dialect, captured without a server.
  IsolatedOdbcConfig odbc;
  TempFolder folder;
  wcsDatabase db;
  // The ODBC type selects the SQL Server statement forms, while the SQLite ODBC driver stands in
  // for the server.
  db.SetType(kDatabaseODBC);
  ASSERT_EQ(db.Connect("Driver=SQLite3;Database=" + folder.File("x.db") + ";"), 1);
  std::vector<std::string> statements;
  // Records each statement's text and returns true, so the statement goes ahead.
  db.SetStatementHook([&](std::string_view s, std::string&) {
    statements.emplace_back(s);
    return true;
  });
  db.CreateTable("Product");
  db.AddColumn("Product", "Sku", "varchar", 80, 40, 0, 0, 0, 0, 0, "");
  db.AddColumn("Product", "Price", "decimal", 80, 0, 0, 0, 0, 0, 0, "");
  // The last argument asks for a unique index, which produces CREATE UNIQUE INDEX.
  db.CreateIndex("Promotion", "PromotionNumber", 1);
  // CreateTable also issues a unique index on wcsuid and a plain one on lastupdatedate. A varchar
  // of 40 becomes NVARCHAR(40), and a decimal added with 0 places is declared decimal(30,2).
  EXPECT_EQ(
      statements,
      (std::vector<std::string>{
          "CREATE TABLE Product(NativeID INT IDENTITY(1,1) NOT NULL,wcsuid NCHAR(40), "
          "lastupdatedate NCHAR(20), lastupdatetime NCHAR(20),updatedatetime NCHAR(17), "
          "locationid NCHAR(20), isactive NCHAR(1), CreatedDate NCHAR(10))",
          "CREATE UNIQUE INDEX Product_wcsuid ON Product(wcsuid)",
          "CREATE INDEX Product_lastupdatedate ON Product(lastupdatedate)",
          "ALTER TABLE Product add Sku NVARCHAR(40)", "ALTER TABLE Product add Price decimal(30,2)",
          "CREATE UNIQUE INDEX Promotion_PromotionNumber ON Promotion(PromotionNumber)"}));
  // The hook captures the local vector, so it is cleared before that vector goes out of scope.
  db.SetStatementHook({});
}

}  // namespace
