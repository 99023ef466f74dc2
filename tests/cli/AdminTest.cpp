// zadividorerav-admin on an SQLite database: its usage, backups, restores
// (and what they refuse), the check, the schema upgrade, the repairs and the
// text export, each as a user at the command line sees it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cli/AdminFixture.h"
#include "db/Backups.h"
#include "db/WithoutRoot.h"
#include "model/OrderSave.h"
#include "model/SealedSecrets.h"
#include "payments/GatewayAccount.h"
#include "platform/FileLock.h"
#include "platform/Process.h"

namespace {

using admintest::AdminFixture;
using admintest::Orders;
using admintest::Rows;
using admintest::Version;

using Lines = std::vector<std::string>;
// Every refusal of restore ends its error output with this line, after the reason, so a user
// always learns that the live database was left alone.
const std::string kNothingRestored = "Nothing was restored; the database is as it was.\n";

// Help gives exit code 0 with the usage on standard output. A mistake gives exit code 2 with the
// problem, a blank line and the usage on the error stream. No command here needs a data folder, so
// no --root is passed.
TEST(AdminUsage, HelpAndWrongUsageAnswerWithTheUsage) {
  struct Case {
    std::vector<std::string> args;
    int code;
    // Also picks which stream is checked: with a problem, standard output must stay empty and the
    // error stream holds the problem plus the usage.
    std::string problem;  // empty: the usage goes to the output
  };
  const Case cases[] = {
      {{"--help"}, 0, ""},
      {{"restore", "--help"}, 0, ""},
      {{}, 2, "No command given"},
      {{"frobnicate"}, 2, "Unknown command: frobnicate"},
      {{"--verbose", "check"}, 2, "Unknown option: --verbose"},
      {{"backup", "-x"}, 2, "Unknown option: -x"},
      {{"--root"}, 2, "The option --root needs a folder"},
      {{"--root=", "check"}, 2, "The option --root needs a folder"},
      {{"restore"}, 2, "Missing FILE for restore"},
      {{"export-text"}, 2, "Missing FILE for export-text"},
      {{"check", "extra"}, 2, "Too many arguments for check: extra"},
      {{"backup", "a.db", "b.db"}, 2, "Too many arguments for backup: b.db"},
      {{"restore", "a.db", "--quick"}, 2, "Unknown option: --quick"},
  };
  for (const Case& c : cases) {
    // Help cases are labelled by their first argument, which each of them has, and error cases by
    // their message.
    SCOPED_TRACE(c.problem.empty() ? c.args.front() : c.problem);
    std::ostringstream out, err;
    EXPECT_EQ(RunAdmin(c.args, out, err), c.code);
    if (c.problem.empty()) {
      EXPECT_EQ(out.str(), AdminUsage());
      EXPECT_EQ(err.str(), "");
    } else {
      EXPECT_EQ(out.str(), "");
      EXPECT_EQ(err.str(), c.problem + "\n\n" + AdminUsage());
    }
  }
  // Pins the first line of the usage, since the cases above only compare the usage with itself.
  EXPECT_EQ(AdminUsage().substr(0, AdminUsage().find('\n')),
            "Usage: zadividorerav-admin [--root DIR] COMMAND [ARGS]");
}

#ifdef ZADO_ADMIN_PROGRAM
// The installed program: its streams and exit codes, run as a shell would.
TEST(AdminProgram, AnswersOnItsStreamsWithItsExitCodes) {
  TempFolder root;
  // started reports whether the program could be launched at all; it is checked first so that a
  // missing executable fails with its launch error rather than a wrong exit code.
  process::Result help = process::Run({ZADO_ADMIN_PROGRAM, {"--help"}});
  ASSERT_TRUE(help.started) << help.error;
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_EQ(help.out, AdminUsage());
  EXPECT_EQ(help.err, "");

  process::Result wrong = process::Run({ZADO_ADMIN_PROGRAM, {"frobnicate"}});
  EXPECT_EQ(wrong.exitCode, 2);
  EXPECT_EQ(wrong.out, "");
  EXPECT_EQ(wrong.err, "Unknown command: frobnicate\n\n" + AdminUsage());

  // The root folder from the environment, as the desktop program finds it.
  process::Result missing =
      process::Run({ZADO_ADMIN_PROGRAM, {"check"}, {{"ZADIVIDORERAV_ROOT", root.Path()}}});
  // A missing settings file is exit code 1, kept apart from the code 2 of wrong usage. Here the
  // root folder comes from ZADIVIDORERAV_ROOT instead of --root.
  EXPECT_EQ(missing.exitCode, 1);
  EXPECT_EQ(missing.err,
            "The settings file " + root.Path() + "/ZaDividOrErav/VuDadezad.ini is missing\n");

  // The edition the data folder runs as names the settings file looked for.
  const std::string data = root.Path() + "/ZaDividOrErav";
  std::filesystem::create_directories(data);
  // The edition named in Edition.ini decides the settings file name: "vuvirir" makes the tool look
  // for VuVirir.ini.
  WriteFile(data + "/Edition.ini", "[Application]\nEdition=vuvirir\n");
  process::Result salon =
      process::Run({ZADO_ADMIN_PROGRAM, {"check"}, {{"ZADIVIDORERAV_ROOT", root.Path()}}});
  EXPECT_EQ(salon.err, "The settings file " + data + "/VuVirir.ini is missing\n");
  // An unknown edition in ZADIVIDORERAV_EDITION is reported and the tool starts as VuDadezad. It
  // does not fall back to the edition in Edition.ini, which is still present here.
  process::Result chosen =
      process::Run({ZADO_ADMIN_PROGRAM,
                    {"check"},
                    {{"ZADIVIDORERAV_ROOT", root.Path()}, {"ZADIVIDORERAV_EDITION", "Bakery"}}});
  EXPECT_EQ(chosen.err,
            "Unknown edition \"Bakery\" in ZADIVIDORERAV_EDITION; starting as VuDadezad\n"
            "The settings file " +
                data + "/VuDadezad.ini is missing\n");
}
#endif

// Each test gets a fresh copy of the template database, a settings file pointing at it and the
// fixed clock.
class AdminTest : public AdminFixture {};

TEST_F(AdminTest, WithoutTheSettingsFileNothingRuns) {
  // Without the settings file every command stops with exit code 1, before any backup step, since
  // no backups folder appears afterwards.
  std::filesystem::remove(Ini());
  for (const char* command : {"check", "backup", "upgrade-schema", "rebuild-balances"}) {
    SCOPED_TRACE(command);
    EXPECT_EQ(Run({command}), 1);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "The settings file " + Ini() + " is missing\n");
  }
  EXPECT_FALSE(std::filesystem::exists(Backups()));
}

