#include <gtest/gtest.h>

#include <algorithm>

#include "db/ReadOnlyCursor.h"
#include "db/wcsDatabase.h"
#include "support/TestSupport.h"

namespace {

// The ODBC path goes through the real driver manager with the SQLite ODBC
// driver standing in for a server.
class OdbcTest : public ::testing::Test {
 protected:
  void SetUp() override {
    db.SetType(kDatabaseODBC);
    ASSERT_EQ(db.Connect("Driver=SQLite3;Database=" + folder.File("odbc.db") + ";"), 1) << Error();
  }
  std::string Error() {
    std::string e;
    db.GetLastError(e);
    return e;
  }
  int Count() {
    ReadOnlyCursor cursor(db, "SELECT COUNT(*) AS n FROM Item");
    if (!cursor.Open() || !cursor.Next()) return -1;
    return std::stoi(cursor.Get("n"));
  }

  IsolatedOdbcConfig odbc;
  TempFolder folder;
  wcsDatabase db;
};

TEST_F(OdbcTest, StatementsCursorsAndTransactions) {
  ASSERT_EQ(db.ExecuteSQL("CREATE TABLE Item(Name varchar(20), Price decimal(30,2))"), 1);
  ASSERT_EQ(db.ExecuteSQL("INSERT INTO Item VALUES('Ring', 120.5)"), 1);
  ReadOnlyCursor cursor(db, "SELECT Name, Price FROM Item");
  ASSERT_TRUE(cursor.Open()) << cursor.Error();
  EXPECT_EQ(cursor.Columns(), (std::vector<std::string>{"Name", "Price"}));
  ASSERT_TRUE(cursor.Next());
  EXPECT_EQ(cursor.Get("name"), "Ring");
  EXPECT_FALSE(cursor.Next());

  ASSERT_EQ(db.BeginTransaction(), 1);
  db.ExecuteSQL("INSERT INTO Item VALUES('Chain', 40)");
  ASSERT_EQ(db.RollbackTransaction(), 1);
  EXPECT_EQ(Count(), 1);
  ASSERT_EQ(db.BeginTransaction(), 1);
  db.ExecuteSQL("INSERT INTO Item VALUES('Chain', 40)");
  ASSERT_EQ(db.CommitTransaction(), 1);
  EXPECT_EQ(Count(), 2);

  EXPECT_EQ(db.ExecuteSQL("INSERT INTO Nowhere VALUES(1)"), 0);
  EXPECT_NE(Error().find("no such table: Nowhere"), std::string::npos) << Error();
  EXPECT_EQ(db.Close(), 1);
  EXPECT_EQ(db.IsOpen(), 0);
}

TEST_F(OdbcTest, CatalogueAndRecordsThroughTheDriverManager) {
  ASSERT_EQ(db.CreateTable("Item"), 1) << Error();
  ASSERT_EQ(db.AddColumn("Item", "Name", "varchar", 80, 30, 0, 0, 0, 0, 0, ""), 1) << Error();
  auto tables = db.ListTables();
  EXPECT_NE(std::find(tables.begin(), tables.end(), "Item"), tables.end());
  auto columns = db.ListColumns("Item");
  ASSERT_EQ(columns.size(), 9u);
  EXPECT_EQ(columns[0].name, "NativeID");
  EXPECT_EQ(columns[8].name, "Name");
  EXPECT_EQ(columns[8].type, "NVARCHAR(30)");

  // SQLite cannot number rows of a server identity column, so the record
  // round trip uses a table in SQLite's own terms.
  ASSERT_EQ(db.ExecuteSQL("CREATE TABLE Tag(NativeID INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL, "
                          "wcsuid VARCHAR(40), lastupdatedate VARCHAR(20), lastupdatetime "
                          "VARCHAR(20), updatedatetime VARCHAR(17), locationid VARCHAR(20), "
                          "isactive VARCHAR(1), CreatedDate VARCHAR(10), Name varchar(30))"),
            1);
  std::string key, id;
  ASSERT_EQ(db.InsertRecord("Tag", {{"Name", "O'Hara"}}, key, id), 1) << Error();
  EXPECT_EQ(id, "1");
  int h = 0;
  db.RecordsetCreate(h);
  db.RecordsetAddFilterColumn(h, "Name", "startsWith", "o'h");
  ASSERT_EQ(db.RecordsetOpen(h, "Tag", "", 1), 1) << Error();
  long long count = 0;
  db.RecordsetGetCount(h, count);
  EXPECT_EQ(count, 1);
  db.RecordsetClose(h);
  // Pages are read with the server's OFFSET ... FETCH clause, which SQLite
  // does not speak; single records come through the cursor.
  std::vector<wcsColumnValue> pairs{{"Name", ""}};
  ASSERT_EQ(db.LoadRecord("Tag", key, pairs), 1) << Error();
  EXPECT_EQ(pairs[0].value, "O'Hara");
}

TEST(Odbc, OpenBuildsTheServerConnectionText) {
  // The SQLite driver ignores Server, Uid and Pwd, so the whole server path
  // of Open runs against a file.
  IsolatedOdbcConfig odbc;
  TempFolder folder;
  wcsDatabase db;
  db.SetType(kDatabaseODBC);
  std::string file = folder.File("server.db");
  ASSERT_EQ(db.Open(file, "SQLite3", "127.0.0.1", 1433, "ann", "secret", 0), 1);
  EXPECT_EQ(db.GetDatabaseName(), file);
  EXPECT_EQ(db.GetLengthFunction(), "LEN");
  // The company tables come with the open, in the server's types.
  auto columns = db.ListColumns("BusinessProfile");
  ASSERT_EQ(columns.size(), 19u);
  EXPECT_EQ(columns[1].type, "NCHAR(40)");
  EXPECT_EQ(columns[9].name, "companyname");
  db.Close();
  ASSERT_EQ(db.Open(file, "SQLite3", "127.0.0.1", 0, "", "", 1), 1);
}

TEST(Odbc, AnUnknownDriverGivesTheDriverManagersMessage) {
  IsolatedOdbcConfig odbc;
  wcsDatabase db;
  db.SetType(kDatabaseODBC);
  EXPECT_EQ(db.Open("shop", "{No Such Driver}", "127.0.0.1", 0, "u", "p", 0), 0);
  std::string error;
  db.GetLastError(error);
  EXPECT_EQ(error, "[unixODBC][Driver Manager]Can't open lib 'No Such Driver' : file not found");
  db.SetType(kDatabaseODBC);
  EXPECT_EQ(db.Open("", "", "", 0, "", "", 0), 0);
  db.GetLastError(error);
  EXPECT_EQ(error, "No database name is set");
}

}  // namespace
