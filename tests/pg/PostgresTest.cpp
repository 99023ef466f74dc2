// The PostgreSQL server kind, on the tests' own server: connecting through
// the ODBC driver, the schema pass, the engine's statement forms and what
// two tills at once must never break.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "db/ReadOnlyCursor.h"
#include "db/SqlText.h"
#include "db/UnitOfWork.h"
#include "db/wcsDatabase.h"
#include "model/Record.h"
#include "model/UpgradeSchema.h"
#include "support/HeadlessTest.h"
#include "support/PgSupport.h"
#include "support/SchemaSupport.h"

namespace {

// Each test gets a freshly made server database and `db` opened on it. `name` is kept so a test
// can open a second connection to the same database, standing for another till.
class PostgresTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // An empty name means no database could be made. The assert then ends SetUp, and the test body
    // does not run.
    name = testsupport::NewPostgresDatabase();
    ASSERT_FALSE(name.empty());
    ASSERT_TRUE(testsupport::OpenPostgres(db, name));
  }
  // Fetches the connection's last error text, so failed asserts can print the server's own
  // message.
  std::string Error() {
    std::string e;
    db.GetLastError(e);
    return e;
  }
  std::string name;
  wcsDatabase db;
};

// Every table, column and index of the database, one line each.
std::vector<std::string> SchemaLines(wcsDatabase& db) {
  // `Rows` gives one line per row, with the columns joined by '|' and a NULL as nothing, as the
  // expected lines below show. The order by table and column position makes two snapshots
  // comparable line for line.
  std::vector<std::string> lines =
      Rows(db,
           "SELECT table_name, column_name, data_type, character_maximum_length, "
           "numeric_precision, numeric_scale FROM information_schema.columns WHERE "
           "table_schema=current_schema() ORDER BY table_name, ordinal_position");
  // Index names get an "index " prefix so they cannot match a column line. They are sorted so the
  // order is stable between snapshots.
  for (const std::string& index :
       Rows(db, "SELECT indexname FROM pg_indexes WHERE schemaname=current_schema() ORDER BY 1")) {
    lines.push_back("index " + index);
  }
  return lines;
}

// The schema pass is run on an empty database, then run again. The second pass must leave every
// column, index and seeded row exactly as the first left them.
TEST_F(PostgresTest, TheSchemaPassBuildsEveryTableAndASecondPassChangesNothing) {
  UpgradeSchema(db);
  std::vector<std::string> tables = db.ListTables();
  // The entity tables and the two company tables, in lower case as the
  // server keeps unquoted names.
  EXPECT_EQ(tables.size(), DeclaredTables().size() + 2);
  for (const TableSchema* table : DeclaredTables()) {
    SCOPED_TRACE(table->table);
    auto columns = db.ListColumns(table->table);
    // The engine puts 8 columns of its own before each table's declared ones. `nativeid` comes
    // first and `wcsuid` second.
    ASSERT_EQ(columns.size(), 8 + table->columns.size());
    EXPECT_EQ(columns[0].name, "nativeid");
    EXPECT_EQ(columns[1].name, "wcsuid");
    EXPECT_EQ(columns[1].type, "varchar");
  }
  const std::vector<std::string> first = SchemaLines(db);
  EXPECT_NE(std::find(first.begin(), first.end(), "index product_wcsuid"), first.end());
  // Each expected line gives the type, length, precision and scale. The same rate is 30,2 on
  // product but 30,6 on the order line.
  EXPECT_NE(std::find(first.begin(), first.end(), "product|sku|character varying|40||"),
            first.end());
  EXPECT_NE(std::find(first.begin(), first.end(), "product|commissionrate|numeric||30|2"),
            first.end());
  EXPECT_NE(std::find(first.begin(), first.end(), "orderdetail|commissionrate|numeric||30|6"),
            first.end());
  // The first pass seeds 100 floor layout items and 2 payment methods. The counts after the second
  // pass must be the same, not doubled.
  const std::vector<std::string> rowsBefore =
      Rows(db, "SELECT count(*) FROM FloorLayoutItem UNION ALL SELECT count(*) FROM PaymentMethod");
  EXPECT_EQ(rowsBefore, (std::vector<std::string>{"100", "2"}));

  UpgradeSchema(db);
  EXPECT_EQ(SchemaLines(db), first);
  EXPECT_EQ(
      Rows(db, "SELECT count(*) FROM FloorLayoutItem UNION ALL SELECT count(*) FROM PaymentMethod"),
      rowsBefore);
}

