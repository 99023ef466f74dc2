// The embedded database's journal and its backups: a write-ahead log with a
// full sync, verified copies under their names, the number kept, and what a
// full disk, a folder that cannot be written and a process killed in the
// middle of a backup leave behind.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "db/Backups.h"
#include "db/ReadOnlyCursor.h"
#include "db/SqliteBackup.h"
#include "db/WithoutRoot.h"
#include "db/wcsDatabase.h"
#include "platform/Folders.h"
#include "support/KillMidWrite.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kEdition = "VuDadezad";

// What a database file holds, read on a connection of its own: the answer of
// the integrity check, then the number and the sum of the sales.
std::string Contents(const std::string& path) {
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return "cannot open";
  }
  std::string text = sqlitebackup::IntegrityCheck(db);
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT count(*), sum(amount) FROM Sale", -1, &statement, nullptr) ==
          SQLITE_OK &&
      sqlite3_step(statement) == SQLITE_ROW) {
    text += " " + std::to_string(sqlite3_column_int64(statement, 0)) + " sales " +
            std::to_string(sqlite3_column_int64(statement, 1));
  } else {
    text += std::string(" ") + sqlite3_errmsg(db);
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
  return text;
}

std::string Value(wcsDatabase& db, const std::string& statement) {
  ReadOnlyCursor cursor(db, statement);
  EXPECT_TRUE(cursor.Open()) << cursor.Error();
  return cursor.Next() ? cursor.Get(size_t{0}) : std::string("<none>");
}

std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names = folders::FileNames(folder);
  std::sort(names.begin(), names.end());
  return names;
}

class BackupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(db.Open(path, "", "", 0, "", "", 0), 1);
    ASSERT_EQ(
        db.ExecuteSQL("CREATE TABLE Sale (id INTEGER PRIMARY KEY, amount INTEGER, note TEXT)"), 1);
    AddSales(db, 200);
  }

  // Sales of 1, 2, 3... with a note long enough to fill some pages.
  static void AddSales(wcsDatabase& database, int count) {
    ASSERT_EQ(database.BeginTransaction(), 1);
    for (int i = 0; i < count; ++i) {
      ASSERT_EQ(database.ExecuteSQL("INSERT INTO Sale (amount, note) VALUES (" +
                                    std::to_string(i % 7 + 1) + ", '" +
                                    std::string(120, static_cast<char>('a' + i % 26)) + "')"),
                1);
    }
    ASSERT_EQ(database.CommitTransaction(), 1);
  }

  std::string Backup(const std::string& name) const { return place.folder + "/" + name; }

  TempFolder folder;
  const std::string path = folder.File("VuDadezad.db");
  FixedClock clock{{2026, 12, 13, 18, 30, 5, 0}};
  backups::Place place{folder.File("backups"), kEdition, 3};
  wcsDatabase db;
};

// ------------------------------------------------------------ the journal

TEST_F(BackupTest, TheDatabaseRunsWithAWriteAheadLogAndAFullSyncAtEveryCommit) {
  EXPECT_EQ(Value(db, "PRAGMA journal_mode"), "wal");
  EXPECT_EQ(Value(db, "PRAGMA synchronous"), "2");
  // A report reads while a sale is being written, and sees the sale once
  // it is committed.
  wcsDatabase report;
  ASSERT_EQ(report.Open(path, "", "", 0, "", "", 0), 1);
  EXPECT_EQ(Value(report, "PRAGMA synchronous"), "2");
  ASSERT_EQ(db.BeginTransaction(), 1);
  ASSERT_EQ(db.ExecuteSQL("INSERT INTO Sale (amount) VALUES (1000)"), 1);
  EXPECT_EQ(Value(report, "SELECT count(*) FROM Sale"), "200");
  ASSERT_EQ(db.CommitTransaction(), 1);
  EXPECT_EQ(Value(report, "SELECT count(*) FROM Sale"), "201");
  // Closed, the log is back in the file: the file alone holds every sale.
  report.Close();
  db.Close();
  EXPECT_FALSE(fs::exists(path + "-wal") && fs::file_size(path + "-wal") > 0);
  fs::copy_file(path, folder.File("copy.db"));
  EXPECT_EQ(Contents(folder.File("copy.db")), "ok 201 sales 1794");
}

