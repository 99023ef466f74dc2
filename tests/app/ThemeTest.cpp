/*
 * Checks how a colour name or an "r,g,b" triple becomes a theme number through wcsTheme::FromText,
 * and how LoadTheme and SaveTheme read, create and write the theme settings file while leaving
 * wcsTheme::Current set to match.
 */
#include <gtest/gtest.h>

#include "app/Theme.h"
#include "support/HeadlessTest.h"
#include "ui/wcsTheme.h"

namespace {

TEST(Theme, ColourTextSelectsTheThemeNumber) {
  // Names match whatever their case. A triple of three whole numbers from 0 to 255, with spaces
  // allowed around each part, gives -1. An unknown name, an empty string, or a triple with a part
  // out of range, missing, extra, signed, empty or fractional all fall back to 1.
  struct Case {
    const char* colour;
    int number;
  } cases[] = {
      {"taupe", 1},        {"SILVER", 2},  {"white", 3},   {"Green", 5},      {"blue", 6},
      {"flat", 7},         {"gold", 1},    {"", 1},        {"60,98,143", -1}, {" 0 , 0 , 255 ", -1},
      {"255,255,255", -1}, {"256,0,0", 1}, {"60,98", 1},   {"1,2,3,4", 1},    {"a,b,c", 1},
      {"-1,2,3", 1},       {"1,,3", 1},    {"1.5,2,3", 1},
  };
  for (const Case& c : cases) {
    // Streaming the colour names the failing case in the report.
    EXPECT_EQ(wcsTheme::FromText(c.colour).number, c.number) << "\"" << c.colour << "\"";
  }
  // A custom triple keeps its parts as the red, green and blue fields.
  wcsTheme custom = wcsTheme::FromText("60, 98,143");
  EXPECT_EQ(custom.red, 60);
  EXPECT_EQ(custom.green, 98);
  EXPECT_EQ(custom.blue, 143);
}

TEST(Theme, MissingFileIsCreatedWithTheDefaults) {
  TempFolder folder;
  std::string path = folder.File("AppTheme.ini");
  EXPECT_EQ(LoadTheme(path), "taupe");
  EXPECT_EQ(CurrentThemeColour(), "taupe");
  // A missing file is written with the available colours and taupe as the default.
  EXPECT_EQ(ReadFile(path),
            "[Theme]\nAvailableColors=silver|gold|244,250,210|197,188,142|214,225,199|60,98,143\n"
            "DefaultColor=taupe\n");
  EXPECT_EQ(wcsTheme::Current().number, 1);
}

TEST(Theme, FileNamesTheColour) {
  TempFolder folder;
  std::string path = folder.File("AppTheme.ini");
  // Section and key are matched whatever their case, and spaces around '=' are accepted.
  WriteFile(path, "[theme]\ndefaultcolor = 120,80,40\n");
  EXPECT_EQ(LoadTheme(path), "120,80,40");
  EXPECT_EQ(wcsTheme::Current().number, -1);

  WriteFile(path, "[Theme]\nAvailableColors=x\n");  // no DefaultColor: empty, theme 1
  EXPECT_EQ(LoadTheme(path), "");
  EXPECT_EQ(wcsTheme::Current().number, 1);

  // Saving also switches the current theme, so Current changes before the file is read back.
  ASSERT_TRUE(SaveTheme(path, "blue"));
  EXPECT_EQ(wcsTheme::Current().number, 6);
  EXPECT_EQ(LoadTheme(path), "blue");
}

}  // namespace