// A line's commission rate keeps its 6 places on the server, also in a
// database made while the column kept 2: the schema pass widens it and the
// figures stored before stay as they were.
TEST_F(PostgresTest, ARateKeepsItsSixPlacesAlsoInAnOlderDatabase) {
  // The old shape is built by hand before any schema pass. The check below confirms the column
  // starts at scale 2.
  ASSERT_EQ(db.CreateTable("OrderDetail"), 1) << Error();
  ASSERT_EQ(db.AddColumn("OrderDetail", "CommissionRate", "decimal", 80, 0, 0, 0, 0, 0, 0, ""), 1);
  std::string key, id;
  ASSERT_EQ(db.InsertRecord("OrderDetail", {{"CommissionRate", "2.5"}}, key, id), 1) << Error();
  EXPECT_EQ(Rows(db,
                 "SELECT numeric_scale FROM information_schema.columns WHERE "
                 "table_name='orderdetail' AND column_name='commissionrate'"),
            (std::vector<std::string>{"2"}));

  // The pass must widen the scale from 2 to 6 in place, keeping the row stored before.
  UpgradeSchema(db);
  EXPECT_EQ(Rows(db,
                 "SELECT numeric_scale FROM information_schema.columns WHERE "
                 "table_name='orderdetail' AND column_name='commissionrate'"),
            (std::vector<std::string>{"6"}));
  std::string newKey;
  ASSERT_EQ(db.InsertRecord("OrderDetail", {{"CommissionRate", "0.123456"}}, newKey, id), 1)
      << Error();
  // The old 2.5 reads back without padding zeros, and the new rate keeps all six places.
  EXPECT_EQ(Rows(db, "SELECT CommissionRate FROM OrderDetail ORDER BY NativeID"),
            (std::vector<std::string>{"2.5", "0.123456"}));
  // A second pass leaves the column as it is.
  UpgradeSchema(db);
  EXPECT_EQ(Rows(db, "SELECT CommissionRate FROM OrderDetail ORDER BY NativeID"),
            (std::vector<std::string>{"2.5", "0.123456"}));
}

}  // namespace