// ------------------------------------------------------------ backups

TEST_F(BackupTest, ABackupIsAWholeCheckedPlainCopyUnderItsName) {
  std::string made, error;
  ASSERT_TRUE(backups::Make(db, place, made, error)) << error;
  EXPECT_EQ(made, Backup("VuDadezad-20261213-183005.db"));
  EXPECT_EQ(Contents(made), "ok 200 sales 794");
  EXPECT_TRUE(sqlitebackup::CheckFile(made, error)) << error;
  // One plain file: no log beside it, and it opens read only anywhere.
  EXPECT_EQ(Names(place.folder), std::vector<std::string>{"VuDadezad-20261213-183005.db"});
  {
    wcsDatabase copy;
    ASSERT_EQ(copy.Open(made, "", "", 0, "", "", 0), 1);
    EXPECT_EQ(Value(copy, "SELECT count(*) FROM Sale"), "200");
  }
  // Two more in the same second are numbered, the newest last; the sales
  // made in between are in the newer one only.
  AddSales(db, 10);
  ASSERT_TRUE(backups::Make(db, place, made, error)) << error;
  EXPECT_EQ(made, Backup("VuDadezad-20261213-183005-2.db"));
  ASSERT_TRUE(backups::Make(db, place, made, error)) << error;
  EXPECT_EQ(made, Backup("VuDadezad-20261213-183005-3.db"));
  EXPECT_EQ(Contents(made), "ok 210 sales 828");
  EXPECT_EQ(backups::List(place),
            (std::vector<std::string>{Backup("VuDadezad-20261213-183005.db"),
                                      Backup("VuDadezad-20261213-183005-2.db"),
                                      Backup("VuDadezad-20261213-183005-3.db")}));
  EXPECT_TRUE(backups::MadeOn(place, "20261213"));
  EXPECT_FALSE(backups::MadeOn(place, "20261212"));
  // A server database is not copied this way.
  wcsDatabase server;
  server.SetType(kDatabaseODBC);
  EXPECT_FALSE(backups::Make(server, place, made, error));
  EXPECT_EQ(error, "Only the embedded database is backed up this way");
}

TEST_F(BackupTest, OnlyTheNewestAreKeptAndNothingElseIsTouched) {
  fs::create_directories(place.folder);
  for (const char* other : {"Other-20200101-000000.db", "notes.txt", "VuDadezad.db"}) {
    WriteFile(Backup(other), "kept");
  }
  // A copy stopped part way long ago goes; one being written now stays.
  const std::string stale = Backup(".VuDadezad-20261212-080000.db.4242.partial");
  const std::string fresh = Backup(".VuDadezad-20261213-183000.db.4243.partial");
  // With the journal and log SQLite keeps beside a copy.
  for (const std::string& file : {stale, stale + "-wal", stale + "-shm", fresh, fresh + "-wal"}) {
    WriteFile(file, "half");
  }
  for (const std::string& file : {stale, stale + "-wal", stale + "-shm"}) {
    fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::hours(2));
  }
  std::string made, error;
  for (int i = 0; i < 5; ++i) {
    ASSERT_TRUE(backups::Make(db, place, made, error)) << error;
    clock.Advance(61 * 1000);
  }
  EXPECT_EQ(Names(place.folder),
            (std::vector<std::string>{
                ".VuDadezad-20261213-183000.db.4243.partial",
                ".VuDadezad-20261213-183000.db.4243.partial-wal", "Other-20200101-000000.db",
                "VuDadezad-20261213-183207.db", "VuDadezad-20261213-183308.db",
                "VuDadezad-20261213-183409.db", "VuDadezad.db", "notes.txt"}));
}

