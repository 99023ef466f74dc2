#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

#include "app/DatabaseVersionCheck.h"
#include "app/Startup.h"
#include "app/TessaroMainFrame.h"
#include "app/wcsApplication.h"
#include "db/Backups.h"
#include "db/SqliteBackup.h"
#include "db/WithoutRoot.h"
#include "db/wcsDatabase.h"
#include "model/OrderSave.h"
#include "model/SettingsTables.h"
#include "model/UpgradeSchema.h"
#include "platform/FileLock.h"
#include "shell/App_Software.h"
#include "shell/DatabaseSettings.h"
#include "shell/wcsIniFile.h"
#include "support/HeadlessTest.h"

namespace {

class StartupTest : public HeadlessTest {
 protected:
  std::string Data() const { return root.Path() + "/ZaDividOrErav"; }
  std::string Ini() const { return Data() + "/VuDadezad.ini"; }
  void WriteIni(const std::string& content) {
    std::filesystem::create_directories(Data());
    WriteFile(Ini(), content);
  }
  std::string IniValue(const std::string& section, const std::string& key) {
    wcsIniFile ini;
    ini.Load(Ini());
    return ini.GetValue(section, key);
  }

  // Runs the program; what it said, as "title | text", and whether its
  // frame ran.
  std::vector<std::string> Start(bool& frameRan) {
    const size_t said = toolkit.Transcript().size();
    const int frames = toolkit.FramesRun();
    EXPECT_EQ(RunZaDividOrErav(root.Path()), 0);
    frameRan = toolkit.FramesRun() > frames;
    std::vector<std::string> lines;
    for (size_t i = said; i < toolkit.Transcript().size(); ++i) {
      lines.push_back(toolkit.Transcript()[i].title + " | " + toolkit.Transcript()[i].text);
    }
    return lines;
  }

  // A current database of the program at `path` (the data folder's own
  // when none is named).
  void MakeDatabase(std::string path = {}) {
    if (path.empty()) path = Data() + "/VuDadezad.db";
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    wcsDatabase shop;
    ASSERT_EQ(shop.Open(path, "", "", 0, "", "", 0), 1);
    UpgradeSchema(shop);
    std::string message;
    ASSERT_TRUE(StoreProgramVersion(shop, message)) << message;
  }

  std::vector<std::string> Titles() const {
    std::vector<std::string> titles;
    for (const auto& m : toolkit.Transcript()) titles.push_back(m.title);
    return titles;
  }

