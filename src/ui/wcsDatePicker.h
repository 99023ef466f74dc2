// A date field: the caption beside a date the user picks from a calendar.
// The value is the date as YYYYMMDD text, or empty for no date.
#pragma once

#include <functional>
#include <string>

#include "ui/wcsComponent.h"

// True for a real calendar date written YYYYMMDD, from 17530101 (the
// earliest date every database the program runs on stores) to 99991231.
bool wcsIsDate(const std::string& yyyymmdd);

class wcsDatePicker : public wcsComponent {
 public:
  // An invalid `value` leaves the picker without a date.
  explicit wcsDatePicker(std::string label, const std::string& value = {}, std::string name = {})
      : wcsComponent(std::move(name)), label_(std::move(label)) {
    if (wcsIsDate(value)) value_ = value;
  }
  wcsKind Kind() const override { return wcsKind::kDatePicker; }
  std::string Caption() const override { return label_; }
  const std::string& Label() const { return label_; }
  const std::string& Value() const { return value_; }
  // False (and the date stays) for text that is not a date; empty clears it.
  bool SetValue(const std::string& yyyymmdd);
  // The user picked a date: runs the change command.
  bool SetValueFromUser(const std::string& yyyymmdd);
  void SetOnChange(std::function<void()> onChange) { onChange_ = std::move(onChange); }

 private:
  std::string label_;
  std::string value_;
  std::function<void()> onChange_;
};
