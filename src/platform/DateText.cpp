/*
 * Checks, parses and steps back stored "YYYYMMDD" dates, and turns an "HHMM" time into minutes
 * since midnight. Parse is the single check: IsDate and PreviousDay both go through it, and Digits
 * turns any non-digit into -1, which the range checks then refuse.
 */
#include "platform/DateText.h"

#include <cstdio>

namespace datetext {

namespace {

// The number written by `count` digits at `at`, or -1 when one is not a digit.
int Digits(std::string_view s, size_t at, size_t count) {
  // Callers check the length first, so every index read here lies inside the text.
  int value = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (s[i] < '0' || s[i] > '9') return -1;
    value = value * 10 + (s[i] - '0');
  }
  return value;
}

}  // namespace

// 2024 and 2000 are leap years; 1900 and 2023 are not.
bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

std::optional<Date> Parse(std::string_view s) {
  if (s.size() != 8) return std::nullopt;
  // A -1 from Digits fails the "< 1" checks below. So does year 0: "00000101" is refused, and
  // "20230229" is refused because February 2023 has 28 days.
  Date d{Digits(s, 0, 4), Digits(s, 4, 2), Digits(s, 6, 2)};
  if (d.year < 1 || d.month < 1 || d.month > 12 || d.day < 1 ||
      d.day > DaysInMonth(d.year, d.month)) {
    return std::nullopt;
  }
  return d;
}

bool IsDate(std::string_view yyyymmdd) { return Parse(yyyymmdd).has_value(); }

std::string Format(const Date& date) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d%02d%02d", date.year, date.month, date.day);
  return buffer;
}

std::string PreviousDay(std::string_view yyyymmdd) {
  std::optional<Date> d = Parse(yyyymmdd);
  if (!d) return {};
  // "20240301" becomes "20240229", and "20250101" becomes "20241231".
  if (--d->day == 0) {
    if (--d->month == 0) {
      d->month = 12;
      --d->year;
    }
    d->day = DaysInMonth(d->year, d->month);
  }
  // "00010101" steps back to year 0, which is refused, so the result is empty.
  if (d->year < 1) return {};
  return Format(*d);
}

int MinutesOfDay(std::string_view hhmm) {
  if (hhmm.size() != 4) return -1;
  int hour = Digits(hhmm, 0, 2), minute = Digits(hhmm, 2, 2);
  if (hour < 0 || minute < 0 || hour > 23 || minute > 59) return -1;
  // "0930" gives 570, while "2400" and "9:30" give -1.
  return hour * 60 + minute;
}

}  // namespace datetext