// A backup without a file name goes into the backups folder. Its name is the settings file's stem
// plus the fixed clock's date and time to the second.
TEST_F(AdminTest, BackupGoesToTheBackupsFolderOrToANewFile) {
  AddOrder("first");
  ASSERT_EQ(Run({"backup"}), 0) << err;
  const std::string made = Backups() + "/VuDadezad-20260301-090507.db";
  EXPECT_EQ(out, "Backup made: " + made + "\n");
  EXPECT_EQ(err, "");
  EXPECT_EQ(Orders(made), Lines{"first"});
  // A second one in the same second gets a number.
  ASSERT_EQ(Run({"backup"}), 0) << err;
  EXPECT_EQ(out, "Backup made: " + Backups() + "/VuDadezad-20260301-090507-2.db\n");

  // A named file outside the data folder is written there. SQLite's integrity_check answers the
  // single row "ok" on a sound copy.
  const std::string file = other.File("copy.db");
  ASSERT_EQ(Run({"backup", file}), 0) << err;
  EXPECT_EQ(out, "Backup made: " + file + "\n");
  EXPECT_EQ(Orders(file), Lines{"first"});
  EXPECT_EQ(Rows(file, "PRAGMA integrity_check"), Lines{"ok"});
  // Never over a file that is there.
  WriteFile(other.File("taken.db"), "keep me");
  // Exit code 1 and the existing file's bytes are unchanged: backup refuses rather than
  // overwriting.
  EXPECT_EQ(Run({"backup", other.File("taken.db")}), 1);
  EXPECT_EQ(out, "");
  EXPECT_EQ(err, other.File("taken.db") +
                     " already exists; a backup is never written over a file. Name a new file.\n");
  EXPECT_EQ(ReadFile(other.File("taken.db")), "keep me");
}

