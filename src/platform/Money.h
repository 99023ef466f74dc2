// Money, quantities and rates: how the program rounds them, compares them and
// writes and reads them as text. Text here never follows the process locale:
// a figure stored under a comma-decimal locale reads "12.50" all the same.
#pragma once

#include <string>
#include <string_view>

namespace money {

// Two amounts closer than this are the same amount.
constexpr double kTolerance = 0.01;

// The value rounded half away from zero to `decimals` places, as a person
// rounds it on paper: 3.225 becomes 3.23 although the binary double just
// below 3.225 is what the arithmetic produced.
double Round(double value, int decimals = 2);
// Round(value, 2).
double RoundCents(double value);

// Fixed-point text of Round(value, decimals) with a point: "12.50". Never
// "-0.00"; a value that is not finite is written as 0.
std::string Format(double value, int decimals = 2);

// The number at the start of the text (after blanks, an optional sign), as
// atof reads it in the C locale: "12.50abc" is 12.5, "" and "abc" are 0.
double Parse(std::string_view text);
// True, with the value, only when the whole text (blanks around it aside) is
// one plain decimal number.
bool ParseExact(std::string_view text, double& value);

// Whether two amounts are the same within the tolerance.
bool Same(double a, double b);
// Whether an amount is 0 once written with 2 decimals.
bool IsZero(double value);
// Whether a quantity is a whole number once written with 2 decimals.
bool IsWhole(double quantity);

}  // namespace money