TEST(BackupNamesTest, ABackupIsKnownByItsName) {
  struct Case {
    const char* name;
    bool backup;
    const char* date;
  };
  const Case cases[] = {
      {"VuDadezad-20261213-183005.db", true, "20261213"},
      {"VuDadezad-20261213-183005-2.db", true, "20261213"},
      {"VuDadezad-20261213-183005-9999.db", true, "20261213"},
      {"VuDadezad-20261213-183005.dump", true, "20261213"},
      {"VuDadezad-20261213-183005-2.dump", true, "20261213"},
      {"VuDadezad-20261213-183005-damaged.db", false, ""},
      {"VuDadezad-20261213-183005.db.dump", false, ""},
      {"VuDadezad-20261213-183005-1.db", false, ""},
      {"VuDadezad-20261213-183005-10000.db", false, ""},
      {"VuDadezad-20261213-183005-x.db", false, ""},
      {"VuDadezad-20261213-1830.db", false, ""},
      {"VuDadezad-2026121a-183005.db", false, ""},
      {"VuDadezad-20261213_183005.db", false, ""},
      {"VuDadezad-20261213-183005.db.partial", false, ""},
      {"Other-20261213-183005.db", false, ""},
      {"VuDadezad.db", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string date;
    EXPECT_EQ(backups::IsBackupName(kEdition, c.name, &date), c.backup);
    EXPECT_EQ(date, c.date);
  }
  EXPECT_EQ(backups::FileName(kEdition, {2027, 1, 2, 3, 4, 5, 600}),
            "VuDadezad-20270102-030405.db");
}

// ------------------------------------------------------------ faults

// Makes the disk look full to the files of copies being made (the names
// with ".partial"): their writes past the first `room` bytes fail with
// ENOSPC, as a full disk fails them. Everything else writes as usual.
class FullDiskForCopies {
 public:
  explicit FullDiskForCopies(long long room) {
    room_ = room;
    written_ = 0;
    vfs_ = sqlite3_vfs_find("unix");
    for (const char* name : {"pwrite64", "pwrite", "write"}) {
      if (!vfs_->xGetSystemCall(vfs_, name)) continue;
      const std::string call = name;
      if (call == "write") {
        original_write_ = reinterpret_cast<WriteCall>(vfs_->xGetSystemCall(vfs_, name));
        vfs_->xSetSystemCall(vfs_, name, reinterpret_cast<sqlite3_syscall_ptr>(&Write));
      } else if (call == "pwrite") {
        original_pwrite_ = reinterpret_cast<PwriteCall>(vfs_->xGetSystemCall(vfs_, name));
        vfs_->xSetSystemCall(vfs_, name, reinterpret_cast<sqlite3_syscall_ptr>(&Pwrite));
      } else {
        original_pwrite64_ = reinterpret_cast<PwriteCall>(vfs_->xGetSystemCall(vfs_, name));
        vfs_->xSetSystemCall(vfs_, name, reinterpret_cast<sqlite3_syscall_ptr>(&Pwrite64));
      }
    }
  }
  ~FullDiskForCopies() { vfs_->xSetSystemCall(vfs_, nullptr, nullptr); }

 private:
  using WriteCall = ssize_t (*)(int, const void*, size_t);
  using PwriteCall = ssize_t (*)(int, const void*, size_t, off_t);

  static bool Full(int fd, size_t size) {
    char target[4096] = {};
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = readlink(link.c_str(), target, sizeof target - 1);
    if (n <= 0 ||
        std::string(target, static_cast<size_t>(n)).find(".partial") == std::string::npos) {
      return false;
    }
    written_ += static_cast<long long>(size);
    return written_ > room_;
  }
  static ssize_t Write(int fd, const void* data, size_t size) {
    if (Full(fd, size)) return errno = ENOSPC, -1;
    return original_write_(fd, data, size);
  }
  static ssize_t Pwrite(int fd, const void* data, size_t size, off_t at) {
    if (Full(fd, size)) return errno = ENOSPC, -1;
    return original_pwrite_(fd, data, size, at);
  }
  static ssize_t Pwrite64(int fd, const void* data, size_t size, off_t at) {
    if (Full(fd, size)) return errno = ENOSPC, -1;
    return original_pwrite64_(fd, data, size, at);
  }

  sqlite3_vfs* vfs_ = nullptr;
  static inline long long room_ = 0;
  static inline long long written_ = 0;
  static inline WriteCall original_write_ = nullptr;
  static inline PwriteCall original_pwrite_ = nullptr;
  static inline PwriteCall original_pwrite64_ = nullptr;
};

TEST_F(BackupTest, AFullDiskLeavesTheLastGoodBackupAndTheSalesAsTheyWere) {
  std::string good, made, error;
  ASSERT_TRUE(backups::Make(db, place, good, error)) << error;
  AddSales(db, 50);
  clock.Advance(1000);
  {
    FullDiskForCopies full(8192);
    EXPECT_FALSE(backups::Make(db, place, made, error));
  }
  EXPECT_EQ(error,
            "The backup could not be written to " + place.folder + ": database or disk is full");
  EXPECT_EQ(Names(place.folder), std::vector<std::string>{"VuDadezad-20261213-183005.db"});
  EXPECT_EQ(Contents(good), "ok 200 sales 794");
  // The till goes on selling, and the next backup, with room, is whole.
  AddSales(db, 1);
  ASSERT_TRUE(backups::Make(db, place, made, error)) << error;
  EXPECT_EQ(Contents(made), "ok 251 sales 992");
}

TEST_F(BackupTest, ABackupsFolderThatCannotBeWrittenIsSaidAndChangesNothing) {
  std::string good, error;
  ASSERT_TRUE(backups::Make(db, place, good, error)) << error;
  db.Close();
  // The sales stay writable for the child; only the backups folder is not.
  fs::permissions(folder.Path(), fs::perms::all);
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                            fs::perms::group_write | fs::perms::others_read |
                            fs::perms::others_write);
  fs::permissions(place.folder, fs::perms::owner_read | fs::perms::owner_exec |
                                    fs::perms::group_read | fs::perms::group_exec |
                                    fs::perms::others_read | fs::perms::others_exec);
  clock.Advance(1000);
  const std::string answer = InChildWithoutRoot([&] {
    wcsDatabase child;
    if (!child.Open(path, "", "", 0, "", "", 0)) return std::string("cannot open");
    std::string made, why;
    if (backups::Make(child, place, made, why)) return "made " + made;
    AddSales(child, 1);
    return why + " | " + Value(child, "SELECT count(*) FROM Sale");
  });
  fs::permissions(place.folder, fs::perms::owner_all);
  EXPECT_EQ(answer, "The backup file cannot be created in " + place.folder +
                        ": unable to open database file | 201");
  EXPECT_EQ(Names(place.folder), std::vector<std::string>{"VuDadezad-20261213-183005.db"});
  EXPECT_EQ(Contents(good), "ok 200 sales 794");
  EXPECT_EQ(Contents(path), "ok 201 sales 795");
}

