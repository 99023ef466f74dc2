// A unit of work commits only when told to and rolls back on every other
// path; a location scope always puts the location back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/LocationScope.h"
#include "db/ReadOnlyCursor.h"
#include "db/UnitOfWork.h"
#include "db/wcsDatabase.h"
#include "support/TestSupport.h"

namespace {

// Each test gets a fresh database with a Till table and a hook that sees every statement it runs,
// so a test can check what was sent and make chosen statements fail.
class UnitOfWorkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(db.Open(folder.File("shop.db"), "", "", 0, "", "", 0), 1);
    ASSERT_EQ(db.ExecuteSQL("CREATE TABLE Till (Note varchar(20))"), 1);
    // The hook records the text first, then fails any statement that begins with failing (rfind at
    // position 0 is a prefix test), handing back "disk I/O error"; with failing empty every
    // statement passes.
    db.SetStatementHook([this](std::string_view s, std::string& error) {
      statements.emplace_back(s);
      if (!failing.empty() && std::string(s).rfind(failing, 0) == 0) {
        error = "disk I/O error";
        return false;
      }
      return true;
    });
  }
  // The hook captures this and reaches statements and failing, which are destroyed before db, so
  // it is removed here.
  void TearDown() override { db.SetStatementHook({}); }
  std::string Notes() {
    ReadOnlyCursor c(db, "SELECT group_concat(Note) FROM Till");
    // group_concat over an empty table still gives one row, read as an empty string; "?" stands
    // only for a cursor that failed to open or gave no row.
    return c.Open() && c.Next() ? c.Get(size_t{0}) : "?";
  }

  TempFolder folder;
  wcsDatabase db;
  std::vector<std::string> statements;
  std::string failing;
  std::string message;
};

TEST_F(UnitOfWorkTest, CommitsOnlyWhenToldAndRollsBackOnEveryOtherPath) {
  {
    // Leaving this block without Commit rolls the insert back, which the empty Notes below shows.
    UnitOfWork work(db, message);
    ASSERT_TRUE(work.Active());
    db.ExecuteSQL("INSERT INTO Till VALUES('left')");
  }  // an early way out
  EXPECT_EQ(Notes(), "");
  {
    UnitOfWork work(db, message);
    db.ExecuteSQL("INSERT INTO Till VALUES('kept')");
    EXPECT_TRUE(work.Commit());
    EXPECT_FALSE(work.Active());
  }
  EXPECT_EQ(Notes(), "kept");
  EXPECT_EQ(statements.front(), "BEGIN IMMEDIATE TRANSACTION");

  EXPECT_EQ(UnitOfWork::Run(db, message,
                            [&] { return db.ExecuteSQL("INSERT INTO Till VALUES('run')") != 0; }),
            1);
  EXPECT_EQ(UnitOfWork::Run(db, message,
                            [&] {
                              db.ExecuteSQL("INSERT INTO Till VALUES('undone')");
                              return false;
                            }),
            0);
  EXPECT_EQ(Notes(), "kept,run");

  // With COMMIT failing, Run reports 0, the message carries the hook's error, and the 'x' row is
  // not kept.
  failing = "COMMIT";
  EXPECT_EQ(UnitOfWork::Run(db, message,
                            [&] { return db.ExecuteSQL("INSERT INTO Till VALUES('x')") != 0; }),
            0);
  EXPECT_EQ(message, "disk I/O error");
  failing = "BEGIN";
  message.clear();
  UnitOfWork refused(db, message);
  EXPECT_FALSE(refused.Active());
  EXPECT_EQ(message, "disk I/O error");
  EXPECT_FALSE(refused.Commit());
  failing.clear();
  EXPECT_EQ(Notes(), "kept,run");
}

TEST_F(UnitOfWorkTest, ALocationScopePutsTheLocationBack) {
  db.SetLocationCode("1");
  {
    LocationScope there(db, "7");
    EXPECT_EQ(db.GetLocationCode(), "7");
  }
  EXPECT_EQ(db.GetLocationCode(), "1");
  {
    LocationScope here(db, "");  // no code: stays where it is
    EXPECT_EQ(db.GetLocationCode(), "1");
  }
  EXPECT_EQ(db.GetLocationCode(), "1");
}

}  // namespace
