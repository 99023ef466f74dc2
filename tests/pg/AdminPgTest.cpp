// zadividorerav-admin on a PostgreSQL server database (the tests' own
// server): backups through pg_dump, restores through pg_restore, and the
// restores it refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "cli/AdminCommands.h"
#include "cli/AdminFixture.h"
#include "db/ReadOnlyCursor.h"
#include "db/wcsDatabase.h"
#include "support/HeadlessTest.h"
#include "support/PgSupport.h"

namespace {

using Lines = std::vector<std::string>;
// Follows each refusal's reason, and the midway failure's pg_restore output.
const std::string kNothingRestored = "Nothing was restored; the database is as it was.\n";

// Each test gets its own new PostgreSQL database built by admintest::DeclareShop, plus a data
// folder root whose ini points at it.
class AdminPgTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Skipped unless the tests run against PostgreSQL.
    if (!testsupport::UsingPostgres()) GTEST_SKIP() << "runs on the PostgreSQL test server";
    ASSERT_TRUE(testsupport::PostgresServer(server));
    // An empty name means the database could not be created.
    name = testsupport::NewPostgresDatabaseFrom("admin_shop", admintest::DeclareShop);
    ASSERT_FALSE(name.empty());
    WriteSettings(root, name);
  }

  // A data folder whose ini names database `database` of the test server.
  void WriteSettings(const TempFolder& folder, const std::string& database) const {
    // The ini sits under ZaDividOrErav in the folder. Backups made without a file argument go to
    // its backups subfolder.
    std::filesystem::create_directories(folder.Path() + "/ZaDividOrErav");
    // The password goes into the ini, so Run can check that it never shows up in the tool's
    // output.
    WriteFile(folder.Path() + "/ZaDividOrErav/VuDadezad.ini",
              "[CONNECTIONTYPE]\nSqlDialect=POSTGRESQL\nRebuildDatabase=N\n[Connection]\n"
              "DatabaseName=" +
                  database +
                  "\nProvider={PostgreSQL Unicode}\nServer=127.0.0.1\nPort=" + server.port +
                  "\nUserName=" + server.user + "\nPassword=" + server.password + "\n");
  }
  std::string Backups() const { return root.Path() + "/ZaDividOrErav/backups"; }

  // Prepends --root so the tool uses the given folder, or root by default. It keeps stdout and
  // stderr in out and err and returns the exit code.
  int Run(std::vector<std::string> args, const TempFolder* folder = nullptr) {
    args.insert(args.begin(), {"--root", (folder ? folder : &root)->Path()});
    std::ostringstream outStream, errStream;
    const int code = RunAdmin(args, outStream, errStream);
    out = outStream.str();
    err = errStream.str();
    // Never the password, whatever the tool or the client programs said.
    EXPECT_EQ(out.find(server.password), std::string::npos) << out;
    EXPECT_EQ(err.find(server.password), std::string::npos) << err;
    return code;
  }

  // Opens its own connection for one statement. The connection ends with the function, as the
  // restore test's till shows, so it cannot block a later restore.
  void Execute(const std::string& statement) {
    wcsDatabase db;
    ASSERT_TRUE(testsupport::OpenPostgres(db, name));
    ASSERT_EQ(db.ExecuteSQL(statement), 1) << statement;
  }

  void AddOrder(const std::string& note) {
    wcsDatabase db;
    ASSERT_TRUE(testsupport::OpenPostgres(db, name));
    admintest::SaveOrder(db, note);
  }

  // Returns the order notes sorted. On failure it returns one line holding the error, so a failing
  // EXPECT_EQ shows why.
  Lines Orders() {
    wcsDatabase db;
    if (!testsupport::OpenPostgres(db, name)) return {"not open"};
    ReadOnlyCursor cursor(db, "SELECT OrderNote FROM OrderHeader ORDER BY OrderNote");
    if (!cursor.Open()) return {cursor.Error()};
    Lines notes;
    while (cursor.Next()) notes.push_back(cursor.Get(size_t{0}));
    return notes;
  }

  testsupport::PgServer server;
  std::string name;
  TempFolder root;
  TempFolder other;
  // The tool takes its time from this clock. Backup file names are built from it as year, month
  // and day, then hour, minute and second.
  FixedClock clock{{2026, 3, 1, 9, 5, 7, 0}};
  std::string out, err;
};

