// Queries of one shape share a prepared statement with their values bound:
// the values are taken out of the text exactly, and a query that cannot be
// shared runs as it is.
#include <gtest/gtest.h>

#include "db/ReadOnlyCursor.h"
#include "db/SqlText.h"
#include "db/wcsDatabase.h"
#include "support/TestSupport.h"

namespace {

TEST(SharedStatementTest, QuotedValuesAreTakenOutOfSelectQueriesOnly) {
  struct Case {
    const char* statement;
    bool shared;
    const char* shape;
    std::vector<std::string> values;
  } cases[] = {
      {"SELECT a FROM t WHERE b='x' AND c='O''Neil'",
       true,
       "SELECT a FROM t WHERE b=? AND c=?",
       {"x", "O'Neil"}},
      {"  select * from t where name LIKE '%50\\%%' ESCAPE '\\'",
       true,
       "  select * from t where name LIKE ? ESCAPE ?",
       {"%50\\%%", "\\"}},
      {"SELECT \"it's\" FROM t WHERE a=''", true, "SELECT \"it's\" FROM t WHERE a=?", {""}},
      {"SELECT a FROM t WHERE n=5", false, "", {}},            // nothing to take out
      {"SELECT a FROM t WHERE b=? AND c='x'", false, "", {}},  // a parameter already
      {"SELECT a FROM t -- 'x'", false, "", {}},               // a comment
      {"SELECT a FROM t WHERE b='x", false, "", {}},           // unclosed
      {"UPDATE t SET a='x'", false, "", {}},
      {"INSERT INTO t VALUES('x')", false, "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    std::string shape;
    std::vector<std::string> values;
    EXPECT_EQ(sql::Parameterize(c.statement, shape, values), c.shared);
    if (c.shared) {
      EXPECT_EQ(shape, c.shape);
      EXPECT_EQ(values, c.values);
    }
  }
}

TEST(SharedStatementTest, WritesGiveUpTheirQuotedValuesAndTheirNumbers) {
  using Bound = std::vector<std::pair<std::string, bool>>;  // text, number
  struct Case {
    const char* statement;
    bool taken;
    const char* shape;
    Bound values;
  } cases[] = {
      {"INSERT INTO t(a,b) VALUES('x','O''Neil')",
       true,
       "INSERT INTO t(a,b) VALUES(?,?)",
       {{"x", false}, {"O'Neil", false}}},
      {"UPDATE Product SET Stock=COALESCE(Stock,0)+CASE k WHEN 'a' THEN -2 WHEN 'b' THEN 12.50 "
       "END WHERE Tax1Rate=7",
       true,
       "UPDATE Product SET Stock=COALESCE(Stock,?)+CASE k WHEN ? THEN -? WHEN ? THEN ? END WHERE "
       "Tax1Rate=?",
       {{"0", true}, {"a", false}, {"2", true}, {"b", false}, {"12.50", true}, {"7", true}}},
      {"update c set Balance=ROUND(Balance+-150.00,2) where k='1'",
       true,
       "update c set Balance=ROUND(Balance+-?,?) where k=?",
       {{"150.00", true}, {"2", true}, {"1", false}}},
      // A number that touches a name, and a quoted name, stay as they are.
      {"DELETE FROM \"t 1\" WHERE n=1e5 AND t2.a='x'",
       true,
       "DELETE FROM \"t 1\" WHERE n=1e5 AND t2.a=?",
       {{"x", false}}},
      // Where a number names a column, the numbers stay.
      {"INSERT INTO t SELECT a FROM u WHERE b='x' GROUP BY 1",
       true,
       "INSERT INTO t SELECT a FROM u WHERE b=? GROUP BY 1",
       {{"x", false}}},
      {"DELETE FROM t WHERE a='x'; DROP TABLE t", false, "", {}},  // two statements
      {"UPDATE t SET a=? WHERE b='x'", false, "", {}},
      {"CREATE TABLE t (a TEXT DEFAULT 'x')", false, "", {}},
      {"SELECT a FROM t WHERE b='x'", false, "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    std::string shape;
    std::vector<sql::BoundValue> values;
    EXPECT_EQ(sql::ParameterizeWrite(c.statement, shape, values), c.taken);
    if (!c.taken) continue;
    EXPECT_EQ(shape, c.shape);
    Bound found;
    for (const sql::BoundValue& v : values) found.emplace_back(v.text, v.number);
    EXPECT_EQ(found, c.values);
  }
  // For a server, which types a value before it sees it, a write that holds
  // a number is left whole; one with quoted values only is taken apart.
  std::string shape;
  std::vector<sql::BoundValue> values;
  EXPECT_FALSE(sql::ParameterizeWrite("UPDATE t SET n=n+2 WHERE a='x'", shape, values, false));
  EXPECT_TRUE(
      sql::ParameterizeWrite("UPDATE t SET Tax1Rate='7' WHERE a='x'", shape, values, false));
  EXPECT_EQ(shape, "UPDATE t SET Tax1Rate=? WHERE a=?");
}

class SharedStatementDbTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(db.Open(folder.File("shop.db"), "", "", 0, "", "", 0), 1);
    ASSERT_TRUE(db.ExecuteSQL("CREATE TABLE t (a TEXT, b TEXT)"));
    ASSERT_TRUE(db.ExecuteSQL("INSERT INTO t VALUES ('1','x'),('2','O''Neil'),('3','x'),('4','')"));
  }
  std::vector<std::string> Read(const std::string& statement) {
    ReadOnlyCursor cursor(db, statement);
    EXPECT_TRUE(cursor.Open()) << cursor.Error();
    std::vector<std::string> rows;
    while (cursor.Next()) rows.push_back(cursor.Get(size_t{0}));
    EXPECT_EQ(cursor.Error(), "");
    return rows;
  }

  TempFolder folder;
  wcsDatabase db;
};

TEST_F(SharedStatementDbTest, OneShapeServesEveryValueAndNestedCursors) {
  for (int round = 0; round < 3; ++round) {
    EXPECT_EQ(Read("SELECT a FROM t WHERE b='x' ORDER BY a"), (std::vector<std::string>{"1", "3"}));
    EXPECT_EQ(Read("SELECT a FROM t WHERE b='O''Neil' ORDER BY a"), std::vector<std::string>{"2"});
    EXPECT_EQ(Read("SELECT a FROM t WHERE b='' ORDER BY a"), std::vector<std::string>{"4"});
    EXPECT_EQ(Read("SELECT a FROM t WHERE b='none' ORDER BY a"), std::vector<std::string>{});
  }
  // Two cursors of one shape open at once each keep their own rows.
  ReadOnlyCursor outer(db, "SELECT a FROM t WHERE b='x' ORDER BY a");
  ASSERT_TRUE(outer.Open());
  std::vector<std::string> pairs;
  while (outer.Next()) {
    ReadOnlyCursor inner(db, "SELECT a FROM t WHERE b='O''Neil' ORDER BY a");
    ASSERT_TRUE(inner.Open());
    while (inner.Next()) pairs.push_back(outer.Get(size_t{0}) + inner.Get(size_t{0}));
  }
  EXPECT_EQ(pairs, (std::vector<std::string>{"12", "32"}));
  // A query of a table that is gone fails with SQLite's own words; a
  // table made again is read afresh.
  ASSERT_TRUE(db.ExecuteSQL("DROP TABLE t"));
  ReadOnlyCursor gone(db, "SELECT a FROM t WHERE b='x' ORDER BY a");
  EXPECT_FALSE(gone.Open());
  EXPECT_EQ(gone.Error(), "no such table: t");
  ASSERT_TRUE(db.ExecuteSQL("CREATE TABLE t (a TEXT, b TEXT)"));
  ASSERT_TRUE(db.ExecuteSQL("INSERT INTO t VALUES ('9','x')"));
  EXPECT_EQ(Read("SELECT a FROM t WHERE b='x' ORDER BY a"), std::vector<std::string>{"9"});
  // Closed and opened again, nothing kept from the old file is used.
  db.Close();
  ASSERT_EQ(db.Open(folder.File("other.db"), "", "", 0, "", "", 0), 1);
  ReadOnlyCursor other(db, "SELECT a FROM t WHERE b='x' ORDER BY a");
  EXPECT_FALSE(other.Open());
  EXPECT_EQ(other.Error(), "no such table: t");
}

TEST_F(SharedStatementDbTest, WritesOfOneShapeStoreEachValueAsTheTextWouldHave) {
  ASSERT_TRUE(db.ExecuteSQL("CREATE TABLE s (k TEXT, n NUMERIC, d DECIMAL(10,2), note TEXT)"));
  int statements = 0;
  db.SetStatementHook([&](std::string_view, std::string&) {
    ++statements;
    return true;
  });
  for (int round = 0; round < 3; ++round) {
    const std::string k = "k" + std::to_string(round);
    ASSERT_TRUE(db.ExecuteSQL("INSERT INTO s VALUES('" + k + "', 0, '2.50', 'it''s -- fine; ok')"));
    EXPECT_EQ(db.RowsAffected(), 1);
    ASSERT_TRUE(db.ExecuteSQL("UPDATE s SET n=COALESCE(n,0)+" + std::to_string(round + 2) +
                              ", d=ROUND(d+-0.25,2) WHERE k='" + k + "'"));
    EXPECT_EQ(db.RowsAffected(), 1);
  }
  db.SetStatementHook({});
  EXPECT_EQ(statements, 6);
  EXPECT_EQ(Read("SELECT k || ':' || n || ':' || typeof(n) || ':' || d || ':' || note FROM s "
                 "ORDER BY k"),
            (std::vector<std::string>{"k0:2:integer:2.25:it's -- fine; ok",
                                      "k1:3:integer:2.25:it's -- fine; ok",
                                      "k2:4:integer:2.25:it's -- fine; ok"}));
  // A value where the engine takes no parameter runs as it was written.
  ASSERT_TRUE(db.ExecuteSQL("INSERT INTO s(k, n) VALUES('cast', CAST('5' AS DECIMAL(10,2)))"));
  EXPECT_EQ(Read("SELECT n FROM s WHERE k='cast'"), std::vector<std::string>{"5"});
  // A failed write says why in SQLite's words, and one that changes no row
  // says so.
  EXPECT_FALSE(db.ExecuteSQL("UPDATE nowhere SET n=1 WHERE k='x'"));
  std::string error;
  db.GetLastError(error);
  EXPECT_EQ(error, "no such table: nowhere");
  ASSERT_TRUE(db.ExecuteSQL("DELETE FROM s WHERE k='none'"));
  EXPECT_EQ(db.RowsAffected(), 0);
}

}  // namespace
