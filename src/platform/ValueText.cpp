/*
 * Parsers that check typed field text and give its stored form: colours as three comma-joined
 * numbers, times as "HHMM", bounded whole numbers. There is also an e-mail address check and the
 * "HH:MM" display form. All of them use the helpers here. Trim strips white space as isspace sees
 * it, Split keeps empty pieces, and DigitsValue turns a short all-digit run into an int or -1.
 * Signs, blanks inside a number and too many digits are therefore all refused by the same range
 * check.
 */
#include "platform/ValueText.h"

#include <cctype>
#include <charconv>
#include <vector>

namespace values {

namespace {

bool IsDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

bool AllDigits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s) {
    if (!IsDigit(c)) return false;
  }
  return true;
}

// The value of a run of at most `width` digits, -1 for anything else.
int DigitsValue(std::string_view s, size_t width) {
  // The width check also keeps from_chars well within int; width 3 refuses "0255" even though its
  // value would fit.
  if (!AllDigits(s) || s.size() > width) return -1;
  int value = 0;
  std::from_chars(s.data(), s.data() + s.size(), value);
  return value;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Empty pieces are kept: "1,,2" gives three parts, and the empty middle one is refused by
// DigitsValue.
std::vector<std::string_view> Split(std::string_view s, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    size_t at = s.find(separator, start);
    parts.push_back(
        s.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

}  // namespace

bool ReadColour(std::string_view typed, std::string& stored) {
  // " 255, 0 ,007 " is stored as "255,0,7".
  std::vector<std::string_view> parts = Split(Trim(typed), ',');
  if (parts.size() != 3) return false;
  std::string result;
  for (std::string_view part : parts) {
    int value = DigitsValue(Trim(part), 3);
    if (value < 0 || value > 255) return false;
    if (!result.empty()) result += ',';
    result += std::to_string(value);
  }
  // `stored` is written only when all three parts are good.
  stored = result;
  return true;
}

bool IsEmailAddress(std::string_view typed) {
  std::string_view s = Trim(typed);
  size_t at = s.find('@');
  // Exactly one "@", and it may not be the first character.
  if (at == std::string_view::npos || at == 0 || s.find('@', at + 1) != std::string_view::npos) {
    return false;
  }
  for (char c : s.substr(0, at)) {
    if (std::isspace(static_cast<unsigned char>(c)) || std::iscntrl(static_cast<unsigned char>(c)))
      return false;
  }
  std::vector<std::string_view> labels = Split(s.substr(at + 1), '.');
  if (labels.size() < 2) return false;
  for (std::string_view label : labels) {
    // Empty labels, as in "a@b..com" or a trailing dot, are refused.
    if (label.empty() || label.front() == '-' || label.back() == '-') return false;
    for (char c : label) {
      if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-') return false;
    }
  }
  // The last label names a top-level domain: letters only.
  for (char c : labels.back()) {
    if (!std::isalpha(static_cast<unsigned char>(c))) return false;
  }
  return labels.back().size() >= 2;
}

bool ReadTimeOfDay(std::string_view typed, std::string& hhmm) {
  std::string_view s = Trim(typed);
  int hour = -1;
  int minute = -1;
  size_t colon = s.find(':');
  if (colon != std::string_view::npos) {
    std::string_view m = s.substr(colon + 1);
    // After a colon, exactly two digits: "9:5" is refused.
    if (m.size() != 2) return false;
    hour = DigitsValue(s.substr(0, colon), 2);
    minute = DigitsValue(m, 2);
  } else if (s.size() == 3 || s.size() == 4) {
    // "930" splits into hour "9" and minute "30", stored "0930"; other lengths without a colon
    // leave both values at -1 and are refused.
    hour = DigitsValue(s.substr(0, s.size() - 2), 2);
    minute = DigitsValue(s.substr(s.size() - 2), 2);
  }
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59) return false;
  // Two digits each, zero-padded, with the terminating zero for the assignment below.
  char text[5] = {static_cast<char>('0' + hour / 10), static_cast<char>('0' + hour % 10),
                  static_cast<char>('0' + minute / 10), static_cast<char>('0' + minute % 10), 0};
  hhmm = text;
  return true;
}

std::string ShowTimeOfDay(const std::string& hhmm) {
  // Anything not exactly four digits is returned unchanged; "0930" shows as "09:30".
  if (hhmm.size() != 4 || !AllDigits(hhmm)) return hhmm;
  return hhmm.substr(0, 2) + ":" + hhmm.substr(2);
}

bool ReadWholeInRange(std::string_view typed, int low, int high, std::string& stored) {
  // At most four digits with no sign, so "0059" is stored "59".
  int value = DigitsValue(Trim(typed), 4);
  if (value < low || value > high) return false;
  stored = std::to_string(value);
  return true;
}

}  // namespace values
