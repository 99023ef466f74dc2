// The pieces of the server backup that need no server: what the client
// programs are given (the password only in a private file), the version read
// from a restore script, and what the tool says when the client programs are
// not installed.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "cli/AdminFixture.h"
#include "cli/PostgresTools.h"

namespace {

TEST(PostgresTools, PasswordFileFieldsAndDatabaseNameAreQuoted) {
  EXPECT_EQ(pgtools::PasswordLine("shop", "ann", "secret"), "*:*:shop:ann:secret");
  EXPECT_EQ(pgtools::PasswordLine("shop:1", "ann\\b", "p:a\\ss"),
            "*:*:shop\\:1:ann\\\\b:p\\:a\\\\ss");
  EXPECT_EQ(pgtools::DatabaseConnectionText("shop"), "dbname='shop'");
  EXPECT_EQ(pgtools::DatabaseConnectionText("o'brien\\x host=evil"),
            "dbname='o\\'brien\\\\x host=evil'");
}

TEST(PostgresTools, ThePasswordGoesIntoAPrivateFileThatGoesAfterwards) {
  DatabaseSettings settings;
  settings.databaseName = "jewellery_shop";
  settings.server = "192.0.2.10";
  settings.port = "5433";
  settings.userName = "shop";
  settings.password = "Till;pass}w=rd{1";
  // Declared outside the block so that, once the connection is destroyed at its end, the test can
  // check that the file is gone.
  std::string file;
  {
    pgtools::Connection connection(settings);
    std::string error;
    ASSERT_TRUE(connection.Prepare(error)) << error;
    const process::Command command = connection.Command("pg_dump", {"--format=custom"});
    EXPECT_EQ(command.arguments, std::vector<std::string>{"--format=custom"});
    std::vector<std::string> names;
    for (const auto& [name, value] : command.setVariables) {
      names.push_back(name);
      if (name == "PGPASSFILE") file = value;
      // No variable's value may hold the password; the password reaches the client only through
      // the file named by PGPASSFILE.
      EXPECT_EQ(value.find(settings.password), std::string::npos) << name;
    }
    // The order is checked as well as the names, because the indices read below rely on it; index
    // 3, the connect timeout, has no value checked.
    EXPECT_EQ(names, (std::vector<std::string>{"PGHOST", "PGPORT", "PGDATABASE",
                                               "PGCONNECT_TIMEOUT", "PGUSER", "PGPASSFILE"}));
    EXPECT_EQ(command.setVariables[0].second, "192.0.2.10");
    EXPECT_EQ(command.setVariables[1].second, "5433");
    EXPECT_EQ(command.setVariables[2].second, "jewellery_shop");
    EXPECT_EQ(command.setVariables[4].second, "shop");
    // A password of the shell's environment never stands in for this one.
    EXPECT_EQ(command.removeVariables,
              (std::vector<std::string>{"PGPASSWORD", "PGSERVICE", "PGSERVICEFILE", "PGHOSTADDR"}));
    ASSERT_FALSE(file.empty());
    EXPECT_EQ(ReadFile(file), "*:*:jewellery_shop:shop:Till;pass}w=rd{1\n");
    struct stat info {};
    ASSERT_EQ(stat(file.c_str(), &info), 0);
    // Only the owner's read and write bits may be set; any group or other bit fails this check.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
  }
  // Leaving the block destroyed the connection, and with it the password file.
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(PostgresTools, TheVersionIsReadFromTheCopyBlockOfTheVersionTable) {
  struct Case {
    const char* what;
    std::string script;
    bool found;
    std::string version;
  };
  // A table that is found but has no row or a \N version counts as found with an empty version;
  // the version table may also be quoted and named in mixed case.
  const Case cases[] = {
      {"a row",
       "SET client_encoding = 'UTF8';\n\n"
       "COPY public.databaseversion (nativeid, wcsuid, lastupdatedate, lastupdatetime, "
       "updatedatetime, locationid, isactive, createddate, versionno) FROM stdin;\n"
       "1\t20260301090507000\t20260301\t090507000\t20260301090507000\t1\tY\t\\N\t2.46\n"
       "\\.\n\n",
       true, "2.46"},
      {"no row", "COPY public.databaseversion (nativeid, versionno) FROM stdin;\n\\.\n", true, ""},
      {"a NULL version",
       "COPY public.databaseversion (nativeid, versionno) FROM stdin;\n1\t\\N\n\\.\n", true, ""},
      {"quoted names",
       "COPY public.\"DatabaseVersion\" (\"NativeID\", \"VersionNo\") FROM stdin;\n7\t2.50\n\\.\n",
       true, "2.50"},
      {"another table only",
       "COPY public.orderheader (nativeid, versionno) FROM stdin;\n1\t2.46\n\\.\n", false, ""},
      {"no table", "SET client_encoding = 'UTF8';\n", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Starting from "?" shows that every case, found or not, leaves the version empty unless a row
    // holds one.
    std::string version = "?";
    EXPECT_EQ(pgtools::VersionFromScript(c.script, version), c.found);
    EXPECT_EQ(version, c.version);
  }
}

// A server database on a machine without the client programs.
class MissingClientTest : public admintest::AdminFixture {
 protected:
  void SetUp() override {
    AdminFixture::SetUp();
    WriteIni(
        "[CONNECTIONTYPE]\nSqlDialect=POSTGRESQL\n[Connection]\nDatabaseName=shop\n"
        "Server=127.0.0.1\nPort=1\nUserName=shop\nPassword=secret\n");
    const char* path = std::getenv("PATH");
    oldPath = path ? path : "";
    // With PATH pointing only at the fixture's other folder, neither pg_dump nor pg_restore can be
    // found.
    setenv("PATH", other.Path().c_str(), 1);
  }
  // A PATH that was unset before the test is put back as an empty string rather than left unset.
  void TearDown() override { setenv("PATH", oldPath.c_str(), 1); }
  std::string oldPath;
};

TEST_F(MissingClientTest, BackupAndRestoreSaySoClearly) {
  EXPECT_EQ(Run({"backup"}), 1);
  EXPECT_EQ(out, "");
  EXPECT_EQ(err,
            "pg_dump is not installed; install the PostgreSQL client programs (Debian package "
            "postgresql-client) to back up a server database\n");
  // The dump exists, so restore fails on the missing pg_restore and not on a missing file.
  WriteFile(other.File("shop.dump"), "a dump");
  EXPECT_EQ(Run({"restore", other.File("shop.dump")}), 1);
  EXPECT_EQ(err,
            "pg_restore is not installed; install the PostgreSQL client programs (Debian package "
            "postgresql-client) to restore a server database\n");
  // Neither failed command may leave a backups folder behind.
  EXPECT_FALSE(std::filesystem::exists(Backups()));
}

}  // namespace
