/*
 * Checks and stores date values, rejecting text that is neither empty nor a date from 1753 on.
 */
#include "ui/wcsDatePicker.h"

#include "platform/DateText.h"

bool wcsIsDate(const std::string& text) {
  std::optional<datetext::Date> date = datetext::Parse(text);
  return date && date->year >= 1753;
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
  // Unlike SetValue, this does not notify the peer; the change command still runs, but only when
  // the value actually changes.
  if (value_ == value) return true;
  value_ = value;
  if (onChange_) onChange_();
  return true;
}
