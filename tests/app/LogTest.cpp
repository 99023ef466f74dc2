/*
 * Checks the application log that wcsApplication keeps. SetPaths puts the log in the data folder,
 * named after the current edition, and empties it. Each later WriteLog call appends one line
 * stamped with the clock's date and time.
 */
#include <gtest/gtest.h>

#include "app/wcsApplication.h"
#include "shell/App_Software.h"
#include "support/HeadlessTest.h"

namespace {

TEST(ApplicationLog, LinesAreAppendedWithDateAndTime) {
  TempFolder folder;
  FixedClock clock({2026, 3, 1, 9, 5, 7, 42});
  App_Software::Instance().SetEdition("VuDadezad");
  wcsApplication& app = wcsApplication::Instance();
  std::string log = folder.File("VuDadezadLog.txt");
  WriteFile(log, "left from the last run\n");

  app.SetPaths(folder.Path(), folder.File("images"), folder.File("VuDadezad.ini"));
  EXPECT_EQ(app.LogPath(), log);
  // The text written before SetPaths is gone, so each run starts with an empty log.
  EXPECT_EQ(ReadFile(log), "");  // emptied at start

  app.WriteLog("Order 12 saved\r\n");
  // Trailing CR/LF is cut from the first message. The empty message writes no line at all, as the
  // expected text below has only two lines.
  app.WriteLog("");
  // Advance takes milliseconds: 60 * 1000 moves the fixed clock from 09:05:07 to 09:06:07, the
  // stamp on the second line.
  clock.Advance(60 * 1000);
  app.WriteLog("Shift closed");
  EXPECT_EQ(ReadFile(log),
            "2026-03-01T09:05:07: Order 12 saved\n"
            "2026-03-01T09:06:07: Shift closed\n");
}

TEST(ApplicationLog, AFolderThatCannotBeWrittenIsIgnored) {
  TempFolder folder;
  wcsApplication& app = wcsApplication::Instance();
  // The folder does not exist, so the log cannot be created. The test only requires that WriteLog
  // neither throws nor crashes.
  app.SetPaths(folder.File("no/such/folder"), "", "");
  app.WriteLog("nothing happens");
  SUCCEED();
}

}  // namespace
