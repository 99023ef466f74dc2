// Money, quantities and rates: how the program rounds them, compares them and
// writes and reads them as text. Text here never follows the process locale:
// a figure stored under a comma-decimal locale reads "12.50" all the same.
#pragma once

#include <string>
#include <string_view>

namespace money {

// Two amounts closer than this are the same amount.
constexpr double kTolerance = 0.01;

// An amount or quantity counts as given (a payment, a tip, a quantity to
// sell) only above 0.01.
constexpr bool IsGiven(double amount) { return amount > 0.01; }

// The value rounded half away from zero to `decimals` places, as a person
// rounds it on paper: 3.225 becomes 3.23 although the binary double just
// below 3.225 is what the arithmetic produced.
double Round(double value, int decimals = 2);
// Round(value, 2).
double RoundCents(double value);

// Fixed-point text of Round(value, decimals) with a point: "12.50". Never
// "-0.00"; a value that is not finite is written as 0.
std::string Format(double value, int decimals = 2);

// A figure as people read it: Format(value, 2) without trailing zeros
// ("10", "12.5", "0.05").
std::string FormatPlain(double value);

// The number at the start of the text (after blanks, an optional sign), as
// atof reads it in the C locale: "12.50abc" is 12.5, "" and "abc" are 0.
double Parse(std::string_view text);
// True, with the value, only when the whole text (blanks around it aside) is
// one plain decimal number.
bool ParseExact(std::string_view text, double& value);

// A number as a person types it into a field or a prompt: ParseExact, and
// thousands separators are taken too where they belong ("1,000.00" is 1000,
// "-12,345" is -12345); "12,50", "1,00", ",5", "$50", "1e3" and "" are not
// numbers. False, and `value` untouched, for anything else.
bool ReadTyped(std::string_view text, double& value);
// The largest figure (either sign) a field takes: beyond it a double no
// longer holds every cent.
constexpr double kLargestTyped = 999999999999.99;

// Whether two amounts are the same within the tolerance.
bool Same(double a, double b);
// Whether an amount is 0 once written with 2 decimals.
bool IsZero(double value);
// Whether a quantity is a whole number once written with 2 decimals.
bool IsWhole(double quantity);

}  // namespace money