// A database on storage that cannot be written (which the program refuses to
// sell on) is still copied out to where the shop can work on it, checked and
// exported.
TEST_F(AdminTest, ADatabaseThatCannotBeWrittenIsBackedUpCheckedAndExported) {
  // The check also proves that the copied database is current before the data folder becomes
  // read-only.
  AddOrder("first");
  ASSERT_EQ(Run({"check"}), 0) << err;  // the program has run on it before
  namespace fs = std::filesystem;
  // The data folder is made unwritable, while the other folder gets every permission so the child
  // can write the copy and the export there.
  MakeReadOnlyDataFolder(root.Path(), Data());
  fs::permissions(other.Path(), fs::perms::all);
  const std::string copy = other.File("copy.db");
  // As a user that cannot write there (root writes anywhere).
  const std::string text = other.File("shop.txt");
  // The lambda runs in a child process without root and returns one "code | output" line per
  // command. Each command's out and err are caught right after it runs, before the next one
  // overwrites them.
  const std::string said = InChildWithoutRoot([&] {
    std::string answer;
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"backup", copy}, {"check"}, {"export-text", text}}) {
      const int code = Run(command);
      answer += std::to_string(code) + " | " + out + err;
    }
    return answer;
  });
  // Write access is given back before the expectations are checked, so the copy and the data
  // folder can be read and changed again afterwards.
  LetWriteAgain(root.Path(), Data());
  EXPECT_EQ(said, "0 | Backup made: " + copy + "\n" +
                      "0 | Integrity: ok\nVersion: 2.46 (this program: 2.46)\n" +
                      "0 | Exported the database as text to " + text + "\n");
  EXPECT_EQ(Orders(copy), Lines{"first"});
  EXPECT_TRUE(fs::exists(text));
}

// The card gateway's key is sealed under a key file beside the database: no
// export shows it, and every backup says where the key file is, since no
// backup holds it.
TEST_F(AdminTest, TheSealedGatewayKeyStaysOutOfExportsAndBackupsNameItsKeyFile) {
  const std::string keyFile = Data() + "/VuDadezad.key";
  // Gateway secrets saved from here on are sealed under this key file in the data folder.
  secrets::SetKeyFile(keyFile);
  {
    wcsDatabase db;
    ASSERT_EQ(db.Open(Database(), "", "", 0, "", "", 0), 1);
    GatewayAccount account;
    account.code = "Authorize.Net";
    account.loginId = "LOGIN7";
    account.transactionKey = "Secret#Key42";
    std::string message;
    // Saves through the same path the program uses, so the key is sealed when it is stored, not
    // only when it is exported.
    ASSERT_TRUE(SaveGatewayAccount(db, account, message)) << message;
  }
  const std::string copy = other.File("copy.db");
  ASSERT_EQ(Run({"backup", copy}), 0) << err;
  EXPECT_EQ(out, "Backup made: " + copy +
                     "\nThe secrets in the database are sealed under the key in " + keyFile +
                     ", which no backup holds: keep a copy of it with the backups.\n");
  ASSERT_EQ(Run({"export-text", other.File("shop.txt")}), 0) << err;
  // The live database is also searched. The login shows up in all three files, while the
  // transaction key is found in none, which shows it is stored sealed and never in plain text.
  for (const std::string& file : {other.File("shop.txt"), copy, Database()}) {
    SCOPED_TRACE(file);
    const std::string bytes = ReadFile(file);
    EXPECT_NE(bytes.find("LOGIN7"), std::string::npos);
    EXPECT_EQ(bytes.find("Secret#Key42"), std::string::npos);
  }
  // Clears the key file so that later tests in this process do not seal under it.
  secrets::SetKeyFile({});
}

TEST_F(AdminTest, CommandsOtherThanRestoreNeedTheDatabaseFile) {
  // Without the database, each of these commands stops with exit code 1. Only restore may run
  // without one.
  std::filesystem::remove(Database());
  for (const char* command : {"backup", "check", "upgrade-schema", "rebuild-inventory"}) {
    SCOPED_TRACE(command);
    EXPECT_EQ(Run({command}), 1);
    EXPECT_EQ(err, "The database file " + Database() + " does not exist\n");
  }
  // None of them made an empty database in its place.
  EXPECT_FALSE(std::filesystem::exists(Database()));
}

