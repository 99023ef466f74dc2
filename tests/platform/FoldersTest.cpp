/*
 * These tests build every file location from one root folder, find that root from the environment
 * in a fixed order, and check the text helpers for case, trimming and reading numbers.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/Folders.h"
#include "platform/Text.h"

namespace {

TEST(FileLocations, DerivedFromTheRoot) {
  struct Case {
    std::string root;
    std::string dataFolder;
  } cases[] = {
      {"/srv/pos/", "/srv/pos/ZaDividOrErav"},
      {"/srv/pos", "/srv/pos/ZaDividOrErav"},  // the separator is added
      {"D:/", "D:/ZaDividOrErav"},
      {"", "ZaDividOrErav"},  // no root: relative paths
  };
  // The data folder takes the first name and the ini, database, log and help files take the
  // second. The theme file and images folder have fixed names.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.root);
    wcsFileLocations l = folders::Locations(c.root, "ZaDividOrErav", "VuDadezad");
    EXPECT_EQ(l.dataFolder, c.dataFolder);
    EXPECT_EQ(l.iniFile, c.dataFolder + "/VuDadezad.ini");
    EXPECT_EQ(l.themeFile, c.dataFolder + "/AppTheme.ini");
    EXPECT_EQ(l.imagesFolder, c.dataFolder + "/images");
    EXPECT_EQ(l.databaseFile, c.dataFolder + "/VuDadezad.db");
    EXPECT_EQ(l.logFile, c.dataFolder + "/VuDadezadLog.txt");
    EXPECT_EQ(l.helpFile, c.dataFolder + "/VuDadezad.chm");
  }
}

TEST(FileLocations, RootComesFromTheEnvironment) {
  // The three variables are saved first so they can be put back at the end. An unset variable is
  // kept as an empty string.
  std::string oldRoot = std::getenv("ZADIVIDORERAV_ROOT") ? std::getenv("ZADIVIDORERAV_ROOT") : "";
  std::string oldXdg = std::getenv("XDG_DATA_HOME") ? std::getenv("XDG_DATA_HOME") : "";
  std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";

  setenv("ZADIVIDORERAV_ROOT", "/opt/shop", 1);
  setenv("XDG_DATA_HOME", "/home/ann/.data", 1);
  // The explicit root variable wins, then XDG_DATA_HOME, then HOME with .local/share appended.
  // Every result ends in a separator.
  EXPECT_EQ(folders::PlatformRoot(), "/opt/shop/");
  unsetenv("ZADIVIDORERAV_ROOT");
  EXPECT_EQ(folders::PlatformRoot(), "/home/ann/.data/");
  unsetenv("XDG_DATA_HOME");
  setenv("HOME", "/home/ann", 1);
  EXPECT_EQ(folders::PlatformRoot(), "/home/ann/.local/share/");

  auto restore = [](const char* name, const std::string& value) {
    if (value.empty())
      unsetenv(name);
    else
      setenv(name, value.c_str(), 1);
  };
  restore("ZADIVIDORERAV_ROOT", oldRoot);
  restore("XDG_DATA_HOME", oldXdg);
  restore("HOME", oldHome);
}

TEST(Text, CaseAndNumbers) {
  EXPECT_TRUE(text::EqualsNoCase("sqlite", "SQLITE"));
  EXPECT_FALSE(text::EqualsNoCase("sqlite", "SQLITE3"));
  EXPECT_EQ(text::TrimBlanks("  a\tb  "), "a\tb");
  EXPECT_EQ(text::ToInteger("1433"), 1433);
  // ToInteger gives 0 when characters follow the digits, so a failed read looks the same as a real
  // zero.
  EXPECT_EQ(text::ToInteger("14x"), 0);
  EXPECT_EQ(text::ToInteger(""), 0);
  EXPECT_DOUBLE_EQ(text::ToDouble("2.455"), 2.455);
  EXPECT_DOUBLE_EQ(text::ToDouble("abc"), 0.0);
}

}  // namespace
