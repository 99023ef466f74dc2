// The automatic backups made behind the window, and the quick check that
// verifies them: the till goes on while a copy is made, the copy holds the
// database as it was when it began, closing waits for it, and a copy that
// lost rows or pages never takes a backup's name.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "db/Backups.h"
#include "db/ReadOnlyCursor.h"
#include "db/SqliteBackup.h"
#include "db/wcsDatabase.h"
#include "platform/Folders.h"
#include "support/TestSupport.h"

namespace {

// A statement on a connection of its own to a file.
bool RunOn(const std::string& path, const std::string& statement) {
  sqlite3* db = nullptr;
  bool ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
            sqlite3_exec(db, statement.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return ok;
}

std::string Value(wcsDatabase& db, const std::string& statement) {
  ReadOnlyCursor cursor(db, statement);
  EXPECT_TRUE(cursor.Open()) << cursor.Error();
  return cursor.Next() ? cursor.Get(size_t{0}) : std::string("<none>");
}

class AutomaticBackupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(db.Open(path, "", "", 0, "", "", 0), 1);
    ASSERT_EQ(db.ExecuteSQL("CREATE TABLE Sale (id INTEGER PRIMARY KEY, amount INTEGER)"), 1);
    ASSERT_EQ(db.ExecuteSQL("CREATE TABLE Note (id INTEGER PRIMARY KEY, text TEXT)"), 1);
    ASSERT_EQ(db.ExecuteSQL("CREATE INDEX NoteText ON Note(text)"), 1);
    ASSERT_EQ(db.BeginTransaction(), 1);
    for (int i = 0; i < 300; ++i) {
      ASSERT_EQ(db.ExecuteSQL("INSERT INTO Sale (amount) VALUES (" + std::to_string(i % 9) + ")"),
                1);
      ASSERT_EQ(db.ExecuteSQL("INSERT INTO Note (text) VALUES ('" + std::string(300, 'a' + i % 26) +
                              "')"),
                1);
    }
    ASSERT_EQ(db.CommitTransaction(), 1);
    backups::Configure({place, [this](const std::string& line) { Log(line); },
                        [this](const std::string& text, const std::string& title) {
                          shown.push_back(title + " | " + text);
                          shownOn.push_back(std::this_thread::get_id());
                        }});
  }
  void TearDown() override {
    backups::WaitForBackups();
    backups::SetStageHook({});
    backups::Configure({});
  }
  void Log(const std::string& line) {
    std::lock_guard<std::mutex> lock(logMutex);
    log.push_back(line);
  }
  std::vector<std::string> Logged() {
    std::lock_guard<std::mutex> lock(logMutex);
    return log;
  }
  std::string Backup(const std::string& name) const { return place.folder + "/" + name; }
  // Files in the backups folder, hidden ones too.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    if (!std::filesystem::exists(place.folder)) return names;
    for (const auto& entry : std::filesystem::directory_iterator(place.folder)) {
      names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  TempFolder folder;
  const std::string path = folder.File("VuDadezad.db");
  FixedClock clock{{2026, 12, 13, 18, 30, 5, 0}};
  backups::Place place{folder.File("backups"), "VuDadezad", 5};
  wcsDatabase db;
  std::mutex logMutex;
  std::vector<std::string> log;
  std::vector<std::string> shown;
  std::vector<std::thread::id> shownOn;
};

TEST_F(AutomaticBackupTest, TheTillGoesOnWhileTheCopyIsMadeAndClosingWaitsForIt) {
  // The copy is held once it is made, until the till has sold.
  std::atomic<bool> copied{false}, sold{false};
  backups::SetStageHook([&](std::string_view stage) {
    if (stage != "copied") return;
    copied = true;
    while (!sold) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  });
  EXPECT_EQ(backups::ProgressText(), "");
  EXPECT_TRUE(backups::StartFirstOfDay(db));
  EXPECT_TRUE(backups::Running());
  EXPECT_EQ(backups::ProgressText(), "Backing up the database...");
  while (!copied) std::this_thread::sleep_for(std::chrono::milliseconds(2));
  // A sale is written and read while the copy is checked.
  ASSERT_EQ(db.ExecuteSQL("INSERT INTO Sale (amount) VALUES (1000)"), 1);
  EXPECT_EQ(Value(db, "SELECT count(*) FROM Sale"), "301");
  EXPECT_EQ(Files(), std::vector<std::string>{".VuDadezad-20261213-183005.db." +
                                              std::to_string(::getpid()) + ".partial"});
  sold = true;
  backups::WaitForBackups();
  EXPECT_FALSE(backups::Running());
  EXPECT_EQ(backups::ProgressText(), "Backup made at 18:30");
  const std::string made = Backup("VuDadezad-20261213-183005.db");
  EXPECT_EQ(Logged(), std::vector<std::string>{"Backup made (first start of the day): " + made});
  EXPECT_EQ(Files(), std::vector<std::string>{"VuDadezad-20261213-183005.db"});
  // The copy holds the database as it was when it began, and passes the full check.
  std::string error;
  EXPECT_TRUE(sqlitebackup::CheckFile(made, error)) << error;
  wcsDatabase copy;
  ASSERT_EQ(copy.Open(made, "", "", 0, "", "", 0), 1);
  EXPECT_EQ(Value(copy, "SELECT count(*) || ' ' || sum(amount) FROM Sale"), "300 1191");
  // One a day: the next start of the same day asks for none.
  EXPECT_FALSE(backups::StartFirstOfDay(db));
  EXPECT_TRUE(shown.empty());
}

TEST_F(AutomaticBackupTest, BackupsAskedForOneAfterAnotherAreMadeInTurn) {
  EXPECT_TRUE(backups::StartAutomatic(db, "shift closed"));
  EXPECT_TRUE(backups::StartAutomatic(db, "shift closed"));
  // Made at once, after the two behind the window.
  EXPECT_TRUE(backups::MakeAutomatic(db, "before the schema upgrade"));
  backups::WaitForBackups();
  EXPECT_EQ(Logged(), (std::vector<std::string>{
                          "Backup made (shift closed): " + Backup("VuDadezad-20261213-183005.db"),
                          "Backup made (shift closed): " + Backup("VuDadezad-20261213-183005-2.db"),
                          "Backup made (before the schema upgrade): " +
                              Backup("VuDadezad-20261213-183005-3.db")}));
  // Nothing is asked for a server database or without a backups folder.
  backups::Configure({});
  EXPECT_FALSE(backups::StartAutomatic(db, "shift closed"));
  wcsDatabase closed;
  EXPECT_FALSE(backups::StartAutomatic(closed, "shift closed"));
}

TEST_F(AutomaticBackupTest, AFailureBehindTheWindowIsShownOnceOnTheWindowsThread) {
  // The backups folder is taken by a file: no copy can be made there.
  WriteFile(place.folder, "not a folder");
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(backups::StartAutomatic(db, "shift closed"));
    backups::WaitForBackups();
  }
  const std::string error = "The backups folder " + place.folder + " cannot be created";
  EXPECT_EQ(Logged(), (std::vector<std::string>{"Backup failed (shift closed): " + error,
                                                "Backup failed (shift closed): " + error}));
  EXPECT_EQ(shown,
            std::vector<std::string>{"Backup | " + backups::FailureText(error, place.folder)});
  EXPECT_EQ(shownOn, std::vector<std::thread::id>{std::this_thread::get_id()});
  EXPECT_EQ(backups::ProgressText(), "The database could not be backed up");
}

