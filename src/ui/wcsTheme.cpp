/*
 * Keeps one process-wide current theme and turns a setting's text into a theme. A known name picks
 * a palette number, while three comma-separated components from 0 to 255 give a custom colour,
 * marked by number -1. BaseColour turns either form back into red, green and blue.
 */
#include "ui/wcsTheme.h"

#include <vector>

#include "platform/Text.h"

namespace {

wcsTheme& CurrentTheme() {
  // A function-local static, built on first use.
  static wcsTheme theme;
  return theme;
}

// A whole number below 256, blanks around it allowed.
bool ReadComponent(const std::string& part, int& value) {
  std::string t = text::TrimBlanks(part);
  // At most three digits, so std::stoi cannot overflow; "256" passes the digit check but fails the
  // range, and a sign or a decimal point is refused.
  if (t.empty() || t.size() > 3) return false;
  for (char c : t) {
    if (c < '0' || c > '9') return false;
  }
  value = std::stoi(t);
  return value < 256;
}

}  // namespace

wcsTheme wcsTheme::FromText(const std::string& colour) {
  static const struct {
    const char* name;
    int number;
  } kNamed[] = {{"taupe", 1}, {"silver", 2}, {"white", 3}, {"green", 5}, {"blue", 6}, {"flat", 7}};
  wcsTheme theme;
  for (const auto& named : kNamed) {
    // Names match regardless of case.
    if (text::EqualsNoCase(colour, named.name)) {
      theme.number = named.number;
      return theme;
    }
  }
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    size_t comma = colour.find(',', start);
    // Without a further comma, comma is npos and substr takes the rest; "1,2,3," gives four parts
    // and is refused.
    parts.push_back(colour.substr(start, comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  int rgb[3];
  if (parts.size() == 3 && ReadComponent(parts[0], rgb[0]) && ReadComponent(parts[1], rgb[1]) &&
      ReadComponent(parts[2], rgb[2])) {
    theme.number = -1;
    theme.red = rgb[0];
    theme.green = rgb[1];
    theme.blue = rgb[2];
  }
  // Text that is neither a name nor a valid triple returns the default-constructed theme
  // untouched.
  return theme;
}

const wcsTheme& wcsTheme::Current() { return CurrentTheme(); }
void wcsTheme::SetCurrent(const wcsTheme& theme) { CurrentTheme() = theme; }

void wcsTheme::BaseColour(int& r, int& g, int& b) const {
  struct Rgb {
    int number, r, g, b;
  };
  static const Rgb kPalette[] = {{1, 72, 60, 50},  {2, 192, 192, 192}, {3, 250, 250, 250},
                                 {5, 46, 125, 50}, {6, 33, 82, 140},   {7, 96, 96, 96}};
  if (number == -1) {
    r = red;
    g = green;
    b = blue;
    return;
  }
  for (const Rgb& p : kPalette) {
    if (p.number == number) {
      r = p.r;
      g = p.g;
      b = p.b;
      return;
    }
  }
  // A number with no palette entry gets the same values as entry 1.
  r = 72, g = 60, b = 50;
}
