/*
 * Tables of inputs check the date, time-of-day and flag helpers, and each failing row prints its
 * own text. Dates are eight digits of year, month and day, and times are four digits. A flag reads
 * differently as a stored yes/no column than as an ini switch.
 */
#include <gtest/gtest.h>

#include "platform/DateText.h"
#include "platform/Flags.h"

namespace {

TEST(DateText, RealCalendarDaysOnly) {
  struct Case {
    const char* text;
    bool date;
  };
  // Leap years follow the century rule, so 29 February passes in 2000 and 2024 but not in 1900 or
  // 2023. Year 0000 is refused, and so is any text that is not exactly eight digits.
  const Case cases[] = {
      {"20261231", true},  {"20240229", true},  {"20000229", true},   {"00010101", true},
      {"99991231", true},  {"20230229", false}, {"19000229", false},  {"20260230", false},
      {"20261301", false}, {"20260001", false}, {"20260100", false},  {"00000101", false},
      {"2026-1-1", false}, {"2026123", false},  {"202612311", false}, {"", false},
      {"2026 101", false}, {"+0261231", false},
  };
  for (const Case& c : cases) EXPECT_EQ(datetext::IsDate(c.text), c.date) << c.text;
  auto d = datetext::Parse("20260704");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->year, 2026);
  EXPECT_EQ(d->month, 7);
  EXPECT_EQ(d->day, 4);
  // Each part is zero-padded, so year 7, month 1, day 2 becomes 00070102.
  EXPECT_EQ(datetext::Format({7, 1, 2}), "00070102");
}

TEST(DateText, PreviousDayCrossesMonthAndYearEndsAndCountsLeapYears) {
  struct Case {
    const char* date;
    const char* before;
  };
  // An empty result means there is no previous day: 00010101 has none, and invalid text gives
  // empty.
  const Case cases[] = {
      {"20240315", "20240314"}, {"20240301", "20240229"}, {"20230301", "20230228"},
      {"20000301", "20000229"}, {"19000301", "19000228"}, {"20240501", "20240430"},
      {"20240801", "20240731"}, {"20240101", "20231231"}, {"20241001", "20240930"},
      {"00010101", ""},         {"20240230", ""},         {"2024031", ""},
      {"2024-3-1", ""},         {"20241301", ""},         {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(datetext::PreviousDay(c.date), c.before) << c.date;
}

TEST(DateText, TimesOfDay) {
  struct Case {
    const char* text;
    int minutes;
  };
  // 0915 is 9 × 60 + 15 = 555. A value of -1 marks an hour or minute out of range, or text that is
  // not four digits.
  const Case cases[] = {{"0000", 0}, {"0915", 555}, {"2359", 1439}, {"2400", -1}, {"1260", -1},
                        {"915", -1}, {"09:15", -1}, {"", -1},       {"ab12", -1}};
  for (const Case& c : cases) EXPECT_EQ(datetext::MinutesOfDay(c.text), c.minutes) << c.text;
}

TEST(Flags, StoredYesNoAndIniSwitches) {
  struct Case {
    const char* text;
    bool stored;  // as a yes/no column
    bool on;      // as an ini switch
  };
  // A stored yes is only Y or y, while a switch is also on for true in any case.
  const Case cases[] = {
      {"Y", true, true},     {"y", true, true},     {"N", false, false},   {"", false, false},
      {"true", false, true}, {"TRUE", false, true}, {"True", false, true}, {"1", false, false},
      {"yes", false, false}, {"Y ", false, false},  {"YES", false, false}, {"n", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(flag::IsYes(c.text), c.stored) << '"' << c.text << '"';
    EXPECT_EQ(flag::IsSwitchOn(c.text), c.on) << '"' << c.text << '"';
  }
  EXPECT_STREQ(flag::Text(true), "Y");
  EXPECT_STREQ(flag::Text(false), "N");
}

}  // namespace