TEST_F(AdminTest, RestoreBringsBackTheBackupAndKeepsTheDatabaseAside) {
  AddOrder("before");
  ASSERT_EQ(Run({"backup"}), 0) << err;
  const std::string backup = Backups() + "/VuDadezad-20260301-090507.db";
  AddOrder("after");
  clock.Set({2026, 3, 1, 9, 6, 0, 0});
  // A backup copied in by hand, readable by all, under a loose umask.
  namespace fs = std::filesystem;
  // The backup is readable by group and others, and umask 022 would let new files be readable too.
  // The check below shows the tool sets owner-only permissions itself.
  fs::permissions(backup, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::others_read);
  ::umask(022);

  // The clock moved on a minute, so the copy of the replaced database gets its own name, distinct
  // from the backup it is restored from.
  ASSERT_EQ(Run({"restore", backup}), 0) << err;
  const std::string kept = Backups() + "/VuDadezad-20260301-090600.db";
  // The restored database is the shop's own, as every file of the tool.
  for (const std::string& file : {Database(), kept, Backups()}) {
    SCOPED_TRACE(file);
    // Masks out everything except the owner's bits; none may remain on the database, the kept copy
    // or the backups folder.
    EXPECT_EQ(fs::status(file).permissions() & (fs::perms::group_all | fs::perms::others_all),
              fs::perms::none);
  }
  EXPECT_EQ(out, "Restored " + backup + " (version 2.46) into " + Database() +
                     "\nThe database as it was before is kept in " + kept + "\n");
  EXPECT_EQ(err, "");
  EXPECT_EQ(Orders(Database()), Lines{"before"});
  // The kept copy holds both orders, so the state before the restore can still be recovered; the
  // backup itself is left as it was.
  EXPECT_EQ(Orders(kept), (Lines{"after", "before"}));
  EXPECT_EQ(Orders(backup), Lines{"before"});
  // No log of the old database, no unfinished copy: the database alone.
  EXPECT_EQ(Files(Data()), (Lines{"VuDadezad.db", "VuDadezad.db.inuse", "VuDadezad.ini"}));
  EXPECT_EQ(Run({"check"}), 0) << err;

  // The program goes on from the restored database.
  AddOrder("later");
  EXPECT_EQ(Orders(Database()), (Lines{"before", "later"}));
}

TEST_F(AdminTest, ADeletedDatabaseComesBackFromItsBackup) {
  AddOrder("one");
  AddOrder("two");
  const std::string file = other.File("shop-backup.db");
  ASSERT_EQ(Run({"backup", file}), 0) << err;
  // The SQLite "-wal" and "-shm" files go too, so nothing of the old database is left for the
  // restore to find.
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(Database() + suffix);

  ASSERT_EQ(Run({"restore", file}), 0) << err;
  EXPECT_EQ(out, "Restored " + file + " (version 2.46) into " + Database() +
                     "\nThere was no database at " + Database() + " before.\n");
  EXPECT_EQ(Orders(Database()), (Lines{"one", "two"}));
  EXPECT_EQ(Run({"check"}), 0) << err;
  EXPECT_EQ(out, "Integrity: ok\nVersion: 2.46 (this program: 2.46)\n");
}

TEST_F(AdminTest, RestoreRefusesWhatItCannotRestoreAndChangesNothing) {
  AddOrder("current");
  ASSERT_EQ(Run({"backup", other.File("good.db")}), 0) << err;
  // A truncated copy of a real backup.
  const std::string good = ReadFile(other.File("good.db"));
  // Half of a real backup file is enough to make SQLite report the image as malformed.
  WriteFile(other.File("truncated.db"), good.substr(0, good.size() / 2));
  // A text file.
  WriteFile(other.File("notes.db"), "Tuesday: order more rings\n");
  // A database of a newer program.
  ASSERT_EQ(Run({"backup", other.File("newer.db")}), 0) << err;
  // A version above the program's own is refused, so an older program never writes over a newer
  // schema.
  Execute(other.File("newer.db"), "UPDATE DatabaseVersion SET VersionNo='2.50'");
  // Some other program's database.
  Execute(other.File("foreign.db"), "CREATE TABLE Notes (Text varchar(40))");
  // A version no program of ours wrote, and a backup with a table gone.
  ASSERT_EQ(Run({"backup", other.File("banana.db")}), 0) << err;
  Execute(other.File("banana.db"), "UPDATE DatabaseVersion SET VersionNo='banana'");
  ASSERT_EQ(Run({"backup", other.File("partial.db")}), 0) << err;
  Execute(other.File("partial.db"), "DROP TABLE Customer");
  // A pipe (which would keep the tool waiting) and a folder.
  ASSERT_EQ(::mkfifo(other.File("pipe.db").c_str(), 0600), 0);
  std::filesystem::create_directories(other.File("folder.db"));

  struct Case {
    std::string file;
    std::string reason;
  };
  // The cases cover damaged files, files of the wrong kind, wrong versions, missing tables, a path
  // that is not a file and the database itself, each with its own message.
  const Case cases[] = {
      {other.File("truncated.db"),
       other.File("truncated.db") + " is damaged (database disk image is malformed)"},
      {other.File("notes.db"), other.File("notes.db") + " is not a database"},
      {other.File("newer.db"), other.File("newer.db") +
                                   " was made by a newer version (2.50) of the program than this "
                                   "one (2.46); update the program before restoring it"},
      {other.File("foreign.db"),
       other.File("foreign.db") +
           " is not a backup of this program's database (it has no DatabaseVersion table)"},
      {other.File("missing.db"), other.File("missing.db") + " does not exist"},
      {other.File("banana.db"), other.File("banana.db") +
                                    " holds a version this program does not know (banana): it is "
                                    "not a backup of this program's database"},
      {other.File("partial.db"), other.File("partial.db") +
                                     " lacks tables of this program (Customer): it is not a whole "
                                     "backup of this program's database"},
      {other.File("pipe.db"), other.File("pipe.db") +
                                  " is not a file (a folder, a device or a pipe): name a backup "
                                  "file to restore."},
      {other.File("folder.db"), other.File("folder.db") +
                                    " is not a file (a folder, a device or a pipe): name a backup "
                                    "file to restore."},
      {Database(), Database() + " is the database itself; name a backup to restore."},
  };
  // Each refusal is checked against the same bytes: the database is never touched, no backups
  // folder is made and no extra file is left beside it.
  const std::string before = ReadFile(Database());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(Run({"restore", c.file}), 1);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, c.reason + "\n" + kNothingRestored);
    EXPECT_EQ(ReadFile(Database()), before);
    EXPECT_FALSE(std::filesystem::exists(Backups()));
    EXPECT_EQ(Files(Data()), (Lines{"VuDadezad.db", "VuDadezad.db.inuse", "VuDadezad.ini"}));
  }
}