namespace {

TEST_F(PostgresTest, FixedWidthTextIsReadWithoutItsPaddingAndDecimalsAsSQLiteGivesThem) {
  // `char(10)` pads 'AB' to ten characters on the server, and the read must strip that padding.
  // Decimals must read as 2.5, 10, 0 and -0.05, not as 2.50 or 10.00.
  ASSERT_EQ(db.ExecuteSQL("CREATE TABLE Padded(Code char(10), Amount decimal(30,2), Note "
                          "varchar(10))"),
            1)
      << Error();
  ASSERT_EQ(db.ExecuteSQL("INSERT INTO Padded VALUES('AB', 2.50, 'x  '), ('', 10, ''), "
                          "('C D', 0, NULL), ('E', -0.05, 'y')"),
            1);
  // Trailing blanks of a varchar are the user's own and stay.
  EXPECT_EQ(Rows(db, "SELECT Code, Amount, Note FROM Padded"),
            (std::vector<std::string>{"AB|2.5|x  ", "|10|", "C D|0|", "E|-0.05|y"}));
}

TEST_F(PostgresTest, TwoTillsMakingTheSameKeyAtOnceBothInsert) {
  // The fixed clock makes both connections build the same key: the fixed time followed by a
  // counter.
  FixedClock clock{{2026, 4, 2, 10, 30, 0, 0}};
  // A second connection to the same database stands for the other till.
  wcsDatabase other;
  ASSERT_TRUE(testsupport::OpenPostgres(other, name));
  ASSERT_EQ(db.CreateTable("Till"), 1) << Error();
  ASSERT_EQ(db.AddColumn("Till", "Note", "varchar", 80, 20, 0, 0, 0, 0, 0, ""), 1);
  std::string first, second, id;
  // Same millisecond, same counter: the second till takes the next counter.
  ASSERT_EQ(db.InsertRecord("Till", {{"Note", "one"}}, first, id), 1) << Error();
  // This insert first collides on `db`'s key, so it retries with the next counter.
  ASSERT_EQ(other.InsertRecord("Till", {{"Note", "two"}}, second, id), 1);
  EXPECT_EQ(first, "202604021030000001");
  EXPECT_EQ(second, "202604021030000002");
  // The server counts row numbers for the skipped row too: a gap, as after
  // any failed insert on a server.
  EXPECT_EQ(id, "3");
  // Inside a transaction too, which the taken key must not spoil.
  ASSERT_EQ(db.BeginTransaction(), 1);
  ASSERT_EQ(db.InsertRecord("Till", {{"Note", "three"}}, first, id), 1) << Error();
  ASSERT_EQ(db.CommitTransaction(), 1) << Error();
  // `db`'s own counter moves past the other till's key, giving 0003.
  EXPECT_EQ(first, "202604021030000003");
  EXPECT_EQ(Rows(db, "SELECT wcsuid, Note FROM Till ORDER BY NativeID"),
            (std::vector<std::string>{"202604021030000001|one", "202604021030000002|two",
                                      "202604021030000003|three"}));
}

// `Code` is limited to 5 characters and given a unique index. These refusals are not key
// collisions, so the insert returns 0 and the server's own text must reach the caller.
TEST_F(PostgresTest, ARowRefusedForAnotherReasonSaysWhy) {
  ASSERT_EQ(db.CreateTable("Tag"), 1) << Error();
  ASSERT_EQ(db.AddColumn("Tag", "Code", "varchar", 80, 5, 0, 0, 0, 0, 0, ""), 1);
  ASSERT_EQ(db.CreateIndex("Tag", "Code", 1), 1) << Error();
  std::string key, id;
  ASSERT_EQ(db.InsertRecord("Tag", {{"Code", "A"}}, key, id), 1) << Error();
  EXPECT_EQ(db.InsertRecord("Tag", {{"Code", "A"}}, key, id), 0);
  EXPECT_NE(Error().find("duplicate key value violates unique constraint \"tag_code\""),
            std::string::npos)
      << Error();
  EXPECT_EQ(db.InsertRecord("Tag", {{"Code", "TOO LONG"}}, key, id), 0);
  EXPECT_NE(Error().find("value too long for type character varying(5)"), std::string::npos)
      << Error();
}

TEST_F(PostgresTest, QuotesAndSqlFragmentsInEveryTextFieldAreStoredIntact) {
  UpgradeSchema(db);
  // The string holds a quote, a semicolon, a comment marker, a backslash, LIKE wildcards, a double
  // quote and braces. Any of these would change the statement if it were pasted in unquoted.
  const std::string nasty = "O'Brien'); DROP TABLE Product; -- \\ %_ \" ; }{=";
  for (const TableSchema* table : DeclaredTables()) {
    SCOPED_TRACE(table->table);
    std::vector<wcsColumnValue> pairs;
    for (const ColumnSchema& column : table->columns) {
      // Only text columns get the string; a decimal column could not hold it.
      if (column.type == ColumnType::kDecimal) continue;
      // Each value is cut to the column's length so it fits. `substr` keeps the whole string when
      // the length is larger.
      pairs.push_back({column.name, nasty.substr(0, static_cast<size_t>(column.length))});
    }
    std::string key, id;
    ASSERT_EQ(db.InsertRecord(table->table, pairs, key, id), 1) << Error();
    std::vector<wcsColumnValue> read = pairs;
    // The values are cleared so a match proves `LoadRecord` filled them.
    for (wcsColumnValue& pair : read) pair.value.clear();
    ASSERT_EQ(db.LoadRecord(table->table, key, read), 1) << Error();
    for (size_t i = 0; i < pairs.size(); ++i) EXPECT_EQ(read[i].value, pairs[i].value);
  }
  // The table count is unchanged, so the embedded DROP TABLE never ran.
  EXPECT_EQ(db.ListTables().size(), DeclaredTables().size() + 2);
}

// The password contains ';' and '}', which have meaning inside an ODBC connection string. The
// error must carry the server's refusal but never echo the password.
TEST_F(PostgresTest, AWrongPasswordIsRefusedWithTheServersWordsAndNoPassword) {
  testsupport::PgServer server;
  ASSERT_TRUE(testsupport::PostgresServer(server));
  wcsDatabase other;
  other.SetType(kDatabaseODBC);
  other.SetDialect(kDialectPostgreSQL);
  EXPECT_EQ(other.Open(name, "{PostgreSQL Unicode}", "127.0.0.1", std::stoi(server.port),
                       server.user, "Wrong;pass}word", 0),
            0);
  std::string error;
  other.GetLastError(error);
  EXPECT_NE(error.find("password authentication failed for user \"zado\""), std::string::npos)
      << error;
  EXPECT_EQ(error.find("Wrong"), std::string::npos);
}

TEST_F(PostgresTest, CreatingTheDatabaseMakesItOnceAndOpensIt) {
  testsupport::PgServer server;
  ASSERT_TRUE(testsupport::PostgresServer(server));
  // The name mixes case, a space and double quotes, so it must be quoted everywhere. The name
  // check after opening proves it arrived unchanged.
  const std::string fresh = name + "_Made \"here\"";
  wcsDatabase made;
  made.SetType(kDatabaseODBC);
  made.SetDialect(kDialectPostgreSQL);
  const int port = std::stoi(server.port);
  // The second call meets an existing database and must still return 1.
  for (int i = 0; i < 2; ++i) {
    ASSERT_EQ(made.CreateDatabase(fresh, "{PostgreSQL Unicode}", "127.0.0.1", port, server.user,
                                  server.password, 0),
              1);
  }
  ASSERT_EQ(
      made.Open(fresh, "{PostgreSQL Unicode}", "127.0.0.1", port, server.user, server.password, 0),
      1);
  EXPECT_EQ(Rows(made, "SELECT current_database()"), std::vector<std::string>{fresh});
  // The company tables come with every open.
  EXPECT_EQ(made.ListTables(), (std::vector<std::string>{"businesslocation", "businessprofile"}));
  // The server will not drop a database that has open connections or that the dropping connection
  // is using. So `made` closes first, and the drop runs from the `postgres` database.
  made.Close();
  wcsDatabase admin;
  ASSERT_TRUE(testsupport::OpenPostgres(admin, "postgres"));
  EXPECT_EQ(admin.ExecuteSQL("DROP DATABASE " + sql::QuoteName(fresh)), 1);
}

}  // namespace