  TempFolder root;
  IsolatedOdbcConfig odbc;
};

TEST_F(StartupTest, WithoutAnIniOnlyTheConnectionErrorIsShown) {
  EXPECT_EQ(RunZaDividOrErav(root.Path()), 0);
  ASSERT_EQ(toolkit.Transcript().size(), 1u);
  const auto& box = toolkit.Transcript()[0];
  EXPECT_EQ(box.title, "Connection Error");
  EXPECT_EQ(box.icon, wcsICON_EXCLAMATION);
  EXPECT_EQ(box.buttons, wcsMB_OK);
  EXPECT_EQ(box.text, "No database name is set\nMake sure the application settings file " +
                          root.Path() + "/ZaDividOrErav/VuDadezad.ini" +
                          " is configured with the correct database path/name");
  EXPECT_EQ(toolkit.FramesRun(), 0);
  EXPECT_EQ(App_Software::Instance().edition, "VuDadezad");
}

TEST_F(StartupTest, RebuildRunsOnceAndIsClearedInTheIni) {
  std::string db = root.File("shop.db");
  WriteIni("[CONNECTIONTYPE]\nSqlDialect=SQLITE\nRebuildDatabase=Y\n[Connection]\nDatabaseName=" +
           db + "\n");
  int before = UpgradeSchemaRuns();
  EXPECT_EQ(RunZaDividOrErav(root.Path()), 0);
  EXPECT_EQ(IniValue("CONNECTIONTYPE", "RebuildDatabase"), "N");
  EXPECT_EQ(IniValue("Connection", "DatabaseName"), db);
  // The new database is built and stamped with the program's version in one
  // go, so the first start goes straight to the login panel.
  EXPECT_EQ(UpgradeSchemaRuns(), before + 1);
  EXPECT_EQ(Titles(), std::vector<std::string>{});
  EXPECT_EQ(toolkit.FramesRun(), 1);
  EXPECT_TRUE(std::filesystem::exists(db));
  {
    wcsDatabase check;
    ASSERT_EQ(check.Open(db, "", "", 0, "", "", 0), 1);
    EXPECT_EQ(StoredDatabaseVersion(check), "2.46");
  }
  // The theme file and the log were laid down beside the ini.
  EXPECT_TRUE(std::filesystem::exists(Data() + "/AppTheme.ini"));
  EXPECT_TRUE(std::filesystem::exists(Data() + "/VuDadezadLog.txt"));

  // The next start does not rebuild.
  EXPECT_EQ(RunZaDividOrErav(root.Path()), 0);
  EXPECT_EQ(UpgradeSchemaRuns(), before + 1);
  EXPECT_TRUE(toolkit.Transcript().empty());
  EXPECT_EQ(toolkit.FramesRun(), 2);
}

// The start-up rebuild brings the tables up to date but leaves an older
// version as it is: the user is still told and the rebuild command runs.
TEST_F(StartupTest, AnOlderDatabaseIsStillToldItIsOutdated) {
  std::string db = root.File("shop.db");
  {
    wcsDatabase old;
    ASSERT_EQ(old.Open(db, "", "", 0, "", "", 0), 1);
    UpgradeSchema(old);
    DatabaseVersion version;
    version.VersionNo = "2.40";
    std::string message;
    ASSERT_EQ(record::Save(old, version, message), 1) << message;
  }
  WriteIni("[CONNECTIONTYPE]\nSqlDialect=SQLITE\nRebuildDatabase=Y\n[Connection]\nDatabaseName=" +
           db + "\n");
  EXPECT_EQ(RunZaDividOrErav(root.Path()), 0);
  EXPECT_EQ(Titles(),
            (std::vector<std::string>{"Warning", "Rebuild Database", "Rebuild Database"}));
  EXPECT_EQ(toolkit.Transcript()[0].text,
            "Your database is outdated. Click OK to rebuild the database.");
  wcsDatabase check;
  ASSERT_EQ(check.Open(db, "", "", 0, "", "", 0), 1);
  EXPECT_EQ(StoredDatabaseVersion(check), "2.46");
}

// Without an ini the data folder may not exist yet either; the theme and the
// log still land in it, and the log says why the program stopped.
TEST_F(StartupTest, AMissingDataFolderIsMadeBeforeAnythingIsWritten) {
  FixedClock clock({2026, 3, 1, 9, 5, 7, 0});
  ASSERT_FALSE(std::filesystem::exists(Data()));
  EXPECT_EQ(RunZaDividOrErav(root.Path()), 0);
  ASSERT_EQ(Titles(), std::vector<std::string>{"Connection Error"});
  EXPECT_TRUE(std::filesystem::is_directory(Data()));
  EXPECT_EQ(ReadFile(Data() + "/AppTheme.ini"),
            "[Theme]\nAvailableColors=silver|gold|244,250,210|197,188,142|214,225,199|60,98,143\n"
            "DefaultColor=taupe\n");
  EXPECT_EQ(ReadFile(Data() + "/VuDadezadLog.txt"),
            "2026-03-01T09:05:07: ZaDividOrErav 2.46 started, edition VuDadezad\n"
            "2026-03-01T09:05:07: The settings file " +
                Ini() +
                " is missing\n"
                "2026-03-01T09:05:07: The database could not be opened (ODBC database (no name)): "
                "No database name is set\n");
}

// What an operator finds in the log after a day's start: the program, the
// database, rebuilds, logins and refusals, and never a password.
TEST_F(StartupTest, TheLogTellsTheOperatorWhatHappened) {
  FixedClock clock({2026, 3, 1, 9, 5, 7, 0});
  std::string db = root.File("shop.db");
  WriteIni("[CONNECTIONTYPE]\nSqlDialect=SQLITE\nRebuildDatabase=Y\n[Connection]\nDatabaseName=" +
           db + "\nUserName=sa\nPassword=Hush#1\n");
  toolkit.ExpectDialog("Change Password", [](HeadlessScreen& screen) {
    screen.Type("Old Password", "Wrong#2");
    screen.Type("New Password", "N3w#pass");
    screen.Type("Confirm New Password", "N3w#pass");
    screen.Click("OK");
    screen.Click("Cancel");  // the refusal kept the dialog open
  });
  toolkit.OnFrame([](HeadlessScreen& screen) {
    // The day's first backup, made behind the window, is logged first.
    backups::WaitForBackups();
    screen.Type("User Name", " Ann ");
    screen.Type("Password", "Guess#9");
    screen.Click("Login");
    screen.Click("Rebuild Database");
    screen.Type("User Name", "CHIEF");
    screen.Type("Password", "CHIEF");
    screen.Click("Login");
    screen.Click("Change Password");
    screen.Click("Logout");
  });
  EXPECT_EQ(RunZaDividOrErav(root.Path()), 0);
  std::vector<std::string> texts;
  for (const auto& m : toolkit.Transcript()) texts.push_back(m.text);
  EXPECT_EQ(texts, (std::vector<std::string>{"Invalid User/password",
                                             "Rebuilding the Database, Please wait",
                                             "Rebuilding the database completed successfully",
                                             "The old password is not correct"}));
  const std::string at = "2026-03-01T09:05:07: ";
  const std::string backups = Data() + "/backups";
  std::string log = ReadFile(Data() + "/VuDadezadLog.txt");
  EXPECT_EQ(log, at + "ZaDividOrErav 2.46 started, edition VuDadezad\n" + at +
                     "Database rebuild asked for in " + Ini() + ": SQLite file " + db + "\n" + at +
                     "New database: version 2.46 recorded\n" + at + "Database rebuild finished\n" +
                     at + "Database opened: SQLite file " + db + "\n" + at +
                     "Backup made (first start of the day): " + backups +
                     "/VuDadezad-20260301-090507.db\n" + at +
                     "Failed login for user name \"Ann\"\n" + at + "Rebuild Database started\n" +
                     at + "Backup made (before the schema upgrade): " + backups +
                     "/VuDadezad-20260301-090507-2.db\n" + at +
                     "Rebuild Database finished; database version 2.46\n" + at +
                     "User CHIEF logged in at location 1\n" + at +
                     "Password change failed for user CHIEF: The old password is not correct\n" +
                     at + "User CHIEF logged out\n" + at + "ZaDividOrErav closed\n");
  for (const char* secret : {"Hush#1", "Guess#9", "Wrong#2", "N3w#pass"}) {
    EXPECT_EQ(log.find(secret), std::string::npos) << secret;
  }
}

// The data folder holds the shop's business: after a first day (the
// database made, its first backup, a login, the ini written back) nothing in
// it can be read by another account of the computer, whatever the umask.
TEST_F(StartupTest, EveryFileOfTheDataFolderIsTheShopsOwn) {
  FixedClock clock({2026, 3, 1, 9, 5, 7, 0});
  ::umask(022);
  WriteIni("[CONNECTIONTYPE]\nSqlDialect=SQLITE\nRebuildDatabase=Y\n[Connection]\nDatabaseName=" +
           Data() + "/VuDadezad.db\n");
  toolkit.OnFrame([](HeadlessScreen& screen) {
    screen.Type("User Name", "CHIEF");
    screen.Type("Password", "CHIEF");
    screen.Click("Login");
    screen.Click("Logout");
  });
  EXPECT_EQ(RunZaDividOrErav(root.Path()), 0);
  ASSERT_EQ(toolkit.FramesRun(), 1);
  std::vector<std::string> seen, open;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(Data())) {
    const std::string name = entry.path().string().substr(Data().size() + 1);
    seen.push_back(name);
    const auto others = std::filesystem::perms::group_all | std::filesystem::perms::others_all;
    if ((entry.status().permissions() & others) != std::filesystem::perms::none) {
      open.push_back(name);
    }
  }
  std::sort(seen.begin(), seen.end());
  EXPECT_EQ(seen, (std::vector<std::string>{"AppTheme.ini", "VuDadezad.db", "VuDadezad.db.inuse",
                                            "VuDadezad.ini", "VuDadezadLog.txt", "backups",
                                            "backups/VuDadezad-20260301-090507.db"}));
  EXPECT_EQ(open, std::vector<std::string>{});
}