// A database kept elsewhere and reached through a link (another disk, say)
// is restored where it lies; the link stays a link.
TEST_F(AdminTest, RestoreKeepsALinkedDatabaseLinked) {
  namespace fs = std::filesystem;
  AddOrder("before");
  const std::string real = other.File("shop-on-another-disk.db");
  // The database is moved to the other folder and a symbolic link takes its place, as with a
  // database kept elsewhere.
  fs::rename(Database(), real);
  fs::create_symlink(real, Database());
  ASSERT_EQ(Run({"backup", other.File("good.db")}), 0) << err;
  AddOrder("after");

  ASSERT_EQ(Run({"restore", other.File("good.db")}), 0) << err;
  // The link still points to the same target, and the target now holds the restored contents.
  EXPECT_TRUE(fs::is_symlink(Database()));
  EXPECT_EQ(fs::read_symlink(Database()).string(), real);
  EXPECT_EQ(Orders(real), Lines{"before"});
  EXPECT_EQ(Run({"check"}), 0) << err;
}

TEST_F(AdminTest, RestoreWaitsForTheProgramToClose) {
  AddOrder("current");
  ASSERT_EQ(Run({"backup", other.File("good.db")}), 0) << err;
  AddOrder("newer");
  // A running program holds the database shared.
  FileLock program;
  bool busy = false;
  std::string error;
  ASSERT_TRUE(
      program.Take(backups::InUseLockPath(Database()), FileLock::Kind::kShared, busy, error))
      << error;
  EXPECT_EQ(Run({"restore", other.File("good.db")}), 1);
  EXPECT_EQ(out, "");
  // The refusal comes at once with exit code 1, rather than waiting, and it makes no backup.
  EXPECT_EQ(err, "The program has the database open. Close it on every till that uses " +
                     Database() + ", then restore again.\n");
  EXPECT_EQ(Orders(Database()), (Lines{"current", "newer"}));
  EXPECT_FALSE(std::filesystem::exists(Backups()));

  // Once the shared lock is released, the same restore succeeds.
  program.Release();
  EXPECT_EQ(Run({"restore", other.File("good.db")}), 0) << err;
  EXPECT_EQ(Orders(Database()), Lines{"current"});
}

// While a restore holds the database alone, the other commands do not touch it.
TEST_F(AdminTest, OtherCommandsWaitForARestore) {
  // An exclusive lock stands in for a running restore. Every other command needs at least shared
  // access, so each one is refused.
  FileLock restore;
  bool busy = false;
  std::string error;
  ASSERT_TRUE(
      restore.Take(backups::InUseLockPath(Database()), FileLock::Kind::kExclusive, busy, error))
      << error;
  const std::vector<std::vector<std::string>> commands = {
      {"backup"},           {"check"},
      {"upgrade-schema"},   {"rebuild-inventory"},
      {"rebuild-balances"}, {"export-text", other.File("export.txt")}};
  for (const auto& command : commands) {
    SCOPED_TRACE(command.front());
    EXPECT_EQ(Run(command), 1);
    EXPECT_EQ(out, "");
    EXPECT_EQ(err, "A restore of the database is running; try again when it has finished.\n");
  }
  // None of the refused commands left a file behind: no backups folder and no export.
  EXPECT_FALSE(std::filesystem::exists(Backups()));
  EXPECT_FALSE(std::filesystem::exists(other.File("export.txt")));
}

