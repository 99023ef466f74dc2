/*
 * Reorders a stored YYYYMMDD date into the three named parts joined by slashes, and passes any
 * other text through unchanged.
 */
#include "app/DisplayDate.h"

#include <cctype>

#include "platform/Text.h"

std::string DisplayDate(const std::string& yyyymmdd, const std::string& partOne,
                        const std::string& partTwo, const std::string& partThree) {
  if (yyyymmdd.size() != 8) return yyyymmdd;
  for (char c : yyyymmdd) {
    if (!std::isdigit(static_cast<unsigned char>(c))) return yyyymmdd;
  }
  auto part = [&](const std::string& name) {
    if (text::EqualsNoCase(name, "DAY")) return yyyymmdd.substr(6, 2);
    if (text::EqualsNoCase(name, "YEAR")) return yyyymmdd.substr(0, 4);
    // A name other than DAY or YEAR, matched without regard to case, gives the month; for example,
    // (DAY, MONTH, YEAR) turns 20261231 into 31/12/2026.
    return yyyymmdd.substr(4, 2);
  };
  return part(partOne) + "/" + part(partTwo) + "/" + part(partThree);
}