TEST_F(StartupTest, AFailedRebuildStillClearsTheRequest) {
  WriteIni(
      "[CONNECTIONTYPE]\nSqlDialect=sqlite\nRebuildDatabase=true\n[Connection]\n"
      "DatabaseName=" +
      root.File("no/such/folder/shop.db") + "\n");
  int before = UpgradeSchemaRuns();
  EXPECT_EQ(RunZaDividOrErav(root.Path()), 0);
  EXPECT_EQ(UpgradeSchemaRuns(), before);
  EXPECT_EQ(IniValue("CONNECTIONTYPE", "RebuildDatabase"), "N");
  ASSERT_EQ(toolkit.Transcript().size(), 1u);
  EXPECT_EQ(toolkit.Transcript()[0].title, "Connection Error");
  EXPECT_EQ(toolkit.Transcript()[0].text,
            "The database file " + root.File("no/such/folder/shop.db") +
                " does not exist\nMake sure the application settings file " + Ini() +
                " is configured with the correct database path/name");
  EXPECT_EQ(toolkit.FramesRun(), 0);
}

TEST_F(StartupTest, WithoutDatabaseNameTheDefaultFileIsUsed) {
  WriteIni("[CONNECTIONTYPE]\nSqlDialect=SQLITE\n");
  MakeDatabase();
  EXPECT_EQ(RunZaDividOrErav(root.Path()), 0);
  EXPECT_EQ(Titles(), std::vector<std::string>{});
  EXPECT_EQ(toolkit.FramesRun(), 1);
  // No rebuild was asked for, so the ini is left as it was.
  EXPECT_EQ(ReadFile(Ini()), "[CONNECTIONTYPE]\nSqlDialect=SQLITE\n");
}

