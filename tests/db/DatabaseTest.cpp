/*
 * Tests of wcsDatabase against a fresh SQLite file in a temporary folder. The fixture sets the
 * type, opens shop.db, creates Customer and adds two caller columns, with the clock pinned so that
 * keys and stamps come out as fixed strings. Each test drives the public calls (schema, insert,
 * update, find, load, delete, transactions, export and the statement hook) and reads stored values
 * back through LoadRecord. The last error is read after a call fails, and it keeps the message of
 * the latest failure.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "db/ReadOnlyCursor.h"
#include "db/SqlText.h"
#include "db/wcsDatabase.h"
#include "support/TestSupport.h"

namespace {

// The shared fixture. Every TEST_F starts with a Customer table that holds only the system columns
// plus FirstName and Balance, and no rows.
class DatabaseTest : public ::testing::Test {
 protected:
  // The type is set before Open, and the table is created before its columns are added. AddColumn
  // on a table that does not exist yet has nothing to alter.
  void SetUp() override {
    db.SetType(kDatabaseSQLite);
    ASSERT_EQ(db.Open(folder.File("shop.db"), "", "", 0, "", "", 0), 1);
    ASSERT_EQ(db.CreateTable("Customer"), 1);
    // The length 40 given here comes back from ListColumns as varchar(40). The decimal below,
    // given length 0, comes back as decimal(30,2).
    ASSERT_EQ(db.AddColumn("Customer", "FirstName", "varchar", 80, 40, 0, 0, 0, 0, 0, ""), 1);
    ASSERT_EQ(db.AddColumn("Customer", "Balance", "decimal", 80, 0, 0, 0, 0, 0, 0, ""), 1);
  }
  // GetLastError fills an out-parameter. A call that succeeds does not clear it, so this returns
  // the message of the most recent failure.
  std::string LastError() {
    std::string e;
    db.GetLastError(e);
    return e;
  }
  std::string Value(const std::string& key, const std::string& column) {
    std::vector<wcsColumnValue> pairs{{column, ""}};
    if (!db.LoadRecord("Customer", key, pairs)) return "<none>";
    return pairs[0].value;
  }

  TempFolder folder;
  // The clock is fixed at 2026-12-12 09:30:15.007. The millisecond 7 appears as "007" in
  // lastupdatetime and in the keys.
  FixedClock clock{{2026, 12, 12, 9, 30, 15, 7}};
  wcsDatabase db;
};

TEST_F(DatabaseTest, TablesGetTheSystemColumnsFirst) {
  auto columns = db.ListColumns("Customer");
  std::vector<std::string> names, types;
  for (auto& c : columns) {
    names.push_back(c.name);
    types.push_back(c.type);
  }
  // The eight system columns come before the caller's columns, in this order.
  EXPECT_EQ(names, (std::vector<std::string>{"NativeID", "wcsuid", "lastupdatedate",
                                             "lastupdatetime", "updatedatetime", "locationid",
                                             "isactive", "CreatedDate", "FirstName", "Balance"}));
  EXPECT_EQ(types, (std::vector<std::string>{"INTEGER", "VARCHAR(40)", "VARCHAR(20)", "VARCHAR(20)",
                                             "VARCHAR(17)", "VARCHAR(20)", "VARCHAR(1)",
                                             "VARCHAR(10)", "varchar(40)", "decimal(30,2)"}));
  // The company tables come with every open.
  auto tables = db.ListTables();
  // Open itself makes BusinessLocation and BusinessProfile. sqlite_sequence is SQLite's own table
  // for AUTOINCREMENT counters.
  EXPECT_EQ(tables, (std::vector<std::string>{"BusinessLocation", "BusinessProfile", "Customer",
                                              "sqlite_sequence"}));
  ReadOnlyCursor indexes(db,
                         "SELECT name FROM sqlite_master WHERE type='index' AND "
                         "tbl_name='Customer' ORDER BY name");
  ASSERT_TRUE(indexes.Open());
  std::vector<std::string> indexNames;
  while (indexes.Next()) indexNames.push_back(indexes.Get("name"));
  // CreateTable indexes wcsuid and lastupdatedate. The caller's columns get no index unless
  // CreateIndex is called.
  EXPECT_EQ(indexNames, (std::vector<std::string>{"Customer_lastupdatedate", "Customer_wcsuid"}));
}

TEST_F(DatabaseTest, SchemaStatementsRefuseWhatTheyCannotAdd) {
  EXPECT_EQ(db.CreateTable("Customer"), 0);  // exists already
  EXPECT_EQ(LastError(), "table Customer already exists");
  // A column name that is already taken is refused.
  EXPECT_EQ(db.AddColumn("Customer", "FirstName", "varchar", 80, 40, 0, 0, 0, 0, 0, ""), 0);
  // A varchar with length 0 is refused, and so is a text column given a length. The upper-case
  // VARCHAR with a length is accepted, so the type is matched without regard to case.
  EXPECT_EQ(db.AddColumn("Customer", "Note", "varchar", 80, 0, 0, 0, 0, 0, 0, ""), 0);
  EXPECT_EQ(db.AddColumn("Customer", "Note", "text", 80, 10, 0, 0, 0, 0, 0, ""), 0);
  EXPECT_EQ(db.AddColumn("Customer", "Note", "VARCHAR", 80, 10, 0, 0, 0, 0, 0, ""), 1);
  EXPECT_EQ(db.CreateIndex("Customer", "Note", 0), 1);
  // A second index on the same column is refused.
  EXPECT_EQ(db.CreateIndex("Customer", "Note", 0), 0);
  // Names that are not plain SQL names never reach a statement.
  EXPECT_EQ(db.CreateTable("X; DROP TABLE Customer"), 0);
  EXPECT_EQ(LastError(), "Invalid name \"X; DROP TABLE Customer\"");
}

TEST_F(DatabaseTest, InsertMakesKeysAndStamps) {
  std::string key1, id1, key2, id2, key3, id3;
  ASSERT_EQ(db.InsertRecord("Customer", {{"FirstName", "Ann"}, {"Balance", "12.50"}}, key1, id1),
            1);
  ASSERT_EQ(db.InsertRecord("Customer", {{"FirstName", "Bob"}}, key2, id2), 1);
  clock.Advance(1);
  ASSERT_EQ(db.InsertRecord("Customer", {{"FirstName", "Cy"}, {"isactive", "N"}}, key3, id3), 1);
  // Same millisecond, different counter.
  EXPECT_EQ(key1, "202612120930150071");
  EXPECT_EQ(key2, "202612120930150072");
  // Each key is the 17-digit stamp followed by a counter. key1 is 20261212093015007 followed by 1.
  // After one millisecond, key3 is 20261212093015008 followed by 3, so the counter does not
  // restart when the millisecond changes.
  EXPECT_EQ(key3, "202612120930150083");
  EXPECT_EQ(id1, "1");
  EXPECT_EQ(id2, "2");
  EXPECT_EQ(id3, "3");
  EXPECT_EQ(Value(key1, "lastupdatedate"), "20261212");
  EXPECT_EQ(Value(key1, "lastupdatetime"), "093015007");
  EXPECT_EQ(Value(key1, "updatedatetime"), "20261212093015007");
  EXPECT_EQ(Value(key1, "CreatedDate"), "20261212");
  EXPECT_EQ(Value(key1, "locationid"), "1");
  // "12.50" is read back as "12.5": the trailing zero is not kept.
  EXPECT_EQ(Value(key1, "Balance"), "12.5");
  EXPECT_EQ(Value(key3, "isactive"), "Y");  // system columns are never set by callers
}

// The INSERT written for a list of columns is kept for the next row with the
// same list: each row still gets its own values, another order of the same
// columns its own statement, and a list with a bad name is refused each time.
TEST_F(DatabaseTest, RowsWithTheSameColumnsGetTheirOwnValues) {
  // Di gives no Balance, so it reads back as an empty string.
  struct Row {
    std::vector<wcsColumnValue> pairs;
    const char* name;
    const char* balance;
  } rows[] = {
      {{{"FirstName", "Ann"}, {"Balance", "1.25"}}, "Ann", "1.25"},
      {{{"FirstName", "Bob"}, {"Balance", "2.5"}}, "Bob", "2.5"},
      {{{"Balance", "3"}, {"FirstName", "Cy"}}, "Cy", "3"},
      {{{"FirstName", "Di"}}, "Di", ""},
      {{{"FirstName", "Ed"}, {"Balance", "4.75"}}, "Ed", "4.75"},
  };
  for (const Row& row : rows) {
    std::string key, id;
    ASSERT_EQ(db.InsertRecord("Customer", row.pairs, key, id), 1) << row.name;
    EXPECT_EQ(Value(key, "FirstName"), row.name);
    EXPECT_EQ(Value(key, "Balance"), row.balance) << row.name;
  }
  // The attempt is made twice to show that the refusal is not remembered from one call to the
  // next. Each call checks the names again and sets the same error.
  for (int attempt = 0; attempt < 2; ++attempt) {
    std::string key, id;
    EXPECT_EQ(db.InsertRecord("Customer", {{"FirstName", "Fay"}, {"Bad name", "x"}}, key, id), 0);
    EXPECT_EQ(LastError(), "Invalid name \"Bad name\"");
  }
}

TEST_F(DatabaseTest, AValueWithAQuoteIsStoredIntact) {
  // The cases are a lone quote, doubled quotes, a value that would end a statement, and non-ASCII
  // characters with double quotes. Each must survive insert, update and find unchanged.
  const std::string tricky[] = {"O'Brien", "'", "''", "x'); DROP TABLE Customer; --",
                                "Zoë \"Z\" Ünal"};
  for (const std::string& name : tricky) {
    std::string key, id;
    ASSERT_EQ(db.InsertRecord("Customer", {{"FirstName", name}}, key, id), 1) << name;
    EXPECT_EQ(Value(key, "FirstName"), name);
    ASSERT_EQ(db.UpdateRecord("Customer", {{"FirstName", name + "'2"}}, key), 1);
    EXPECT_EQ(Value(key, "FirstName"), name + "'2");
    EXPECT_EQ(db.FindRecord("Customer", {"FirstName"}, {name + "'2"}), 1);
  }
  // Four tables still exist, so the DROP inside a value was stored as text and never run.
  EXPECT_EQ(db.ListTables().size(), 4u);
  // Quote wraps the value in single quotes and doubles each quote inside it.
  EXPECT_EQ(sql::Quote("it's"), "'it''s'");
}

TEST_F(DatabaseTest, UpdateRenewsTheStampsOnly) {
  std::string key, id;
  db.InsertRecord("Customer", {{"FirstName", "Ann"}}, key, id);
  clock.Set({2026, 12, 13, 8, 0, 0, 5});
  // The wcsuid and lastupdatedate given by the caller are ignored. Only FirstName changes, and the
  // stamps are renewed from the clock.
  ASSERT_EQ(db.UpdateRecord("Customer",
                            {{"FirstName", "Anne"}, {"wcsuid", "x"}, {"lastupdatedate", "x"}}, key),
            1);
  EXPECT_EQ(Value(key, "FirstName"), "Anne");
  EXPECT_EQ(Value(key, "lastupdatedate"), "20261213");
  // The stamp is the date followed by the time to the millisecond: 20261213 then 080000005.
  EXPECT_EQ(Value(key, "updatedatetime"), "20261213080000005");
  EXPECT_EQ(Value(key, "CreatedDate"), "20261212");
  EXPECT_EQ(Value(key, "wcsuid"), key);
}

TEST_F(DatabaseTest, FindSeesLiveRowsOfThisLocationOnly) {
  std::string key, id;
  db.InsertRecord("Customer", {{"FirstName", "Ann"}}, key, id);
  EXPECT_EQ(db.FindRecord("Customer", {"FirstName"}, {"Ann"}), 1);
  // The match is case sensitive.
  EXPECT_EQ(db.FindRecord("Customer", {"FirstName"}, {"ann"}), 0);
  // A column with no value, or no column at all, finds nothing and raises no match.
  EXPECT_EQ(db.FindRecord("Customer", {"FirstName"}, {}), 0);
  EXPECT_EQ(db.FindRecord("Customer", {}, {}), 0);
  db.SetLocationCode("2");
  // Under location 2, the row written under location 1 is not found.
  EXPECT_EQ(db.FindRecord("Customer", {"FirstName"}, {"Ann"}), 0);
  db.SetLocationCode("1");
  ASSERT_EQ(db.ExecuteSQL("UPDATE Customer SET isactive='N'"), 1);
  EXPECT_EQ(db.FindRecord("Customer", {"FirstName"}, {"Ann"}), 0);
  // Naming IsActive in the search lets a row marked N be found, even though it is hidden from a
  // plain search.
  EXPECT_EQ(db.FindRecord("Customer", {"FirstName", "IsActive"}, {"Ann", "N"}), 1);
  // One live-row condition everywhere: a lower-case "n" is deleted too, and a
  // row written before the column existed (NULL) is live.
  struct Case {
    const char* isactive;
    int found;
  };
  // The stored value is written raw into the UPDATE, so each entry here is SQL text: a quoted
  // string or NULL.
  const Case cases[] = {{"'n'", 0}, {"NULL", 1}, {"'Y'", 1}, {"''", 1}};
  for (const Case& c : cases) {
    ASSERT_EQ(db.ExecuteSQL(std::string("UPDATE Customer SET isactive=") + c.isactive), 1);
    EXPECT_EQ(db.FindRecord("Customer", {"FirstName"}, {"Ann"}), c.found) << c.isactive;
  }
}

TEST_F(DatabaseTest, LoadAndDelete) {
  std::string key, id;
  db.InsertRecord("Customer", {{"FirstName", "Ann"}}, key, id);
  std::vector<wcsColumnValue> none;
  // An empty column list loads nothing and returns 0, even though the row exists.
  EXPECT_EQ(db.LoadRecord("Customer", key, none), 0);
  EXPECT_EQ(Value("nope", "FirstName"), "<none>");
  EXPECT_EQ(db.DeleteRecord("Customer", key), 1);
  EXPECT_EQ(Value(key, "FirstName"), "<none>");
}

TEST_F(DatabaseTest, TheLastErrorStaysUntilTheNextFailure) {
  EXPECT_EQ(db.ExecuteSQL("INSERT INTO Nowhere VALUES(1)"), 0);
  EXPECT_EQ(LastError(), "no such table: Nowhere");
  std::string key, id;
  EXPECT_EQ(db.ExecuteSQL("UPDATE Customer SET FirstName='x'"), 1);
  EXPECT_EQ(db.InsertRecord("Customer", {{"FirstName", "Ann"}}, key, id), 1);
  // The successful UPDATE and insert left the earlier message in place.
  EXPECT_EQ(LastError(), "no such table: Nowhere");
  std::vector<wcsColumnValue> pairs{{"FirstName", ""}};
  EXPECT_EQ(db.LoadRecord("Missing", key, pairs), 0);
  EXPECT_EQ(LastError(), "no such table: Missing");
}

TEST_F(DatabaseTest, TransactionsCommitOrRollBack) {
  std::string key, id;
  ASSERT_EQ(db.BeginTransaction(), 1);
  db.InsertRecord("Customer", {{"FirstName", "Gone"}}, key, id);
  ASSERT_EQ(db.RollbackTransaction(), 1);
  EXPECT_EQ(Value(key, "FirstName"), "<none>");
  ASSERT_EQ(db.BeginTransaction(), 1);
  db.InsertRecord("Customer", {{"FirstName", "Kept"}}, key, id);
  ASSERT_EQ(db.CommitTransaction(), 1);
  EXPECT_EQ(Value(key, "FirstName"), "Kept");
  // A commit with no open transaction fails, and SQLite's message becomes the last error.
  EXPECT_EQ(db.CommitTransaction(), 0);
  EXPECT_EQ(LastError(), "cannot commit - no transaction is active");
}

TEST_F(DatabaseTest, ExportWritesEveryTableAndNeverOverwrites) {
  std::string key, id;
  db.InsertRecord("Customer", {{"FirstName", "Ann"}, {"Balance", "3"}}, key, id);
  std::string path = folder.File("export.txt");
  ASSERT_EQ(db.ExportText(path), 1);
  std::string exported = ReadFile(path);
  // A table line is followed by its column line, which names each column in table order.
  EXPECT_NE(exported.find("{Type:Table,TableName:Customer}\n{Type:Columns,TableName:Customer,"
                          "ColumnName:NativeID,ColumnName:wcsuid,"),
            std::string::npos);
  EXPECT_NE(exported.find("{Type:RowValues,TableName:Customer,NativeID:1,wcsuid:" + key +
                          ",lastupdatedate:20261212,lastupdatetime:093015007,updatedatetime:"
                          "20261212093015007,locationid:1,isactive:Y,CreatedDate:20261212,"
                          "FirstName:Ann,Balance:3}\n\n\n"),
            std::string::npos);
  // The export starts with BusinessLocation.
  EXPECT_EQ(exported.rfind("{Type:Table,TableName:BusinessLocation}\n", 0), 0u);
  // The file from the first export already exists, so the second call refuses to write and returns
  // 0.
  EXPECT_EQ(db.ExportText(path), 0);
}

TEST_F(DatabaseTest, AStatementHookCanFailTheNthStatement) {
  int count = 0;
  int failing = 0;
  // The hook sees the text of each statement before it runs. Returning false with an error fails
  // the calling method, and that error becomes the last error.
  db.SetStatementHook([&](std::string_view, std::string& error) {
    if (++count == failing) {
      error = "disk I/O error";
      return false;
    }
    return true;
  });
  // An insert is one statement: the row number comes back without a query.
  std::string key, id;
  EXPECT_EQ(db.InsertRecord("Customer", {{"FirstName", "Ann"}}, key, id), 1);
  // The count stays at 1, so the insert and its row number cost a single statement.
  EXPECT_EQ(count, 1);
  EXPECT_EQ(Value(key, "NativeID"), id);
  EXPECT_EQ(id, "1");
  count = 0;
  failing = 1;
  // Failing the first statement fails the whole insert.
  EXPECT_EQ(db.InsertRecord("Customer", {{"FirstName", "Bo"}}, key, id), 0);
  EXPECT_EQ(LastError(), "disk I/O error");
  EXPECT_EQ(count, 1);
  // An empty function removes the hook, so later tests see no interference.
  db.SetStatementHook({});
}

// A default object is SQLite, at location "1", with write-back 1.
TEST(Database, KindsAndDialects) {
  wcsDatabase db;
  EXPECT_EQ(db.GetType(), kDatabaseSQLite);
  EXPECT_EQ(db.GetDialect(), kDialectSQLite);
  EXPECT_EQ(db.GetLocationCode(), "1");
  EXPECT_EQ(db.GetWriteBack(), 1);
  EXPECT_FALSE(db.GetTempFolder().empty());
  EXPECT_EQ(db.GetLengthFunction(), "LENGTH");
  // The first argument is the offset and the second is the row count, in both dialects.
  EXPECT_EQ(db.PagingClause(100, 50), " LIMIT 50 OFFSET 100");
  db.SetType(kDatabaseODBC);
  EXPECT_EQ(db.GetDialect(), kDialectSqlServer);
  EXPECT_EQ(db.GetLengthFunction(), "LEN");
  EXPECT_EQ(db.PagingClause(100, 50), " OFFSET 100 ROWS FETCH NEXT 50 ROWS ONLY");
  db.SetType(9999);  // unknown types keep the dialect
  EXPECT_EQ(db.GetDialect(), kDialectSqlServer);
  db.SetType(kDatabaseMariaDB);
  EXPECT_EQ(db.GetDialect(), kDialectMariaDB);
  EXPECT_EQ(db.PagingClause(0, 50), " LIMIT 50 OFFSET 0");
}

TEST(Database, OpeningFailures) {
  TempFolder folder;
  wcsDatabase sqlite;
  std::string error;
  // An empty path is refused by both Open and CreateDatabase.
  EXPECT_EQ(sqlite.Open("", "", "", 0, "", "", 0), 0);
  EXPECT_EQ(sqlite.CreateDatabase("", "", "", 0, "", "", 0), 0);
  // Open does not make missing folders.
  EXPECT_EQ(sqlite.Open(folder.File("missing/dir/x.db"), "", "", 0, "", "", 0), 0);
  sqlite.GetLastError(error);
  EXPECT_EQ(error, "unable to open database file");
  // Statements and transactions fail on an object that is not open, but Close still returns 1.
  EXPECT_EQ(sqlite.ExecuteSQL("SELECT 1"), 0);
  EXPECT_EQ(sqlite.BeginTransaction(), 0);
  EXPECT_EQ(sqlite.Close(), 1);

  wcsDatabase maria;
  maria.SetType(kDatabaseMariaDB);
  // With these arguments, both calls are expected to fail and leave the object closed with a null
  // handle.
  EXPECT_EQ(maria.Open("shop", "", "localhost", 3306, "u", "p", 0), 0);
  EXPECT_EQ(maria.CreateDatabase("shop", "", "localhost", 3306, "u", "p", 0), 0);
  EXPECT_EQ(maria.IsOpen(), 0);
  EXPECT_EQ(maria.GetNativeHandle(), nullptr);

  // CreateDatabase makes the SQLite file and leaves the object closed.
  wcsDatabase created;
  ASSERT_EQ(created.CreateDatabase(folder.File("new.db"), "", "", 0, "", "", 0), 1);
  EXPECT_TRUE(std::filesystem::exists(folder.File("new.db")));
  EXPECT_EQ(created.IsOpen(), 0);
}

}  // namespace