// After a backup was killed: the database is whole with all its sales,
// every file with a backup's name is a whole backup, and whatever else the
// copy left is a hidden temporary file.
void ExpectNothingHalfWritten(const backups::Place& place, const std::string& path,
                              const std::string& expected) {
  EXPECT_EQ(Contents(path), expected);
  for (const std::string& name : Names(place.folder)) {
    SCOPED_TRACE(name);
    if (backups::IsBackupName(kEdition, name)) {
      EXPECT_EQ(Contents(place.folder + "/" + name), expected);
    } else {
      EXPECT_TRUE(sqlitebackup::IsPartialName(name));
    }
  }
}

TEST_F(BackupTest, ABackupKilledAtAnyMomentLeavesNoHalfWrittenBackup) {
  AddSales(db, 20000);  // a few megabytes, so that a copy takes a while
  const std::string expected = "ok 20200 sales 80791";
  std::string good, error;
  ASSERT_TRUE(backups::Make(db, place, good, error)) << error;
  db.Close();
  place.keep = 1000;
  auto killedIn = [&](const std::function<void(wcsDatabase&)>& work) {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
      wcsDatabase child;
      if (!child.Open(path, "", "", 0, "", "", 0)) _exit(3);
      work(child);
      _exit(0);
    }
    return pid;
  };
  // At each step of the copy in turn (copied, checked, placed).
  const int steps = testsupport::KillAtEachStep(
      [&](const std::function<void(std::string_view)>& hook) {
        wcsDatabase child;
        if (!child.Open(path, "", "", 0, "", "", 0)) return false;
        std::string made, why;
        return backups::Make(child, place, made, why, hook);
      },
      [&](int) { ExpectNothingHalfWritten(place, path, expected); },
      [&] { ExpectNothingHalfWritten(place, path, expected); });
  EXPECT_EQ(steps, 3);
  // At moments that fall inside the copy, the check and the rename alike.
  for (int round = 0; round < 12; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const pid_t pid = killedIn([&](wcsDatabase& child) {
      for (;;) {
        std::string made, why;
        if (!backups::Make(child, place, made, why)) _exit(5);
      }
    });
    usleep(static_cast<useconds_t>(2000 + round * round * 1500));
    kill(pid, SIGKILL);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status)) << "the child stopped by itself: " << WEXITSTATUS(status);
    ExpectNothingHalfWritten(place, path, expected);
  }
  EXPECT_EQ(Contents(good), expected);
}