// Only an ini that asks for a new database (the first start's) makes one: a
// typing error in the name, or a file moved away, stops the program with
// the path it looked for, and makes nothing.
TEST_F(StartupTest, AMissingDatabaseFileIsNamedAndNeverMadeAnew) {
  const std::string typo = root.File("shpo.db");
  const struct {
    std::string ini, path;
  } cases[] = {
      {"[CONNECTIONTYPE]\nSqlDialect=SQLITE\n[Connection]\nDatabaseName=" + typo + "\n", typo},
      {"[CONNECTIONTYPE]\nSqlDialect=SQLITE\nRebuildDatabase=N\n", Data() + "/VuDadezad.db"},
  };
  bool frameRan = true;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.ini);
    WriteIni(c.ini);
    EXPECT_EQ(Start(frameRan), std::vector<std::string>{
                                   "Connection Error | The database file " + c.path +
                                   " does not exist\nMake sure the application settings "
                                   "file " +
                                   Ini() + " is configured with the correct database path/name"});
    EXPECT_FALSE(frameRan);
    EXPECT_FALSE(std::filesystem::exists(c.path));
  }
  // The first start's ini makes it.
  WriteIni("[CONNECTIONTYPE]\nSqlDialect=SQLITE\nRebuildDatabase=Y\n[Connection]\nDatabaseName=" +
           typo + "\n");
  EXPECT_EQ(Start(frameRan), std::vector<std::string>{});
  EXPECT_TRUE(frameRan);
  EXPECT_TRUE(std::filesystem::exists(typo));
}

// What a Windows editor saves (a byte-order mark, CR LF line ends) reads as
// the same settings; a server port that is not one is said, not replaced.
TEST_F(StartupTest, TheIniReadsTheSameFromAnyEditorAndAWrongPortIsSaid) {
  const std::string db = root.File("shop.db");
  MakeDatabase(db);
  WriteIni("\xEF\xBB\xBF[CONNECTIONTYPE]\r\nSqlDialect=SQLITE\r\n[Connection]\r\nDatabaseName=" +
           db + "\r\n");
  bool frameRan = false;
  EXPECT_EQ(Start(frameRan), std::vector<std::string>{});
  EXPECT_TRUE(frameRan);

  for (const char* port : {"70000", "0", "54x32", "-1"}) {
    SCOPED_TRACE(port);
    WriteIni(std::string("[CONNECTIONTYPE]\nSqlDialect=POSTGRESQL\n[Connection]\n"
                         "DatabaseName=shop\nServer=127.0.0.1\nPort=") +
             port + "\n");
    EXPECT_EQ(Start(frameRan), std::vector<std::string>{
                                   "Connection Error | The Port setting \"" + std::string(port) +
                                   "\" is not a port number (1 to 65535)\nMake sure the "
                                   "application settings file " +
                                   Ini() + " is configured with the correct database path/name"});
    EXPECT_FALSE(frameRan);
  }
}

