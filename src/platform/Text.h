// Small text helpers shared by every layer. Texts are UTF-8 std::string; stored
// words compare ignoring the case of ASCII letters only.
#pragma once

#include <string>
#include <string_view>

namespace text {

bool EqualsNoCase(std::string_view a, std::string_view b);
bool ContainsNoCase(std::string_view haystack, std::string_view needle);
std::string ToUpperAscii(std::string_view s);
std::string ToLowerAscii(std::string_view s);
// Strips leading and trailing space characters (not tabs).
std::string TrimBlanks(std::string_view s);
// Strips leading and trailing white space of any kind (spaces, tabs, line ends).
std::string TrimSpace(std::string_view s);
// The order a person expects in a list: runs of digits compare as numbers
// ("2" before "10", "7.5" before "10"), the rest ignoring the case of ASCII
// letters; ties keep the plain byte order.
bool NaturalLess(std::string_view a, std::string_view b);
// Whole decimal number, or `fallback` when the text is not one.
long long ToInteger(std::string_view s, long long fallback = 0);
// Floating-point number like atof in the C locale: leading number part, 0
// when there is none. The process locale never changes what it reads.
double ToDouble(std::string_view s);

// UTF-8 text as UTF-16 little-endian bytes, for the files whose layout fixes
// UTF-16 text; at most `maxUnits` code units (a character is never cut in
// two). Bytes that are not UTF-8 become U+FFFD.
std::string ToUtf16Le(std::string_view utf8, size_t maxUnits);
// UTF-16 little-endian bytes back to UTF-8, up to the first zero unit; an
// unpaired surrogate becomes U+FFFD.
std::string FromUtf16Le(std::string_view bytes);

}  // namespace text
