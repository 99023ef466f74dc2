// Dates as the business settings show them.
#pragma once

#include <string>

// A stored date "YYYYMMDD" in the order of the three date parts ("MONTH",
// "DAY", "YEAR"), joined by "/": "12/31/2026" by default. Text that is not a
// stored date is returned as it is.
std::string DisplayDate(const std::string& yyyymmdd, const std::string& partOne = "MONTH",
                        const std::string& partTwo = "DAY", const std::string& partThree = "YEAR");