// A file that is not a database (random bytes, a file cut short) stops the
// program at the start with the reason, also when a rebuild was asked for.
TEST_F(StartupTest, AFileThatIsNotADatabaseStopsTheProgram) {
  const std::string junk = root.File("junk.db");
  std::string bytes(5000, '\0');
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<char>((i * 7919 + 13) % 251);
  bool frameRan = true;
  for (const char* rebuild : {"N", "Y"}) {
    SCOPED_TRACE(rebuild);
    WriteFile(junk, bytes);
    WriteIni(std::string("[CONNECTIONTYPE]\nSqlDialect=SQLITE\nRebuildDatabase=") + rebuild +
             "\n[Connection]\nDatabaseName=" + junk + "\n");
    EXPECT_EQ(Start(frameRan),
              std::vector<std::string>{
                  "Connection Error | The file " + junk +
                  " is not a database, or it is damaged: file is not a database\nMake sure the "
                  "application settings file " +
                  Ini() + " is configured with the correct database path/name"});
    EXPECT_FALSE(frameRan);
    EXPECT_EQ(ReadFile(junk), bytes);
  }
}

TEST_F(StartupTest, AProgramHoldsItsDatabaseSharedAndWaitsOutARestore) {
  WriteIni("[CONNECTIONTYPE]\nSqlDialect=SQLITE\n");
  const std::string inUse = Data() + "/VuDadezad.db.inuse";
  bool busy = false;
  std::string error;
  {
    // A restore holds the database alone: the program says so and stops.
    FileLock restore;
    ASSERT_TRUE(restore.Take(inUse, FileLock::Kind::kExclusive, busy, error)) << error;
    EXPECT_EQ(RunZaDividOrErav(root.Path()), 0);
    ASSERT_EQ(toolkit.Transcript().size(), 1u);
    EXPECT_EQ(toolkit.Transcript()[0].title, "Database in use");
    EXPECT_EQ(toolkit.Transcript()[0].text,
              "The database is being restored from a backup right now.\nStart the program again "
              "when the restore has finished.");
    EXPECT_EQ(toolkit.FramesRun(), 0);
    EXPECT_FALSE(std::filesystem::exists(Data() + "/VuDadezad.db"));
  }
  // A running program lets a second one in, but not a restore.
  MakeDatabase();
  bool restoreRefused = false, secondLetIn = false;
  toolkit.OnFrame([&](HeadlessScreen&) {
    FileLock restore, second;
    restoreRefused = !restore.Take(inUse, FileLock::Kind::kExclusive, busy, error) && busy;
    secondLetIn = second.Take(inUse, FileLock::Kind::kShared, busy, error);
  });
  EXPECT_EQ(RunZaDividOrErav(root.Path()), 0);
  EXPECT_EQ(toolkit.FramesRun(), 1);
  EXPECT_TRUE(restoreRefused);
  EXPECT_TRUE(secondLetIn);
  // Once it has closed, a restore may run.
  FileLock restore;
  EXPECT_TRUE(restore.Take(inUse, FileLock::Kind::kExclusive, busy, error)) << error;
}

TEST_F(StartupTest, TheLoginShowsAtOnceAndTheDaysFirstBackupIsMadeBehindIt) {
  FixedClock clock({2026, 3, 1, 9, 5, 7, 0});
  WriteIni("[CONNECTIONTYPE]\nSqlDialect=SQLITE\n");
  MakeDatabase();
  // The copy waits, once made, until the login has been seen.
  std::atomic<bool> loginSeen{false};
  backups::SetStageHook([&](std::string_view stage) {
    while (stage == "copied" && !loginSeen) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  });
  std::vector<std::string> whileCopying, afterwards;
  std::vector<std::string> backupsWhileCopying;
  toolkit.OnFrame([&](HeadlessScreen& screen) {
    whileCopying = screen.Labels();
    backupsWhileCopying = backups::List({Data() + "/backups", "VuDadezad", 30});
    loginSeen = true;
    backups::WaitForBackups();
    toolkit.AdvanceTime(500);
    afterwards = screen.Labels();
  });
  EXPECT_EQ(RunZaDividOrErav(root.Path()), 0);
  backups::SetStageHook({});
  EXPECT_EQ(toolkit.FramesRun(), 1);
  const auto shows = [](const std::vector<std::string>& labels, const std::string& text) {
    return std::find(labels.begin(), labels.end(), text) != labels.end();
  };
  EXPECT_TRUE(shows(whileCopying, "Point of Sale Software"));
  EXPECT_TRUE(shows(whileCopying, "Backing up the database..."));
  EXPECT_EQ(backupsWhileCopying, std::vector<std::string>{});  // none under its name yet
  EXPECT_TRUE(shows(afterwards, "Backup made at 09:05"));
  const std::string backup = Data() + "/backups/VuDadezad-20260301-090507.db";
  std::string error;
  EXPECT_TRUE(sqlitebackup::CheckFile(backup, error)) << error;
  EXPECT_NE(ReadFile(Data() + "/VuDadezadLog.txt")
                .find("Backup made (first start of the day): " + backup + "\n"),
            std::string::npos);
}

