/*
 * Checks that only real eight-digit YYYYMMDD calendar dates count as dates. It also checks that a
 * date picker refuses impossible dates, whether they come from the scripted user or from the
 * program, and keeps the date it already had.
 */
#include <gtest/gtest.h>

#include "support/HeadlessTest.h"
#include "ui/wcsDatePicker.h"
#include "ui/wcsWindow.h"

namespace {

TEST(DatePicker, OnlyRealCalendarDatesAreDates) {
  // The cases mark the edges: 2000 is a leap year and 1900 is not, 17530101 is accepted where
  // 17521231 is not, and anything other than exactly eight digits is refused.
  const struct {
    const char* text;
    bool date;
  } kCases[] = {
      {"20240229", true},    {"20230229", false}, {"20000229", true},  {"19000229", false},
      {"20241231", true},    {"20241301", false}, {"20240100", false}, {"20240431", false},
      {"17530101", true},    {"17521231", false}, {"99991231", true},  {"2024011", false},
      {"2024-01-01", false}, {"2024010a", false}, {"", false},
  };
  for (const auto& c : kCases) EXPECT_EQ(wcsIsDate(c.text), c.date) << c.text;
}

TEST(DatePicker, ADateThatDoesNotExistIsRefusedAndTheDateStays) {
  HeadlessToolkit toolkit;
  wcsToolkit::SetCurrent(&toolkit);
  toolkit.ExpectDialog("Layaway", [](HeadlessScreen& screen) {
    EXPECT_EQ(screen.DateText("Due Date"), "");
    EXPECT_TRUE(screen.SetDate("Due Date", "20240229"));
    EXPECT_FALSE(screen.SetDate("Due Date", "20230229"));
    EXPECT_EQ(screen.DateText("Due Date"), "20240229");
    EXPECT_FALSE(screen.SetDate("Pickup Date", "20240301"));
    screen.Click("OK");
  });
  wcsDialog dialog("Layaway");
  auto* due = dialog.Add<wcsDatePicker>("Due Date");
  int changes = 0;
  due->SetOnChange([&] { ++changes; });
  dialog.Add<wcsButton>("OK", [&dialog] { dialog.EndModal(wcsIDOK); });
  dialog.ShowModal();
  wcsToolkit::SetCurrent(nullptr);
  EXPECT_EQ(due->Value(), "20240229");
  // Only the one accepted date fires the change handler; the refused date leaves the count alone.
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(toolkit.Failures(),
            (std::vector<std::string>{"\"20230229\" is not a date for \"Due Date\"",
                                      "no date field \"Pickup Date\""}));
  // The program's own dates are checked the same way; empty means no date.
  EXPECT_FALSE(due->SetValue("20241232"));
  EXPECT_EQ(due->Value(), "20240229");
  EXPECT_TRUE(due->SetValue(""));
  EXPECT_EQ(due->Value(), "");
  // A picker built with text that is not a date starts out empty.
  EXPECT_EQ(wcsDatePicker("Date", "not a date").Value(), "");
}

}  // namespace
