// Dates as the business settings show them.
#pragma once

#include <string>

// A stored date "YYYYMMDD" in the order of the three date parts ("MONTH",
// "DAY", "YEAR"), joined by "/": "12/31/2026" by default. Text that is not a
// stored date is returned as it is.
std::string DisplayDate(const std::string& yyyymmdd, const std::string& partOne = "MONTH",
                        const std::string& partTwo = "DAY", const std::string& partThree = "YEAR");

// How a date is typed in the order of the three parts: "MM/DD/YYYY".
std::string DisplayDatePattern(const std::string& partOne = "MONTH",
                               const std::string& partTwo = "DAY",
                               const std::string& partThree = "YEAR");
// A date typed in the order of the three parts ("12/31/1990", "1/5/2027";
// "-" or "." may stand for "/"; the year has four digits), as "YYYYMMDD".
// False for anything that is not a real calendar day ("02/31/1990").
bool ReadDisplayDate(const std::string& typed, std::string& yyyymmdd,
                     const std::string& partOne = "MONTH", const std::string& partTwo = "DAY",
                     const std::string& partThree = "YEAR");