TEST_F(StartupTest, TheNumberOfBackupsKeptComesFromTheIni) {
  EXPECT_EQ(LoadBackupsKept(Ini()), 30);  // no ini at all
  const std::pair<const char*, int> cases[] = {{"", 30},
                                               {"KeepBackups=5\n", 5},
                                               {"KeepBackups= 7 \n", 7},
                                               {"KeepBackups=0\n", 30},
                                               {"KeepBackups=-3\n", 30},
                                               {"KeepBackups=ten\n", 30},
                                               {"KeepBackups=2.5\n", 30}};
  for (const auto& [line, kept] : cases) {
    SCOPED_TRACE(line);
    WriteIni(std::string("[BACKUP]\n") + line);
    EXPECT_EQ(LoadBackupsKept(Ini()), kept);
  }
}

TEST_F(StartupTest, TheShopChoosesWhetherTaxesAreTakenOnTheDiscountedPrice) {
  EXPECT_FALSE(LoadPricingRule(Ini()).taxDiscountedPrice);  // no ini at all
  const std::pair<const char*, bool> cases[] = {
      {"", false},
      {"[Pricing]\nChargeTaxesOnDiscountedPrice=Y\n", true},
      {"[pricing]\n ChargeTaxesOnDiscountedPrice = true \n", true},
      {"[Pricing]\nChargeTaxesOnDiscountedPrice=y\n", true},
      {"[Pricing]\nChargeTaxesOnDiscountedPrice=N\n", false},
      {"[Pricing]\nChargeTaxesOnDiscountedPrice=yes\n", false},
      {"[Connection]\nChargeTaxesOnDiscountedPrice=Y\n", false},
  };
  for (const auto& [content, discounted] : cases) {
    SCOPED_TRACE(content);
    WriteIni(content);
    EXPECT_EQ(LoadPricingRule(Ini()).taxDiscountedPrice, discounted);
  }
  // Start-up puts the rule in force for the whole run.
  WriteIni("[CONNECTIONTYPE]\nSqlDialect=MARIADB\n[Pricing]\nChargeTaxesOnDiscountedPrice=Y\n");
  EXPECT_EQ(RunZaDividOrErav(root.Path()), 0);
  EXPECT_TRUE(CurrentPricingRule().taxDiscountedPrice);
  WriteIni("[CONNECTIONTYPE]\nSqlDialect=MARIADB\n");
  EXPECT_EQ(RunZaDividOrErav(root.Path()), 0);
  EXPECT_FALSE(CurrentPricingRule().taxDiscountedPrice);
}

