/*
 * Tests the database version check against the headless toolkit, whose transcript records each
 * message shown. The fixture opens a database file in a temporary folder and brings its schema up
 * to date. Each case stores a chosen version row before CheckDatabaseVersion runs and compares the
 * outcome, the messages and the stored version.
 */
#include <gtest/gtest.h>

#include "app/DatabaseVersionCheck.h"
#include "db/ReadOnlyCursor.h"
#include "db/wcsDatabase.h"
#include "model/Record.h"
#include "model/SettingsTables.h"
#include "model/UpgradeSchema.h"
#include "support/HeadlessTest.h"

namespace {

class DatabaseVersionTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    // Open reports success as 1.
    ASSERT_EQ(db.Open(folder.File("shop.db"), "", "", 0, "", "", 0), 1);
    // This creates the tables, DatabaseVersion among them, that StoreVersion writes to.
    UpgradeSchema(db);
  }
  void StoreVersion(const std::string& version) {
    // Clearing first leaves at most one row, and an empty version leaves the table empty.
    db.ExecuteSQL("DELETE FROM DatabaseVersion");
    if (version.empty()) return;
    DatabaseVersion row;
    row.VersionNo = version;
    std::string message;
    ASSERT_EQ(record::Save(db, row, message), 1) << message;
  }

  TempFolder folder;
  wcsDatabase db;
};

TEST_F(DatabaseVersionTest, ThreeOutcomes) {
  const std::string rebuild[] = {"Your database is outdated. Click OK to rebuild the database.",
                                 "Rebuilding the Database, Please wait",
                                 "Rebuilding the database completed successfully"};
  const std::string older =
      "You are using an older version of the software, please download the latest update "
      "from\nour website at https://www.zadividorerav.example";
  // An old version, a missing one and an unreadable one all rebuild. 2.46 and 2.455, which is
  // below 2.46 as a number, both count as current. Only 2.50 is newer and shows the warning.
  struct Case {
    std::string stored;
    VersionCheckResult result;
    std::vector<std::string> messages;
  } cases[] = {
      {"2.40", VersionCheckResult::kRebuilt, {rebuild[0], rebuild[1], rebuild[2]}},
      {"", VersionCheckResult::kRebuilt, {rebuild[0], rebuild[1], rebuild[2]}},
      {"abc", VersionCheckResult::kRebuilt, {rebuild[0], rebuild[1], rebuild[2]}},
      {"2.46", VersionCheckResult::kCurrent, {}},
      {"2.455", VersionCheckResult::kCurrent, {}},
      {"2.50", VersionCheckResult::kNewerDatabase, {older}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    StoreVersion(c.stored);
    // The transcript grows across cases; only messages after this mark belong to the current case.
    size_t mark = toolkit.Transcript().size();
    EXPECT_EQ(CheckDatabaseVersion(db), c.result);
    std::vector<std::string> shown;
    for (size_t i = mark; i < toolkit.Transcript().size(); ++i) {
      shown.push_back(toolkit.Transcript()[i].text);
    }
    EXPECT_EQ(shown, c.messages);
    // A rebuild stores 2.46 and opens with a "Warning" message; the other outcomes leave the
    // stored row as it was.
    if (c.result == VersionCheckResult::kRebuilt) {
      EXPECT_EQ(toolkit.Transcript()[mark].title, "Warning");
      EXPECT_EQ(StoredDatabaseVersion(db), "2.46");
    } else {
      EXPECT_EQ(StoredDatabaseVersion(db), c.stored);
    }
    if (c.result == VersionCheckResult::kNewerDatabase) {
      EXPECT_EQ(toolkit.Transcript()[mark].title,
                "You are running an older version of the software");
    }
  }
}

// Running the rebuild twice still leaves exactly one row, holding 2.46.
TEST_F(DatabaseVersionTest, TheRebuildKeepsOneVersionRow) {
  StoreVersion("2.10");
  RebuildDatabaseCommand(db);
  RebuildDatabaseCommand(db);
  ReadOnlyCursor cursor(db, "SELECT count(*) AS n FROM DatabaseVersion");
  ASSERT_TRUE(cursor.Open() && cursor.Next());
  // The count comes back as text.
  EXPECT_EQ(cursor.Get("n"), "1");
  EXPECT_EQ(StoredDatabaseVersion(db), "2.46");
}

}  // namespace
