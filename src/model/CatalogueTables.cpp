#include "model/CatalogueTables.h"

#include <cctype>
#include <cstdio>

#include "db/wcsDatabase.h"

namespace catalogue {

bool IsZeroAmount(double value) { return record::FormatDecimal(value) == "0.00"; }

namespace {

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

}  // namespace

std::string PreviousDay(const std::string& date) {
  if (date.size() != 8) return {};
  for (char c : date) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return {};
  }
  int year = std::stoi(date.substr(0, 4));
  int month = std::stoi(date.substr(4, 2));
  int day = std::stoi(date.substr(6, 2));
  if (year < 1 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)) return {};
  if (--day == 0) {
    if (--month == 0) {
      month = 12;
      --year;
    }
    day = DaysInMonth(year, month);
  }
  if (year < 1) return {};
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%04d%02d%02d", year, month, day);
  return buffer;
}

}  // namespace catalogue
