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

}  // namespace