// ------------------------------------------------------------ automatic backups

TEST_F(BackupTest, AutomaticBackupsComeOncePerDayAndAFailureIsShownOnce) {
  std::vector<std::string> log, shown;
  backups::Configure({place, [&](const std::string& line) { log.push_back(line); },
                      [&](const std::string& text, const std::string& title) {
                        shown.push_back(title + " | " + text);
                      }});
  EXPECT_TRUE(backups::StartFirstOfDay(db));
  backups::WaitForBackups();
  clock.Advance(3600 * 1000);
  EXPECT_FALSE(backups::StartFirstOfDay(db));  // one was made today
  clock.Set({2026, 12, 14, 8, 0, 0, 0});
  EXPECT_TRUE(backups::StartFirstOfDay(db));
  // Made at once, after the one behind the window.
  EXPECT_TRUE(backups::MakeAutomatic(db, "shift closed"));
  {
    FullDiskForCopies full(4096);
    EXPECT_FALSE(backups::MakeAutomatic(db, "shift closed"));
    EXPECT_FALSE(backups::MakeAutomatic(db, "before the schema upgrade"));
  }
  const std::string full =
      "The backup could not be written to " + place.folder + ": database or disk is full";
  EXPECT_EQ(log,
            (std::vector<std::string>{
                "Backup made (first start of the day): " + Backup("VuDadezad-20261213-183005.db"),
                "Backup made (first start of the day): " + Backup("VuDadezad-20261214-080000.db"),
                "Backup made (shift closed): " + Backup("VuDadezad-20261214-080000-2.db"),
                "Backup failed (shift closed): " + full,
                "Backup failed (before the schema upgrade): " + full,
            }));
  EXPECT_EQ(shown, std::vector<std::string>{
                       "Backup | The database could not be backed up.\n" + full +
                       "\n\nNothing in the database was changed. The backups made before are "
                       "kept in " +
                       place.folder + "."});
  backups::Configure({});
  EXPECT_FALSE(backups::MakeAutomatic(db, "shift closed"));
}

}  // namespace