TEST_F(AdminPgTest, BackupAndRestoreGoThroughTheClientPrograms) {
  AddOrder("before");
  ASSERT_EQ(Run({"backup"}), 0) << err;
  // A backup with no file argument goes into Backups() and is named by the clock.
  const std::string dump = Backups() + "/VuDadezad-20260301-090507.dump";
  EXPECT_EQ(out, "Backup made: " + dump + "\n");
  EXPECT_EQ(err, "");
  AddOrder("after");
  // The clock moves so the copy made before the restore gets a name of its own.
  clock.Set({2026, 3, 1, 9, 6, 0, 0});

  // Before restoring, the tool backs up the current database to kept.
  ASSERT_EQ(Run({"restore", dump}), 0) << err;
  const std::string kept = Backups() + "/VuDadezad-20260301-090600.dump";
  EXPECT_EQ(out, "Restored " + dump + " (version 2.46) into the database " + name +
                     " on 127.0.0.1\nThe database as it was before is kept in " + kept + "\n");
  EXPECT_EQ(err, "");
  // Only "before" remains, because "after" was added after the backup.
  EXPECT_EQ(Orders(), Lines{"before"});
  EXPECT_EQ(Run({"check"}), 0) << err;
  EXPECT_EQ(out, "Connection: ok (ODBC database " + name + " on server 127.0.0.1:" + server.port +
                     " ({PostgreSQL Unicode}))\nVersion: 2.46 (this program: 2.46)\n");

  // The database kept aside is a backup like any other.
  clock.Set({2026, 3, 1, 9, 7, 0, 0});
  // Restoring kept brings "after" back. This restore in turn keeps the current state as the 090700
  // dump.
  ASSERT_EQ(Run({"restore", kept}), 0) << err;
  EXPECT_EQ(Orders(), (Lines{"after", "before"}));
  // The program goes on from the restored database.
  AddOrder("later");
  EXPECT_EQ(Orders(), (Lines{"after", "before", "later"}));
  // No temporary file and no password file left.
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(Backups())) {
    files.push_back(entry.path().filename().string());
  }
  std::sort(files.begin(), files.end());
  EXPECT_EQ(files, (Lines{"VuDadezad-20260301-090507.dump", "VuDadezad-20260301-090600.dump",
                          "VuDadezad-20260301-090700.dump"}));
}

// A dump that fails leaves no file behind, and says why in pg_dump's words.
TEST_F(AdminPgTest, AFailedBackupLeavesNoFile) {
  // The password is wrong and contains ':' and '\'. pg_dump fails to authenticate, its own message
  // is passed on, and Run still checks that the password is not echoed.
  WriteFile(root.Path() + "/ZaDividOrErav/VuDadezad.ini",
            "[CONNECTIONTYPE]\nSqlDialect=POSTGRESQL\n[Connection]\nDatabaseName=" + name +
                "\nServer=127.0.0.1\nPort=" + server.port + "\nUserName=" + server.user +
                "\nPassword=Wrong:pass\\word\n");
  EXPECT_EQ(Run({"backup"}), 1);
  EXPECT_EQ(out, "");
  EXPECT_EQ(err,
            "The database could not be backed up: pg_dump: error: connection to server at "
            "\"127.0.0.1\", port " +
                server.port + " failed: FATAL:  password authentication failed for user \"" +
                server.user + "\"\n");
  // The backups folder exists but holds no partial dump.
  EXPECT_TRUE(std::filesystem::is_empty(Backups()));
}

