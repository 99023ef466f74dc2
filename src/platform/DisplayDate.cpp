/*
 * Converts between stored eight-digit dates and the slash-separated text the settings show, in a
 * caller-given order of three part names. DisplayDate and ReadDisplayDate go opposite ways,
 * DisplayDatePattern gives the matching typing hint, and all three read a part name by one rule:
 * "DAY" or "YEAR" in any case, anything else as the month.
 */
#include "platform/DisplayDate.h"

#include <cctype>

#include "platform/DateText.h"
#include "platform/Text.h"

std::string DisplayDate(const std::string& yyyymmdd, const std::string& partOne,
                        const std::string& partTwo, const std::string& partThree) {
  // Anything but exactly eight digits, empty text included, comes back unchanged, so the substr
  // calls below never run past the end.
  if (yyyymmdd.size() != 8) return yyyymmdd;
  for (char c : yyyymmdd) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return yyyymmdd;
  }
  // Example: "20261231" with DAY, MONTH, YEAR gives "31/12/2026"; a name repeated in the order
  // repeats its digits.
  auto part = [&](const std::string& name) {
    if (text::EqualsNoCase(name, "DAY")) return yyyymmdd.substr(6, 2);
    if (text::EqualsNoCase(name, "YEAR")) return yyyymmdd.substr(0, 4);
    return yyyymmdd.substr(4, 2);
  };
  return part(partOne) + "/" + part(partTwo) + "/" + part(partThree);
}

namespace {

enum class Part { kMonth, kDay, kYear };

Part PartOf(const std::string& name) {
  if (text::EqualsNoCase(name, "DAY")) return Part::kDay;
  if (text::EqualsNoCase(name, "YEAR")) return Part::kYear;
  return Part::kMonth;
}

}  // namespace

std::string DisplayDatePattern(const std::string& partOne, const std::string& partTwo,
                               const std::string& partThree) {
  std::string pattern;
  for (const std::string* name : {&partOne, &partTwo, &partThree}) {
    if (!pattern.empty()) pattern += "/";
    switch (PartOf(*name)) {
      case Part::kDay:
        pattern += "DD";
        break;
      case Part::kYear:
        pattern += "YYYY";
        break;
      case Part::kMonth:
        pattern += "MM";
        break;
    }
  }
  return pattern;
}

bool ReadDisplayDate(const std::string& typed, std::string& yyyymmdd, const std::string& partOne,
                     const std::string& partTwo, const std::string& partThree) {
  std::string s = text::TrimSpace(typed);
  std::string pieces[3];
  int piece = 0;
  for (char c : s) {
    if (c == '/' || c == '-' || c == '.') {
      // A fourth piece, as in "1/2/3/4", ends the read; separators may be mixed, so "12-31.1990"
      // splits too.
      if (++piece > 2) return false;
    } else if (std::isdigit(static_cast<unsigned char>(c))) {
      pieces[piece] += c;
    } else {
      return false;
    }
  }
  // Fewer than two separators, as in "12/31", fails.
  if (piece != 2) return false;
  datetext::Date date;
  const std::string* names[] = {&partOne, &partTwo, &partThree};
  for (int i = 0; i < 3; ++i) {
    const std::string& digits = pieces[i];
    const Part part = PartOf(*names[i]);
    const size_t widest = part == Part::kYear ? 4 : 2;
    // Month and day take one or two digits, the year exactly four: "1/5/27" fails, while
    // "01/05/2027" and "1/5/2027" both pass.
    if (digits.empty() || digits.size() > widest || (part == Part::kYear && digits.size() != 4)) {
      return false;
    }
    // stoi cannot throw here, since the piece holds one to four digits only.
    int value = std::stoi(digits);
    (part == Part::kDay ? date.day : part == Part::kMonth ? date.month : date.year) = value;
  }
  // A month 13 or a day 31 in February is caught by datetext::IsDate on the formatted text, and
  // yyyymmdd is left untouched unless it passes.
  std::string stored = datetext::Format(date);
  if (!datetext::IsDate(stored)) return false;
  yyyymmdd = stored;
  return true;
}