// What the quick check finds in a copy that went wrong after it was
// written, and what it leaves behind: nothing.
TEST_F(AutomaticBackupTest, TheQuickCheckRefusesACopyThatLostRowsOrPages) {
  const std::string partial = sqlitebackup::PartialName(Backup("VuDadezad-20261213-183005.db"));
  struct Case {
    const char* what;
    std::function<void()> spoil;
    std::string reason;
  } cases[] = {
      {"a row gone", [&] { RunOn(partial, "DELETE FROM Sale WHERE id=7"); },
       "the copy did not pass its quick check (table Sale: 299 rows in the copy, 300 in the "
       "database)"},
      {"a table gone", [&] { RunOn(partial, "DROP TABLE Note"); },
       "the copy did not pass its quick check (table Note: missing in the copy, 300 in the "
       "database)"},
      {"pages overwritten",
       [&] {
         // Every page after the first few is overwritten, and the header's
         // change counter with them, so that nothing is read from memory.
         std::FILE* file = std::fopen(partial.c_str(), "r+b");
         ASSERT_NE(file, nullptr);
         const std::string junk(4096 * 20, '\x5a');
         std::fseek(file, 4096 * 3, SEEK_SET);
         std::fwrite(junk.data(), 1, junk.size(), file);
         std::fseek(file, 24, SEEK_SET);
         std::fwrite("\x7f\x7f\x7f\x7f", 1, 4, file);
         std::fclose(file);
       },
       "the copy did not pass its quick check ("},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string made, error;
    const bool ok = backups::Make(
        db, place, made, error,
        [&](std::string_view stage) {
          if (stage == "copied") c.spoil();
        },
        true, sqlitebackup::Check::kQuick);
    EXPECT_FALSE(ok);
    const std::string head = "The backup could not be written to " + place.folder + ": ";
    EXPECT_EQ(error.substr(0, head.size() + c.reason.size()), head + c.reason);
    EXPECT_EQ(Files(), std::vector<std::string>{});
  }
  // The same copy left alone passes, and the full check finds it whole.
  std::string made, error;
  ASSERT_TRUE(backups::Make(db, place, made, error, {}, true, sqlitebackup::Check::kQuick))
      << error;
  EXPECT_TRUE(sqlitebackup::CheckFile(made, error, sqlitebackup::Check::kQuick)) << error;
  EXPECT_TRUE(sqlitebackup::CheckFile(made, error)) << error;
}

}  // namespace
