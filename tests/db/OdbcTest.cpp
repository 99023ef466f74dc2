#include <gtest/gtest.h>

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
    ASSERT_EQ(db.Connect("Driver=SQLite3;Database=" + folder.File("odbc.db") + ";"), 1)
        << Error();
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
