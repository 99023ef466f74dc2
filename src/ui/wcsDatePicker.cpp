#include "ui/wcsDatePicker.h"

bool wcsIsDate(const std::string& text) {
  if (text.size() != 8) return false;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  int year = std::stoi(text.substr(0, 4));
  int month = std::stoi(text.substr(4, 2));
  int day = std::stoi(text.substr(6, 2));
  if (year < 1753 || month < 1 || month > 12 || day < 1) return false;
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  int days = month == 2 && leap ? 29 : kDays[month - 1];
  return day <= days;
}

bool wcsDatePicker::SetValue(const std::string& value) {
  if (!value.empty() && !wcsIsDate(value)) return false;
  if (value_ == value) return true;
  value_ = value;
  NotifyChanged();
  if (onChange_) onChange_();
  return true;
}

bool wcsDatePicker::SetValueFromUser(const std::string& value) {
  if (!IsEnabled() || (!value.empty() && !wcsIsDate(value))) return false;
  if (value_ == value) return true;
  value_ = value;
  if (onChange_) onChange_();
  return true;
}
