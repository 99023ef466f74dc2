#include "platform/Money.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <system_error>

namespace money {

namespace {

double PowerOfTen(int decimals) {
  double p = 1;
  for (int i = 0; i < decimals; ++i) p *= 10;
  return p;
}

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\f' || c == '\v';
}

// The text without the blanks around it.
std::string_view Trimmed(std::string_view text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

// Beyond this the scaled value has no fraction left to round.
constexpr double kExactLimit = 9007199254740992.0;  // 2^53

// Below this many units of its last place a rounded figure, held as the
// double nearest to it, lies well within half a unit of that whole number.
constexpr double kWholeUnitsLimit = 1125899906842624.0;  // 2^50

// A whole number of units of the last of `decimals` places, written as a
// figure: 1250 with 2 decimals is "12.50"; zero has no sign.
std::string WholeUnits(long long units, int decimals) {
  std::array<char, 40> digits{};
  size_t count = 0;
  unsigned long long rest = units < 0 ? 0ULL - static_cast<unsigned long long>(units)
                                      : static_cast<unsigned long long>(units);
  do {
    digits[count++] = static_cast<char>('0' + rest % 10);
    rest /= 10;
  } while (rest != 0);
  // At least one digit before the point.
  while (count < static_cast<size_t>(decimals) + 1) digits[count++] = '0';
  std::string text;
  text.reserve(count + 2);
  if (units < 0) text += '-';
  for (size_t i = count; i-- > 0;) {
    text += digits[i];
    if (i == static_cast<size_t>(decimals) && i != 0) text += '.';
  }
  return text;
}

}  // namespace

double Round(double value, int decimals) {
  if (!std::isfinite(value)) return 0;
  if (decimals < 0) decimals = 0;
  const double p = PowerOfTen(decimals);
  const double scaled = value * p;
  if (std::fabs(scaled) >= kExactLimit) return value;
  // The arithmetic leaves 3.225 as 3.22499999...; a nudge far below a cent's
  // fraction and far above the error of a double puts it back on its half.
  const double nudge = std::fabs(scaled) * 1e-13 + 1e-9;
  const double rounded = std::round(scaled + std::copysign(nudge, scaled)) / p;
  return rounded == 0 ? 0.0 : rounded;
}

double RoundCents(double value) { return Round(value, 2); }

std::string Format(double value, int decimals) {
  if (decimals < 0) decimals = 0;
  const double rounded = Round(value, decimals);
  // A figure of fewer than 2^50 units of its last place (every price, total
  // and rate a shop has) is that whole number of units: its digits are
  // written as they are, the point put in, which is what the general
  // conversion below would write and several times faster.
  if (decimals <= 15) {
    const double units = std::round(rounded * PowerOfTen(decimals));
    if (std::fabs(units) < kWholeUnitsLimit) {
      return WholeUnits(static_cast<long long>(units), decimals);
    }
  }
  std::array<char, 400> buffer{};
  auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), rounded,
                                    std::chars_format::fixed, decimals);
  if (error != std::errc()) return decimals > 0 ? "0." + std::string(decimals, '0') : "0";
  std::string text(buffer.data(), end);
  // Never write "-0.00".
  if (!text.empty() && text[0] == '-' && text.find_first_not_of("-0.") == std::string::npos) {
    text.erase(0, 1);
  }
  return text;
}

std::string FormatPlain(double value) {
  std::string s = Format(value, 2);
  while (s.back() == '0') s.pop_back();
  if (s.back() == '.') s.pop_back();
  return s;
}

double Parse(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  if (i < text.size() && text[i] == '+') ++i;
  double value = 0;
  auto [ptr, error] = std::from_chars(text.data() + i, text.data() + text.size(), value);
  if (error != std::errc()) return 0;
  (void)ptr;
  return value;
}

bool ParseExact(std::string_view text, double& value) {
  std::string_view t = Trimmed(text);
  if (!t.empty() && t[0] == '+') t.remove_prefix(1);
  if (t.empty()) return false;
  // Only digits, one point and a leading minus: no exponents, no "inf".
  bool digit = false;
  bool point = false;
  for (size_t i = 0; i < t.size(); ++i) {
    const char c = t[i];
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c == '.' && !point) {
      point = true;
    } else if (!(c == '-' && i == 0)) {
      return false;
    }
  }
  if (!digit) return false;
  double parsed = 0;
  auto [ptr, error] = std::from_chars(t.data(), t.data() + t.size(), parsed);
  if (error != std::errc() || ptr != t.data() + t.size()) return false;
  value = parsed;
  return true;
}

bool ReadTyped(std::string_view text, double& value) {
  const std::string_view t = Trimmed(text);
  if (t.find(',') == std::string_view::npos) return ParseExact(t, value);
  // Thousands separators stand between the groups of the whole part: one to
  // three digits first, three in every later group. What else the text holds
  // is ParseExact's to judge once they are taken out.
  const size_t first = t[0] == '-' || t[0] == '+' ? 1 : 0;
  const size_t point = std::min(t.find('.'), t.size());
  size_t group = 0;
  bool grouped = false;
  for (size_t i = first; i < point; ++i) {
    if (t[i] != ',') {
      ++group;
      continue;
    }
    if (group == 0 || group > 3 || (grouped && group != 3)) return false;
    grouped = true;
    group = 0;
  }
  if (group != 3) return false;
  std::string plain;
  for (char c : t.substr(0, point)) {
    if (c != ',') plain += c;
  }
  return ParseExact(plain + std::string(t.substr(point)), value);
}

bool Same(double a, double b) { return std::fabs(a - b) < kTolerance - 1e-9; }

bool IsZero(double value) { return Format(value) == "0.00"; }

bool IsWhole(double quantity) {
  if (!std::isfinite(quantity)) return false;
  const double written = Round(quantity, 2);
  return written == std::trunc(written);
}

}  // namespace money
