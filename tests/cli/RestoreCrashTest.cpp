// A restore killed in the middle: the tool runs in a child process that is
// killed (SIGKILL, as a power cut or a crash would stop it) at its first
// step, then at its second, and so on until it runs to its end. After every
// kill the database opens, passes its integrity check and is either the
// database as it was or the restored one, never a mix; the next restore
// cleans up what the stopped one left.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/AdminFixture.h"
#include "support/KillMidWrite.h"

namespace {

using admintest::Orders;
using admintest::Rows;
using Lines = std::vector<std::string>;

class RestoreCrashTest : public admintest::AdminFixture {
 protected:
  void PutBack(const std::string& pristine) {
    for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(Database() + suffix);
    std::filesystem::copy_file(pristine, Database());
  }
};

TEST_F(RestoreCrashTest, AKilledRestoreLeavesTheOldOrTheRestoredDatabase) {
  AddOrder("kept in the backup");
  const std::string backup = other.File("backup.db");
  ASSERT_EQ(Run({"backup", backup}), 0) << err;
  AddOrder("made after the backup");
  const std::string pristine = other.File("pristine.db");
  ASSERT_EQ(Run({"backup", pristine}), 0) << err;

  const Lines old{"kept in the backup", "made after the backup"};
  const Lines restored{"kept in the backup"};
  int kills = 0;
  bool sawOld = false, sawRestored = false;
  PutBack(pristine);
  testsupport::KillAtEachStep(
      [&](const std::function<void(std::string_view)>& hook) {
        std::ostringstream outStream, errStream;
        return RunAdmin({"--root", root.Path(), "restore", backup}, outStream, errStream, hook) ==
               0;
      },
      [&](int) {
        EXPECT_EQ(Rows(Database(), "PRAGMA integrity_check"), Lines{"ok"});
        const Lines found = Orders(Database());
        ++kills;
        EXPECT_TRUE(found == old || found == restored) << testing::PrintToString(found);
        sawOld |= found == old;
        sawRestored |= found == restored;
        PutBack(pristine);
      },
      [&] {
        EXPECT_EQ(Rows(Database(), "PRAGMA integrity_check"), Lines{"ok"});
        EXPECT_EQ(Orders(Database()), restored);
      },
      50);
  // The steps: locked; the database kept aside (copied, checked, placed),
  // kept; the backup's copy (copied, checked, placed); the logs cleared;
  // renamed into place.
  EXPECT_EQ(kills, 10);
  EXPECT_TRUE(sawOld);
  EXPECT_TRUE(sawRestored);
  // What the stopped restores left beside the database went with the last.
  EXPECT_EQ(Files(Data()), (Lines{"VuDadezad.db", "VuDadezad.db.inuse", "VuDadezad.ini"}));
}

}  // namespace
