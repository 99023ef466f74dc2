// Dates and times of day as the program stores them: a date is "YYYYMMDD", a
// time of day "HHMM". Every check and step of a stored date goes through here.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace datetext {

struct Date {
  int year = 0, month = 0, day = 0;
};

bool IsLeapYear(int year);
// The days of a month (1-12) of a year.
int DaysInMonth(int year, int month);

// The date of "YYYYMMDD" text naming a real calendar day of the years 1 to
// 9999; nothing for any other text ("20260230", "2026-12-31", "").
std::optional<Date> Parse(std::string_view yyyymmdd);
bool IsDate(std::string_view yyyymmdd);
// "YYYYMMDD".
std::string Format(const Date& date);
// The day before a stored date; empty when the text is not a date or the day
// would fall before the year 1.
std::string PreviousDay(std::string_view yyyymmdd);

// Minutes since midnight of an "HHMM" time of day, -1 for anything else.
int MinutesOfDay(std::string_view hhmm);

}  // namespace datetext