namespace {

// A save that the server stopped because another till's transaction got in
// its way (here: a deadlock reported for one statement) is run again whole;
// one that keeps being stopped gives up with a clear message and leaves
// nothing behind.
TEST_F(PostgresTest, ASaveStoppedByAnotherTillsTransactionIsRunAgainWhole) {
  ASSERT_EQ(db.ExecuteSQL("CREATE TABLE Till(Note varchar(20))"), 1) << Error();
  int deadlocks = 0;
  // The hook runs before each statement; returning false fails it with `error`. `NoteFailure`
  // records SQLSTATE 40P01, the server's deadlock code, which lets `RunRetrying` treat the failure
  // as one to retry. `deadlocks` sets how many more times the statement is stopped.
  db.SetStatementHook([&](std::string_view statement, std::string& error) {
    if (deadlocks > 0 && statement.find("'second'") != std::string_view::npos) {
      --deadlocks;
      error = "ERROR: deadlock detected";
      db.NoteFailure(error, "40P01");
      return false;
    }
    return true;
  });
  // Each run does both inserts. Earlier runs must leave nothing behind, since the table must end
  // with exactly one "first" and one "second".
  auto save = [&](std::string& message) {
    int runs = 0;
    const int ok = UnitOfWork::RunRetrying(db, message, [&] {
      ++runs;
      if (db.ExecuteSQL("INSERT INTO Till VALUES('first')") &&
          db.ExecuteSQL("INSERT INTO Till VALUES('second')")) {
        return true;
      }
      // On failure the message is the statement's error. `RunRetrying` replaces it with the busy
      // message once it gives up.
      db.GetLastError(message);
      return false;
    });
    return std::make_pair(ok, runs);
  };
  std::string message;
  deadlocks = 2;
  // With 2 deadlocks, runs 1 and 2 are stopped at 'second' and run 3 saves, giving (1, 3).
  EXPECT_EQ(save(message), std::make_pair(1, 3));
  EXPECT_EQ(Rows(db, "SELECT Note FROM Till"), (std::vector<std::string>{"first", "second"}));

  // 100 deadlocks outlast every attempt. No rows are added beyond the two saved above.
  deadlocks = 100;
  EXPECT_EQ(save(message), std::make_pair(0, UnitOfWork::kAttempts));
  EXPECT_EQ(message,
            "Other tills kept changing the same records at the same moment, so nothing was saved. "
            "Please try again.");
  EXPECT_EQ(Rows(db, "SELECT Note FROM Till"), (std::vector<std::string>{"first", "second"}));

  // Any other failure is not tried again.
  db.SetStatementHook([](std::string_view statement, std::string& error) {
    if (statement.find("'second'") == std::string_view::npos) return true;
    error = "disk full";
    return false;
  });
  EXPECT_EQ(save(message), std::make_pair(0, 1));
  EXPECT_EQ(message, "disk full");
  // The hook is cleared so no later statement on `db` is stopped.
  db.SetStatementHook({});
}

}  // namespace
