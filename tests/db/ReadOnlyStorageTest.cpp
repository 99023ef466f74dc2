// A database file on storage that cannot be written (a read-only folder, a
// disk or share mounted read only) opens for reading and reads, or is refused
// at the open with the reason; it never opens to fail at every read.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "db/ReadOnlyCursor.h"
#include "db/WithoutRoot.h"
#include "db/wcsDatabase.h"
#include "support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

class ReadOnlyStorageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A database of two sales in the program's own journal mode, closed as
    // the program closes it.
    wcsDatabase db;
    ASSERT_EQ(db.Open(path, "", "", 0, "", "", 0), 1);
    ASSERT_EQ(db.SqliteConnection()->JournalMode(), "wal");
    ASSERT_EQ(db.ExecuteSQL("CREATE TABLE Sale (amount INTEGER)"), 1);
    ASSERT_EQ(db.ExecuteSQL("INSERT INTO Sale VALUES (15)"), 1);
    ASSERT_EQ(db.ExecuteSQL("INSERT INTO Sale VALUES (30)"), 1);
    EXPECT_FALSE(db.IsReadOnly());
    db.Close();
    ASSERT_FALSE(fs::exists(path + "-wal"));
  }
  void TearDown() override { fs::permissions(folder.Path(), fs::perms::owner_all); }

  // Another till sells 7 and stops dead, its sale still in the log beside
  // the file (and the log's index with it).
  void SaleLeftInTheLog() {
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
      wcsDatabase till;
      if (!till.Open(path, "", "", 0, "", "", 0)) _exit(3);
      _exit(till.ExecuteSQL("INSERT INTO Sale VALUES (7)") ? 0 : 4);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_GT(fs::file_size(path + "-wal"), 0u);
    ASSERT_TRUE(fs::exists(path + "-shm"));
  }

  // The folder and its files can be read by anyone and written by no one
  // (but root, which the child is not).
  void MakeReadOnly() {
    for (const auto& entry : fs::directory_iterator(folder.Path())) {
      fs::permissions(entry.path(),
                      fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    }
    fs::permissions(folder.Path(), fs::perms::owner_read | fs::perms::owner_exec |
                                       fs::perms::group_read | fs::perms::group_exec |
                                       fs::perms::others_read | fs::perms::others_exec);
  }

  // What a program that cannot write there finds: the open's answer, then
  // what the sales read and what a new sale does.
  std::string OpenedWithoutWriting() {
    return InChildWithoutRoot([this] {
      wcsDatabase db;
      std::string error;
      if (!db.Open(path, "", "", 0, "", "", 0)) {
        db.GetLastError(error);
        return "refused: " + error;
      }
      std::string answer = db.IsReadOnly() ? "read only" : "read-write";
      ReadOnlyCursor sales(db, "SELECT count(*) || ' sales ' || sum(amount) FROM Sale");
      answer += " | " + (sales.Open() && sales.Next() ? sales.Get(size_t{0}) : sales.Error());
      if (db.ExecuteSQL("INSERT INTO Sale VALUES (1)")) return answer + " | wrote";
      db.GetLastError(error);
      return answer + " | " + error;
    });
  }

  TempFolder folder;
  const std::string path = folder.File("shop.db");
};

TEST_F(ReadOnlyStorageTest, AFileClosedWholeIsReadAsItLies) {
  MakeReadOnly();
  EXPECT_EQ(OpenedWithoutWriting(),
            "read only | 2 sales 45 | attempt to write a readonly database");
  // Nothing was made beside it.
  EXPECT_FALSE(fs::exists(path + "-wal"));
  EXPECT_FALSE(fs::exists(path + "-shm"));
}

TEST_F(ReadOnlyStorageTest, AFileWithItsLogAndTheLogsIndexIsReadWithTheLastSale) {
  SaleLeftInTheLog();
  MakeReadOnly();
  EXPECT_EQ(OpenedWithoutWriting(),
            "read only | 3 sales 52 | attempt to write a readonly database");
}

TEST_F(ReadOnlyStorageTest, AFileWhoseLastSaleCannotBeReadIsRefusedAtTheOpen) {
  SaleLeftInTheLog();
  // The log's index is made afresh by whoever opens the file first; where
  // nothing can be written, nobody can.
  fs::remove(path + "-shm");
  MakeReadOnly();
  EXPECT_EQ(OpenedWithoutWriting(),
            "refused: The database " + path +
                " cannot be opened: it lies where it cannot be written, and its latest changes "
                "are still in " +
                path +
                "-wal, which can only be read where it can be written. Copy both files to a "
                "folder that can be written and open the copy there.");
  // Where it can be written, it opens with every sale.
  fs::permissions(folder.Path(), fs::perms::owner_all);
  fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
  fs::permissions(path + "-wal", fs::perms::owner_read | fs::perms::owner_write);
  wcsDatabase db;
  ASSERT_EQ(db.Open(path, "", "", 0, "", "", 0), 1);
  ReadOnlyCursor sales(db, "SELECT count(*) FROM Sale");
  ASSERT_TRUE(sales.Open() && sales.Next()) << sales.Error();
  EXPECT_EQ(sales.Get(size_t{0}), "3");
  EXPECT_FALSE(db.IsReadOnly());
}

}  // namespace