// Where an order's stock leaves the shop is the shop's setting: at the save
// unless [Stock] LeavesAtFulfilment says at shipping; start-up puts it in
// force, and every order save takes it.
TEST_F(StartupTest, TheShopChoosesWhereAnOrdersStockLeaves) {
  EXPECT_FALSE(LoadStockAtFulfilment(Ini()));  // no ini at all
  const std::pair<const char*, bool> cases[] = {
      {"", false},
      {"[Stock]\nLeavesAtFulfilment=Y\n", true},
      {"[stock]\n LeavesAtFulfilment = true \n", true},
      {"[Stock]\nLeavesAtFulfilment=N\n", false},
      {"[Pricing]\nLeavesAtFulfilment=Y\n", false},
  };
  for (const auto& [content, atFulfilment] : cases) {
    SCOPED_TRACE(content);
    WriteIni(content);
    EXPECT_EQ(LoadStockAtFulfilment(Ini()), atFulfilment);
  }
  WriteIni("[CONNECTIONTYPE]\nSqlDialect=MARIADB\n[Stock]\nLeavesAtFulfilment=Y\n");
  EXPECT_EQ(RunZaDividOrErav(root.Path()), 0);
  EXPECT_TRUE(StockLeavesAtFulfilment());
  EXPECT_TRUE(OrderSaveContext{}.fulfilmentFlag);
  WriteIni("[CONNECTIONTYPE]\nSqlDialect=MARIADB\n");
  EXPECT_EQ(RunZaDividOrErav(root.Path()), 0);
  EXPECT_FALSE(StockLeavesAtFulfilment());
  EXPECT_FALSE(OrderSaveContext{}.fulfilmentFlag);
}

TEST_F(StartupTest, MariaDbCannotConnect) {
  WriteIni("[CONNECTIONTYPE]\nSqlDialect=MARIADB\n");
  EXPECT_EQ(RunZaDividOrErav(root.Path()), 0);
  ASSERT_EQ(toolkit.Transcript().size(), 1u);
  EXPECT_EQ(toolkit.Transcript()[0].text,
            "MariaDB databases are not supported\nMake sure the application settings file " +
                Ini() + " is configured with the correct database path/name");
  EXPECT_EQ(toolkit.FramesRun(), 0);
}

// A database file on storage that cannot be written is not sold on: the till
// would take money it cannot record.
TEST_F(StartupTest, ADatabaseThatCannotBeWrittenIsRefusedWithTheReason) {
  const std::string db = Data() + "/VuDadezad.db";
  WriteIni("[CONNECTIONTYPE]\nSqlDialect=SQLITE\n");
  {
    wcsDatabase shop;
    ASSERT_EQ(shop.Open(db, "", "", 0, "", "", 0), 1);
    UpgradeSchema(shop);
  }
  MakeReadOnlyDataFolder(root.Path(), Data());
  // As a user that cannot write there (root writes anywhere).
  const std::string said = InChildWithoutRoot([&] {
    const int result = RunZaDividOrErav(root.Path());
    std::string answer = std::to_string(result) + " | " + std::to_string(toolkit.FramesRun());
    for (const auto& m : toolkit.Transcript()) answer += "\n" + m.title + " | " + m.text;
    return answer;
  });
  LetWriteAgain(root.Path(), Data());
  EXPECT_EQ(said, "0 | 0\nRead-Only Database | The database " + db +
                      " lies where it cannot be written (a read-only folder, disk or share), so "
                      "no sale could be saved.\nCopy it to a folder that can be written and name "
                      "the copy in " +
                      Ini() + ", or make its folder writable, then start the program again.");
  EXPECT_EQ(ReadOnlyDatabaseText(db, Ini()), said.substr(said.find(" | The ") + 3));
}

TEST_F(StartupTest, TheMainFrameStartsOnTheLoginPanel) {
  WriteIni("[CONNECTIONTYPE]\nSqlDialect=SQLITE\n");
  MakeDatabase();
  toolkit.OnFrame([&](HeadlessScreen& screen) {
    auto& frame = static_cast<TessaroMainFrame&>(screen.Root());
    EXPECT_EQ(frame.Title(), "ZaDividOrErav");
    EXPECT_EQ(frame.IconPath(), Data() + "/images/vudadezad.ico");
    EXPECT_EQ(frame.Panels().CurrentPage(), "Login");
    EXPECT_TRUE(screen.Shows("Point of Sale Software"));
    EXPECT_TRUE(screen.Shows("Version 2.46"));
    // The database is open while the frame runs.
    EXPECT_TRUE(wcsApplication::Instance().GetDatabase()->IsOpen());
  });
  EXPECT_EQ(RunZaDividOrErav(root.Path()), 0);
  // ...and closed once the frame has closed.
  EXPECT_FALSE(wcsApplication::Instance().GetDatabase()->IsOpen());
}

