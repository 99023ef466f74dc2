/*
 * Tests the database settings layer. Dialect strings map to a database type and a dialect code.
 * LoadDatabaseSettings fills a DatabaseSettings from an ini file and puts defaults in for absent
 * keys. SaveRebuildFlag rewrites only the rebuild flag, and DescribeDatabase names a database for
 * the log. Each test writes its ini into a TempFolder, loads it and checks the fields; loading is
 * expected to report success even for missing or malformed files.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "db/IDatabase.h"
#include "db/wcsDatabase.h"
#include "shell/DatabaseSettings.h"
#include "shell/wcsIniFile.h"
#include "support/HeadlessTest.h"

namespace {

// Only the whole words SQLITE and MARIADB, in any case, pick those types; everything else falls to
// ODBC, including the empty string and near-misses like "sqlite3".
TEST(DatabaseSettings, DialectSelectsTheDatabaseType) {
  struct Case {
    const char* dialect;
    int type;
  } cases[] = {{"SQLITE", kDatabaseSQLite},   {"sqlite", kDatabaseSQLite},
               {"MARIADB", kDatabaseMariaDB}, {"MariaDb", kDatabaseMariaDB},
               {"", kDatabaseODBC},           {"SQLSERVER", kDatabaseODBC},
               {"sqlite3", kDatabaseODBC}};
  for (const Case& c : cases) {
    EXPECT_EQ(DatabaseTypeFromDialect(c.dialect), c.type) << c.dialect;
  }
}

TEST(DatabaseSettings, PostgresqlInAnyCaseSelectsTheServerKindWithItsDriver) {
  struct Case {
    const char* dialect;
    int dialectCode;
  } cases[] = {{"POSTGRESQL", kDialectPostgreSQL},
               {"PostgreSQL", kDialectPostgreSQL},
               {"postgresql", kDialectPostgreSQL},
               {"SQLSERVER", kDialectSqlServer},
               {"", kDialectSqlServer},
               {"sqlite", kDialectSQLite},
               {"MARIADB", kDialectMariaDB},
               {"postgres", kDialectSqlServer}};
  // ChooseDatabaseKind must agree with both free functions: the type it sets matches
  // DatabaseTypeFromDialect and the dialect matches DialectFromSetting. "postgres" is not the full
  // word, so it lands on the SQL Server dialect.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.dialect);
    EXPECT_EQ(DialectFromSetting(c.dialect), c.dialectCode);
    wcsDatabase db;
    ChooseDatabaseKind(db, c.dialect);
    EXPECT_EQ(db.GetType(), DatabaseTypeFromDialect(c.dialect));
    EXPECT_EQ(db.GetDialect(), c.dialectCode);
  }
  TempFolder folder;
  std::string ini = folder.File("VuDadezad.ini");
  // No Provider key is written, so the PostgreSQL dialect supplies its own driver instead of the
  // "{SQL Server}" default. The description shows the server without a port because Port is
  // absent.
  WriteFile(ini,
            "[CONNECTIONTYPE]\nSqlDialect=PostgreSQL\n[Connection]\nDatabaseName=shop\n"
            "Server=till-server\nUserName=ann\nPassword=p;w\n");
  DatabaseSettings s;
  LoadDatabaseSettings(ini, "/data/VuDadezad.db", s);
  EXPECT_EQ(s.provider, "{PostgreSQL Unicode}");
  EXPECT_EQ(DescribeDatabase(s), "ODBC database shop on server till-server (" + s.provider + ")");
}

// Y or true in any case turns a flag on, and spaces around the value are trimmed; a tab is not
// trimmed, so "\tY" stays off, as do "1" and "yes". RebuildDatabase and WindowsAuthentication
// parse alike.
TEST(DatabaseSettings, RebuildAndTrustedFlags) {
  struct Case {
    const char* value;
    bool on;
  } cases[] = {{"Y", true},  {"y", true},    {"true", true}, {"TRUE", true}, {" Y ", true},
               {"1", false}, {"yes", false}, {"N", false},   {"", false},    {"\tY", false}};
  TempFolder folder;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    // The same file is overwritten for each case, and a fresh DatabaseSettings keeps earlier cases
    // from leaking in.
    std::string ini = folder.File("flags.ini");
    WriteFile(ini, std::string("[CONNECTIONTYPE]\nRebuildDatabase=") + c.value +
                       "\n[Connection]\nWindowsAuthentication=" + c.value + "\n");
    DatabaseSettings s;
    ASSERT_TRUE(LoadDatabaseSettings(ini, "/data/VuDadezad.db", s));
    EXPECT_EQ(s.rebuild, c.on);
    EXPECT_EQ(s.trusted, c.on);
  }
}

TEST(DatabaseSettings, DefaultsForAbsentKeys) {
  TempFolder folder;
  std::string ini = folder.File("VuDadezad.ini");
  WriteFile(ini, "[CONNECTIONTYPE]\nSqlDialect=SQLITE\n");
  DatabaseSettings s;
  LoadDatabaseSettings(ini, "/data/ZaDividOrErav/VuDadezad.db", s);
  EXPECT_EQ(s.dialect, "SQLITE");
  EXPECT_FALSE(s.rebuild);
  // The second argument of LoadDatabaseSettings is the fallback when DatabaseName is absent.
  EXPECT_EQ(s.databaseName, "/data/ZaDividOrErav/VuDadezad.db");
  EXPECT_EQ(s.provider, "{SQL Server}");
  EXPECT_EQ(s.server, "127.0.0.1");
  EXPECT_EQ(s.port, "");
  // DatabasePort takes no argument, so it reflects the latest load; an empty port reads as 0.
  EXPECT_EQ(DatabasePort(), 0);
  EXPECT_FALSE(s.trusted);
  EXPECT_EQ(s.userName, "");
  EXPECT_EQ(s.password, "");
  EXPECT_EQ(s.serverLoginPassword, "Wcs!User246");
}

// Section and key names match case-insensitively, spaces around names and values are trimmed, and
// a line splits at its first "=", which keeps "pa=ss" whole.
TEST(DatabaseSettings, ValuesAsWritten) {
  TempFolder folder;
  std::string ini = folder.File("VuDadezad.ini");
  WriteFile(ini,
            "[ connectiontype ]\nsqldialect = SQLITE \n[Connection]\nDatabaseName=/d/x.db\n"
            "Provider={ODBC Driver 18 for SQL Server}\nServer = 10.0.0.5 \nPort=1433\n"
            "UserName=ann\nPassword=pa=ss\nServerLoginPassword=Other#Pass1\n");
  DatabaseSettings s;
  LoadDatabaseSettings(ini, "unused", s);
  EXPECT_EQ(s.dialect, "SQLITE");
  EXPECT_EQ(s.databaseName, "/d/x.db");
  EXPECT_EQ(s.provider, "{ODBC Driver 18 for SQL Server}");
  EXPECT_EQ(s.server, "10.0.0.5");
  EXPECT_EQ(s.port, "1433");
  EXPECT_EQ(DatabasePort(), 1433);
  EXPECT_EQ(s.userName, "ann");
  EXPECT_EQ(s.password, "pa=ss");
  EXPECT_EQ(s.serverLoginPassword, "Other#Pass1");
}

// Unreadable or strange files never crash and give the default values.
TEST(DatabaseSettings, MissingOrStrangeFiles) {
  TempFolder folder;
  DatabaseSettings untouched;
  untouched.server = "as passed";
  DatabaseSettings s = untouched;
  // A missing file still returns true but leaves the struct exactly as passed; even the fallback
  // name is not applied, so databaseName stays empty.
  EXPECT_TRUE(LoadDatabaseSettings(folder.File("missing.ini"), "/d.db", s));
  EXPECT_EQ(s.server, "as passed");
  EXPECT_EQ(s.databaseName, "");

  // Each malformed file is read as if it held no keys, so the defaults and the fallback name
  // apply.
  const std::string strange[] = {
      "",
      "SqlDialect=SQLITE\n",            // before any section
      "[CONNECTIONTYPE\nSqlDialect\n",  // no "]", no "="
      "[CONNECTIONTYPE]\nSqlDialect=" + std::string(300, 'S') + "\n",
      "[CONNECTIONTYPE]\n\tSqlDialect=SQLITE\n",                   // a tab is part of the key
      std::string("[CONNECTIONTYPE]\nSql\0Dialect=SQLITE\n", 35),  // NUL ends the line
  };
  for (const std::string& content : strange) {
    WriteFile(folder.File("odd.ini"), content);
    DatabaseSettings odd;
    EXPECT_TRUE(LoadDatabaseSettings(folder.File("odd.ini"), "/d.db", odd));
    EXPECT_EQ(odd.databaseName, "/d.db");
    EXPECT_EQ(odd.server, "127.0.0.1");
    // Whatever dialect survives the odd file, it must not be taken as SQLite.
    EXPECT_NE(DatabaseTypeFromDialect(odd.dialect), kDatabaseSQLite) << odd.dialect;
  }

  // Duplicate sections: the first one that holds the key wins.
  WriteFile(folder.File("dup.ini"),
            "[CONNECTIONTYPE]\nRebuildDatabase=N\n[CONNECTIONTYPE]\nSqlDialect=SQLITE\n"
            "RebuildDatabase=Y\n");
  DatabaseSettings dup;
  LoadDatabaseSettings(folder.File("dup.ini"), "/d.db", dup);
  EXPECT_EQ(dup.dialect, "SQLITE");
  // The dialect comes from the second section because the first lacks it, while rebuild keeps the
  // first section's N.
  EXPECT_FALSE(dup.rebuild);
}

TEST(DatabaseSettings, SaveRebuildFlagKeepsTheRest) {
  TempFolder folder;
  std::string ini = folder.File("VuDadezad.ini");
  WriteFile(ini,
            "[CONNECTIONTYPE]\nSqlDialect=SQLITE\nRebuildDatabase=Y\n[Connection]\n"
            "DatabaseName=/d/x.db\n");
  // False is written as "N", and every other line keeps its bytes.
  ASSERT_TRUE(SaveRebuildFlag(ini, false));
  EXPECT_EQ(ReadFile(ini),
            "[CONNECTIONTYPE]\nSqlDialect=SQLITE\nRebuildDatabase=N\n[Connection]\n"
            "DatabaseName=/d/x.db\n");
  // A missing file makes SaveRebuildFlag fail without creating the file.
  EXPECT_FALSE(SaveRebuildFlag(folder.File("none.ini"), false));
  EXPECT_FALSE(std::filesystem::exists(folder.File("none.ini")));
}

// How the log names a database: the kind and where it is, never the login's
// password.
TEST(DatabaseSettings, DescribedForTheLog) {
  struct Case {
    const char* dialect;
    const char* name;
    const char* server;
    const char* port;
    const char* provider;
    const char* text;
  } cases[] = {
      {"SQLITE", "/data/VuDadezad.db", "127.0.0.1", "", "{SQL Server}",
       "SQLite file /data/VuDadezad.db"},
      {"sqlite", "", "", "", "", "SQLite file (no name)"},
      {"MARIADB", "shop", "10.0.0.5", "3306", "", "MariaDB database shop"},
      {"SQLSERVER", "Shop", "10.0.0.5", "1433", "{ODBC Driver 18 for SQL Server}",
       "ODBC database Shop on server 10.0.0.5:1433 ({ODBC Driver 18 for SQL Server})"},
      {"", "Shop", "db.example", "", "{SQL Server}",
       "ODBC database Shop on server db.example ({SQL Server})"},
      {"", "", "", "", "", "ODBC database (no name)"},
  };
  // Fixed credentials go into every case so the expected texts prove no password or user name
  // reaches the description. A port is appended after a colon only when it is non-empty, SQLite
  // and MariaDB omit the server, and an empty name reads "(no name)".
  for (const Case& c : cases) {
    DatabaseSettings s;
    s.dialect = c.dialect;
    s.databaseName = c.name;
    s.server = c.server;
    s.port = c.port;
    s.provider = c.provider;
    s.userName = "sa";
    s.password = "Hush#1";
    s.serverLoginPassword = "Wcs!User246";
    EXPECT_EQ(DescribeDatabase(s), c.text);
  }
}

// A database name of any length is read whole and written back whole.
TEST(DatabaseSettings, ALongDatabaseNameSurvivesTheRoundTrip) {
  TempFolder folder;
  std::string ini = folder.File("VuDadezad.ini");
  std::string name = "/srv/" + std::string(590, 'n') + "/x.db";
  // 5 characters of "/srv/", 590 of 'n' and 5 of "/x.db" make 600.
  ASSERT_EQ(name.size(), 600u);
  // Both line ends load the same, and after SaveRebuildFlag the file is expected with "\n" only,
  // so CR LF input is written back with LF line ends.
  for (const std::string lineEnd : {"\n", "\r\n"}) {
    SCOPED_TRACE(lineEnd.size());
    WriteFile(ini, "[CONNECTIONTYPE]" + lineEnd + "SqlDialect=SQLITE" + lineEnd +
                       "RebuildDatabase=Y" + lineEnd + "[Connection]" + lineEnd +
                       "DatabaseName=" + name + lineEnd + "Server=10.0.0.5" + lineEnd);
    DatabaseSettings s;
    LoadDatabaseSettings(ini, "/d.db", s);
    EXPECT_EQ(s.databaseName, name);
    EXPECT_EQ(s.server, "10.0.0.5");
    EXPECT_TRUE(s.rebuild);

    ASSERT_TRUE(SaveRebuildFlag(ini, false));
    EXPECT_EQ(ReadFile(ini),
              "[CONNECTIONTYPE]\nSqlDialect=SQLITE\nRebuildDatabase=N\n"
              "[Connection]\nDatabaseName=" +
                  name + "\nServer=10.0.0.5\n");
    DatabaseSettings again;
    LoadDatabaseSettings(ini, "/d.db", again);
    EXPECT_EQ(again.databaseName, name);
    EXPECT_FALSE(again.rebuild);
  }
}

}  // namespace