TEST_F(AdminPgTest, RestoreWaitsUntilNoOneElseIsConnected) {
  AddOrder("current");
  // A backup to an explicit file outside Backups().
  ASSERT_EQ(Run({"backup", other.File("shop.dump")}), 0) << err;
  AddOrder("newer");
  {
    // till keeps a connection open for this block. The restore counts it as 1 other connection and
    // refuses.
    wcsDatabase till;
    ASSERT_TRUE(testsupport::OpenPostgres(till, name));
    EXPECT_EQ(Run({"restore", other.File("shop.dump")}), 1);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "The program has the database open (1 other connection to " + name +
                       "). Close it on every till that uses " + name + ", then restore again.\n");
  }
  EXPECT_EQ(Orders(), (Lines{"current", "newer"}));
  // A refused restore made no safety backup, so the backups folder was never created.
  EXPECT_FALSE(std::filesystem::exists(Backups()));

  // With till closed, the restore goes through and drops "newer".
  EXPECT_EQ(Run({"restore", other.File("shop.dump")}), 0) << err;
  EXPECT_EQ(Orders(), Lines{"current"});
}

TEST_F(AdminPgTest, RestoreRefusesWhatItCannotRestoreAndChangesNothing) {
  AddOrder("current");
  // A text file, not a dump.
  WriteFile(other.File("notes.dump"), "Tuesday: order more rings\n");
  // A dump of a newer program's database.
  Execute("UPDATE DatabaseVersion SET VersionNo='2.50'");
  ASSERT_EQ(Run({"backup", other.File("newer.dump")}), 0) << err;
  Execute("UPDATE DatabaseVersion SET VersionNo='2.46'");
  // A dump of some other program's database.
  TempFolder foreign;
  // An empty database with one unrelated table, backed up through its own settings folder.
  const std::string foreignName = testsupport::NewPostgresDatabase();
  {
    wcsDatabase db;
    ASSERT_TRUE(testsupport::OpenPostgres(db, foreignName));
    ASSERT_EQ(db.ExecuteSQL("CREATE TABLE notes (text varchar(40))"), 1);
  }
  WriteSettings(foreign, foreignName);
  ASSERT_EQ(Run({"backup", other.File("foreign.dump")}, &foreign), 0) << err;

  struct Case {
    std::string file;
    std::string reason;
  };
  const Case cases[] = {
      {other.File("notes.dump"),
       other.File("notes.dump") +
           " is not a backup made by pg_dump (pg_restore: error: input file does not appear to be "
           "a valid archive (too short?))"},
      {other.File("newer.dump"), other.File("newer.dump") +
                                     " was made by a newer version (2.50) of the program than "
                                     "this one (2.46); update the program before restoring it"},
      {other.File("foreign.dump"),
       other.File("foreign.dump") +
           " is not a backup of this program's database (it has no DatabaseVersion table)"},
      {other.File("missing.dump"), other.File("missing.dump") + " does not exist"},
  };
  // Each case exits 1, prints nothing on stdout, and gives its reason followed by
  // kNothingRestored.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(Run({"restore", c.file}), 1);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, c.reason + "\n" + kNothingRestored);
  }
  EXPECT_EQ(Orders(), Lines{"current"});
  // No refused restore made a safety backup.
  EXPECT_FALSE(std::filesystem::exists(Backups()));
}

// pg_restore runs in one transaction: a backup that breaks midway leaves
// the database as it was, and the user reads pg_restore's own words.
TEST_F(AdminPgTest, ARestoreThatFailsMidwayChangesNothing) {
  AddOrder("in the backup");
  ASSERT_EQ(Run({"backup", other.File("shop.dump")}), 0) << err;
  AddOrder("current");
  const std::string dump = ReadFile(other.File("shop.dump"));
  // The end of the last tables' rows cut off; the list of what the backup
  // holds, at its start, is whole.
  WriteFile(other.File("cut.dump"), dump.substr(0, dump.size() - 200));

  EXPECT_EQ(Run({"restore", other.File("cut.dump")}), 1);
  EXPECT_EQ(out, "");
  // Unlike the refusals, this failure comes after the safety backup was made, so its path is
  // reported.
  EXPECT_EQ(
      err, "The restore failed:\npg_restore: error: could not read from input file: end of file\n" +
               kNothingRestored + "The backup made of it first is kept in " + Backups() +
               "/VuDadezad-20260301-090507.dump\n");
  EXPECT_EQ(Orders(), (Lines{"current", "in the backup"}));
}

}  // namespace