TEST_F(AdminTest, ADamagedDatabaseIsKeptAsItsFilesWhenABackupReplacesIt) {
  AddOrder("good");
  ASSERT_EQ(Run({"backup", other.File("good.db")}), 0) << err;
  const std::string whole = ReadFile(Database());
  // The live database is cut in half, so it can no longer be opened as a sound database before the
  // restore.
  WriteFile(Database(), whole.substr(0, whole.size() / 2));

  ASSERT_EQ(Run({"restore", other.File("good.db")}), 0) << err;
  // A damaged database is kept under the time-stamped name with "-damaged" added. Its bytes equal
  // the cut file exactly, so it is kept as it was, not read through SQLite.
  const std::string kept = Backups() + "/VuDadezad-20260301-090507-damaged.db";
  EXPECT_EQ(out, "Restored " + other.File("good.db") + " (version 2.46) into " + Database() +
                     "\nThe database as it was before is damaged (" + Database() +
                     " is damaged (database disk image is malformed)); its files are kept as " +
                     kept + "\n");
  EXPECT_EQ(ReadFile(kept), whole.substr(0, whole.size() / 2));
  EXPECT_EQ(Orders(Database()), Lines{"good"});
}

TEST_F(AdminTest, AnOlderBackupIsRestoredAndThenUpgraded) {
  AddOrder("old");
  // The backup is taken while the version row says older, then the live database is put back at
  // the program's version.
  Execute(Database(), "UPDATE DatabaseVersion SET VersionNo='2.40'");
  ASSERT_EQ(Run({"backup", other.File("old.db")}), 0) << err;
  Execute(Database(), "UPDATE DatabaseVersion SET VersionNo='2.46'");

  ASSERT_EQ(Run({"restore", other.File("old.db")}), 0) << err;
  EXPECT_EQ(out, "Restored " + other.File("old.db") + " (version 2.40) into " + Database() +
                     "\nThe database as it was before is kept in " + Backups() +
                     "/VuDadezad-20260301-090507.db\n"
                     "It is of an older version than this program (2.46): run zadividorerav-admin "
                     "upgrade-schema, or start the program, to bring it up to date.\n");
  // Restore does not upgrade. The check then fails with exit code 1 until upgrade-schema is run.
  EXPECT_EQ(Version(Database()), "2.40");
  EXPECT_EQ(Run({"check"}), 1);

  ASSERT_EQ(Run({"upgrade-schema"}), 0) << err;
  EXPECT_EQ(Version(Database()), "2.46");
  EXPECT_EQ(Orders(Database()), Lines{"old"});
  EXPECT_EQ(Run({"check"}), 0) << err;
}