// The edition a data folder runs as is chosen there without rebuilding the
// program: its Edition.ini, or ZADIVIDORERAV_EDITION over it; the files of
// the data folder are named after the edition chosen. An unknown name starts
// the jewelry edition and the log says why.
TEST_F(StartupTest, TheDataFolderChoosesItsEdition) {
  struct Case {
    const char* file;         // Edition.ini, or nothing
    const char* environment;  // ZADIVIDORERAV_EDITION, or nothing
    const char* edition;
    const char* note;  // the log's second line, after "{data}/Edition.ini" or the variable
  } cases[] = {
      {nullptr, nullptr, "VuDadezad", nullptr},
      {"[Application]\nEdition= dariderazudu \n", nullptr, "DaRiderazudu", nullptr},
      {"[Application]\nEdition=DaRiderazudu\n", "VuVirir", "VuVirir", nullptr},
      {"[Application]\nEdition=Bakery\n", nullptr, "VuDadezad",
       "Unknown edition \"Bakery\" in {file}; starting as VuDadezad"},
      {nullptr, "Florist", "VuDadezad",
       "Unknown edition \"Florist\" in ZADIVIDORERAV_EDITION; starting as VuDadezad"},
  };
  App_Software& software = App_Software::Instance();
  const std::string saved = software.edition;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.file ? c.file : "no file") + ", " +
                 (c.environment ? c.environment : "no variable"));
    std::filesystem::remove_all(Data());
    std::filesystem::create_directories(Data());
    const std::string choice = Data() + "/Edition.ini";
    if (c.file) WriteFile(choice, c.file);
    if (c.environment) {
      ::setenv("ZADIVIDORERAV_EDITION", c.environment, 1);
    } else {
      ::unsetenv("ZADIVIDORERAV_EDITION");
    }
    const std::string edition = c.edition;
    WriteFile(Data() + "/" + edition + ".ini",
              "[CONNECTIONTYPE]\nSqlDialect=SQLITE\nRebuildDatabase=Y\n");
    FixedClock clock({2026, 3, 1, 9, 5, 7, 0});
    bool frameRan = false;
    EXPECT_EQ(Start(frameRan), std::vector<std::string>{});
    EXPECT_TRUE(frameRan);
    ::unsetenv("ZADIVIDORERAV_EDITION");
    backups::WaitForBackups();
    EXPECT_EQ(software.edition, edition);
    EXPECT_TRUE(std::filesystem::exists(Data() + "/" + edition + ".db"));
    std::string log = ReadFile(Data() + "/" + edition + "Log.txt");
    const std::string at = "2026-03-01T09:05:07: ";
    std::string expected = at + "ZaDividOrErav 2.46 started, edition " + edition + "\n";
    if (c.note) {
      std::string note = c.note;
      const size_t file = note.find("{file}");
      if (file != std::string::npos) note.replace(file, 6, choice);
      expected += at + note + "\n";
    }
    EXPECT_EQ(log.substr(0, expected.size()), expected);
  }
  software.SetEdition(saved);
}

TEST(Editions, TestsAndWindowIcons) {
  struct Case {
    const char* edition;
    const char* icon;
  } cases[] = {
      {"VuVirir", "vuvirir.ico"},
      {"DaRiderazudu", "dariderazudu.ico"},
      {"DiVuzidu", "divuzidu.ico"},
      {"VuDadezad", "vudadezad.ico"},
      {"vudadezad", "vudadezad.ico"},
      {"DeVidedavav", "devidedavav.ico"},
      {"DiZazivu", "dizazivu.ico"},
      {"DaZerUveduve", "kogas.ico"},
      {"DiRazarudi", "devidedavav.ico"},
      {"Unknown", "divuzidu.ico"},
      {"", "divuzidu.ico"},
  };
  App_Software& software = App_Software::Instance();
  std::string saved = software.edition;
  for (const Case& c : cases) {
    software.SetEdition(c.edition);
    EXPECT_EQ(software.WindowIconFile(), c.icon) << c.edition;
  }
  software.SetEdition("VuDadezad");
  EXPECT_TRUE(software.IsJewelry());
  EXPECT_FALSE(software.IsRetail() || software.IsSalon() || software.IsRestaurant() ||
               software.IsGasStation() || software.IsCellphone() || software.IsRental() ||
               software.IsWholesale());
  software.SetEdition("DiRazarudi");
  EXPECT_TRUE(software.IsCellphone());
  software.SetEdition(saved);
}

}  // namespace