TEST_F(AdminTest, CheckSaysWhetherTheDatabaseIsWholeAndCurrent) {
  struct Case {
    const char* version;
    int code;
    std::string out;
    std::string err;
  };
  const Case cases[] = {
      {"2.46", 0, "Integrity: ok\nVersion: 2.46 (this program: 2.46)\n", ""},
      {"2.4", 1, "Integrity: ok\nVersion: 2.4 (this program: 2.46)\n",
       "The database is of an older version than this program: run zadividorerav-admin "
       "upgrade-schema (a backup is made first).\n"},
      {"2.5", 1, "Integrity: ok\nVersion: 2.5 (this program: 2.46)\n",
       "The database was made by a newer version (2.5) of the program than this one (2.46): "
       "update the program.\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.version);
    // The cases rewrite the version of the same database in turn. Versions compare as decimal
    // numbers: "2.4" is older and "2.5" newer than "2.46", and both exit with code 1.
    Execute(Database(), std::string("UPDATE DatabaseVersion SET VersionNo='") + c.version + "'");
    EXPECT_EQ(Run({"check"}), c.code);
    EXPECT_EQ(out, c.out);
    EXPECT_EQ(err, c.err);
  }

  // The quick check reads every page, but not the indexes against their
  // tables.
  Execute(Database(), "UPDATE DatabaseVersion SET VersionNo='2.46'");
  EXPECT_EQ(Run({"check", "--quick"}), 0) << err;
  EXPECT_EQ(out, "Integrity: ok (quick check)\nVersion: 2.46 (this program: 2.46)\n");

  // A damaged file is only read, never changed; both checks find it.
  const std::string whole = ReadFile(Database());
  const std::string damaged = whole.substr(0, whole.size() / 2);
  WriteFile(Database(), damaged);
  for (const char* quick : {"", "--quick"}) {
    SCOPED_TRACE(quick);
    std::vector<std::string> args{"check"};
    if (*quick) args.push_back(quick);
    EXPECT_EQ(Run(args), 1);
    EXPECT_EQ(out, "Integrity: damaged\n");
    EXPECT_EQ(err, Database() +
                       " is damaged (database disk image is malformed)\nRestore the last good "
                       "backup with: zadividorerav-admin restore FILE\n");
  }
  EXPECT_EQ(ReadFile(Database()), damaged);
}

TEST_F(AdminTest, AQuickBackupIsAWholeCopyCheckedQuickly) {
  AddOrder("one");
  // --quick is accepted after the command, both with and without a file name. The backup name and
  // its contents match a full backup's.
  ASSERT_EQ(Run({"backup", "--quick"}), 0) << err;
  const std::string backup = Backups() + "/VuDadezad-20260301-090507.db";
  EXPECT_EQ(out, "Backup made: " + backup + "\n");
  EXPECT_EQ(Orders(backup), Lines{"one"});
  const std::string file = other.File("quick.db");
  ASSERT_EQ(Run({"backup", file, "--quick"}), 0) << err;
  EXPECT_EQ(out, "Backup made: " + file + "\n");
  EXPECT_EQ(Orders(file), Lines{"one"});
}

TEST_F(AdminTest, UpgradeSchemaBacksUpFirstAndStoresTheVersion) {
  AddOrder("kept");
  Execute(Database(), "UPDATE DatabaseVersion SET VersionNo='2.40'");
  // Dropping a table makes the upgrade rebuild it. The query afterwards expects rows again, so the
  // upgrade both recreates the table and fills it.
  Execute(Database(), "DROP TABLE FloorLayoutItem");

  ASSERT_EQ(Run({"upgrade-schema"}), 0) << err;
  const std::string backup = Backups() + "/VuDadezad-20260301-090507.db";
  EXPECT_EQ(out, "Backup made: " + backup +
                     "\nSchema upgraded: the database is at version 2.46 (it was 2.40)\n");
  // The backup was made before the upgrade, so it still holds the old version.
  EXPECT_EQ(Version(backup), "2.40");
  EXPECT_EQ(Version(Database()), "2.46");
  EXPECT_EQ(Rows(Database(), "SELECT count(*) > 0 FROM FloorLayoutItem"), Lines{"1"});
  EXPECT_EQ(Orders(Database()), Lines{"kept"});
}

TEST_F(AdminTest, UpgradeSchemaRefusesANewerDatabaseAndAFailedBackup) {
  Execute(Database(), "UPDATE DatabaseVersion SET VersionNo='2.50'");
  EXPECT_EQ(Run({"upgrade-schema"}), 1);
  EXPECT_EQ(out, "");
  EXPECT_EQ(err,
            "The database was made by a newer version (2.50) of the program than this one (2.46): "
            "update the program.\nNothing was changed.\n");
  EXPECT_EQ(Version(Database()), "2.50");
  EXPECT_FALSE(std::filesystem::exists(Backups()));

  // A file where the backups folder should be: no backup, no upgrade.
  Execute(Database(), "UPDATE DatabaseVersion SET VersionNo='2.40'");
  // A plain file where the backups folder belongs stops the folder from being made. With no backup
  // possible, the upgrade is refused and the version stays older.
  WriteFile(Backups(), "not a folder");
  EXPECT_EQ(Run({"upgrade-schema"}), 1);
  EXPECT_EQ(out, "");
  EXPECT_EQ(err,
            "The database could not be backed up, so its schema was not upgraded: The "
            "backups folder " +
                Backups() + " cannot be created\nNothing was changed.\n");
  EXPECT_EQ(Version(Database()), "2.40");
}

TEST_F(AdminTest, TheRepairsPutTheFiguresBack) {
  AddOrder("one");
  AddOrder("two");
  // Both figures are set to 999 so that only a rebuild from the orders can bring them back.
  Execute(Database(), "UPDATE Product SET CurrentInventory=999");
  Execute(Database(), "UPDATE Customer SET Balance=999");

  ASSERT_EQ(Run({"rebuild-inventory"}), 0) << err;
  EXPECT_EQ(out, "Finished rebuilding the inventory counts (1 product)\n");
  // 10 rings at the start minus one ring on each of the two orders gives 8.
  EXPECT_EQ(Rows(Database(), "SELECT CurrentInventory FROM Product"), Lines{"8"});

  ASSERT_EQ(Run({"rebuild-balances"}), 0) << err;
  EXPECT_EQ(out, "Finished rebuilding the balance for all customers (1 customer)\n");
  // Two unpaid orders of one ring at 100 give a balance of 200.
  EXPECT_EQ(Rows(Database(), "SELECT Balance FROM Customer"), Lines{"200"});
  EXPECT_EQ(err, "");
}

// The inventory repair counts stock where the shop's orders move it, as the
// program does ([Stock] LeavesAtFulfilment): while stock leaves at shipping,
// the lines of orders not shipped yet keep theirs.
TEST_F(AdminTest, TheInventoryRepairCountsStockWhereTheShopMovesIt) {
  AddOrder("one");
  AddOrder("two");
  const std::string connection =
      "[CONNECTIONTYPE]\nSqlDialect=SQLITE\nRebuildDatabase=N\n[Connection]\nDatabaseName=" +
      Database() + "\n";
  // The shipping case runs first and the default last, so the setting the tool leaves behind is
  // the default, as the final check expects. The orders are never shipped, so with stock leaving
  // at shipping both rings stay and the count is 10.
  for (const auto& [stock, expected] :
       {std::pair{"[Stock]\nLeavesAtFulfilment=Y\n", "10"}, std::pair{"", "8"}}) {
    SCOPED_TRACE(stock);
    WriteIni(connection + stock);
    ASSERT_EQ(Run({"rebuild-inventory"}), 0) << err;
    EXPECT_EQ(Rows(Database(), "SELECT CurrentInventory FROM Product"), Lines{expected});
  }
  EXPECT_FALSE(StockLeavesAtFulfilment());
  EXPECT_EQ(err, "");
}

TEST_F(AdminTest, ExportTextWritesANewFileOnly) {
  AddOrder("exported");
  const std::string file = other.File("shop.txt");
  ASSERT_EQ(Run({"export-text", file}), 0) << err;
  EXPECT_EQ(out, "Exported the database as text to " + file + "\n");
  const std::string text = ReadFile(file);
  // Each table starts with a header line in braces, and each row holds field:value pairs separated
  // by commas.
  EXPECT_NE(text.find("{Type:Table,TableName:OrderHeader}\n"), std::string::npos);
  EXPECT_NE(text.find(",OrderNote:exported,"), std::string::npos);
  // The folder holds only the export: no temporary file is left.
  EXPECT_EQ(Files(other.Path()), Lines{"shop.txt"});

  WriteFile(file, "an earlier export");
  EXPECT_EQ(Run({"export-text", file}), 1);
  EXPECT_EQ(out, "");
  EXPECT_EQ(err,
            file + " already exists; the export is never written over a file. Name a new file.\n");
  EXPECT_EQ(ReadFile(file), "an earlier export");

  // Where it cannot be written, the refusal says why.
  EXPECT_EQ(Run({"export-text", other.File("no/such/shop.txt")}), 1);
  EXPECT_EQ(err, "The database could not be exported to " + other.File("no/such/shop.txt") +
                     ": the folder " + other.File("no/such") + " does not exist\n");
}

// A backup the tool's user may not read is refused with the system's reason.
TEST_F(AdminTest, RestoreOfABackupThatCannotBeReadSaysWhy) {
  namespace fs = std::filesystem;
  ASSERT_EQ(Run({"backup", other.File("good.db")}), 0) << err;
  // The backup loses all permissions. Every folder and every file of the data folder gets all
  // permissions, so only the backup's own unreadability can stop the restore.
  fs::permissions(other.File("good.db"), fs::perms::none);
  for (const std::string& folder : {root.Path(), Data(), other.Path()}) {
    fs::permissions(folder, fs::perms::all);
  }
  for (const auto& entry : fs::directory_iterator(Data())) {
    fs::permissions(entry.path(), fs::perms::all);
  }
  // As a user that is not root (root reads anything).
  const std::string said = InChildWithoutRoot([&] {
    // The child returns the exit code and the error output, which are checked after it ends.
    return std::to_string(Run({"restore", other.File("good.db")})) + " | " + err;
  });
  EXPECT_EQ(said, "1 | " + other.File("good.db") + " cannot be read: Permission denied\n" +
                      kNothingRestored);
}

}  // namespace
