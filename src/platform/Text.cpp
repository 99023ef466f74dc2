/*
 * ASCII-only case helpers, trimming, natural ordering of names, strict integer parsing, and
 * conversion between UTF-8 and UTF-16 little-endian bytes. Case folding changes only 'A' to 'Z'
 * and 'a' to 'z', so the bytes of multibyte UTF-8 characters pass through unchanged and lengths
 * stay the same. ToUtf16Le decodes with NextUtf8 and writes units with PutUnit; FromUtf16Le pairs
 * surrogates and encodes with AppendUtf8. Malformed input on either side becomes U+FFFD instead of
 * failing.
 */
#include "platform/Text.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/Money.h"

namespace text {

namespace {
// Only ASCII letters change and the locale plays no part, so bytes above 0x7F are left alone.
char Lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }
}  // namespace

bool EqualsNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lower(a[i]) != Lower(b[i])) return false;
  }
  return true;
}

bool ContainsNoCase(std::string_view haystack, std::string_view needle) {
  // Both sides are lowered copies; an empty needle is always found.
  return ToLowerAscii(haystack).find(ToLowerAscii(needle)) != std::string::npos;
}

std::string ToUpperAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = Upper(c);
  return out;
}

std::string ToLowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = Lower(c);
  return out;
}

std::string TrimBlanks(std::string_view s) {
  // Text made only of spaces, or empty text, gives an empty string.
  size_t begin = s.find_first_not_of(' ');
  if (begin == std::string_view::npos) return {};
  size_t end = s.find_last_not_of(' ');
  return std::string(s.substr(begin, end - begin + 1));
}

std::string TrimSpace(std::string_view s) {
  const char* ws = " \t\r\n\f\v";
  size_t begin = s.find_first_not_of(ws);
  if (begin == std::string_view::npos) return {};
  size_t end = s.find_last_not_of(ws);
  return std::string(s.substr(begin, end - begin + 1));
}

namespace {
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Compares the digit runs starting at a[i] and b[j] as numbers (leading zeros
// aside), advancing both; 0 when equal.
int CompareNumberRuns(std::string_view a, size_t& i, std::string_view b, size_t& j) {
  while (i < a.size() && a[i] == '0' && i + 1 < a.size() && IsDigit(a[i + 1])) ++i;
  while (j < b.size() && b[j] == '0' && j + 1 < b.size() && IsDigit(b[j + 1])) ++j;
  // Leading zeros were skipped above except the last digit of an all-zero run, so "007" compares
  // as "7" and "000" as "0". A longer remaining run is the larger number, and runs of equal length
  // compare digit by digit as text.
  size_t ei = i, ej = j;
  while (ei < a.size() && IsDigit(a[ei])) ++ei;
  while (ej < b.size() && IsDigit(b[ej])) ++ej;
  int result = 0;
  if (ei - i != ej - j) {
    result = ei - i < ej - j ? -1 : 1;
  } else {
    const int c = a.substr(i, ei - i).compare(b.substr(j, ej - j));
    result = c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
  // Both indexes move past their runs even when the runs differ.
  i = ei;
  j = ej;
  return result;
}
}  // namespace

bool NaturalLess(std::string_view a, std::string_view b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    // For "file2" against "file10", the letters match and then the runs "2" and "10" compare by
    // length, so "file2" comes first.
    if (IsDigit(a[i]) && IsDigit(b[j])) {
      const int c = CompareNumberRuns(a, i, b, j);
      if (c != 0) return c < 0;
      continue;
    }
    // Other characters compare lowered, so "apple" sorts before "Banana".
    const char x = Lower(a[i]), y = Lower(b[j]);
    if (x != y) return x < y;
    ++i;
    ++j;
  }
  // When one text ran out first, it is the lesser: "a" comes before "a1".
  if ((i < a.size()) != (j < b.size())) return j < b.size();
  // Texts equal by the rules above, such as "007" and "7" or "A" and "a", fall back to byte order
  // so the result stays strict.
  return a < b;
}

long long ToInteger(std::string_view s, long long fallback) {
  std::string t = TrimSpace(s);
  if (t.empty()) return fallback;
  // One leading sign is allowed; a sign alone returns the fallback.
  size_t i = (t[0] == '-' || t[0] == '+') ? 1 : 0;
  if (i == t.size()) return fallback;
  for (size_t j = i; j < t.size(); ++j) {
    // Every remaining character must be a digit, so "12a" and "1 2" return the fallback.
    if (!std::isdigit(static_cast<unsigned char>(t[j]))) return fallback;
  }
  // errno is cleared so that ERANGE from strtoll reliably means out of range;
  // "99999999999999999999" returns the fallback.
  errno = 0;
  long long v = std::strtoll(t.c_str(), nullptr, 10);
  return errno == 0 ? v : fallback;
}

double ToDouble(std::string_view s) { return money::Parse(s); }

namespace {

void AppendUtf8(std::string& out, char32_t c) {
  // One to four bytes by size: U+00E9 becomes 0xC3 0xA9.
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

// The next character of UTF-8 text at `i` (moved past it); U+FFFD for a
// byte that does not start a well-formed sequence.
char32_t NextUtf8(std::string_view s, size_t& i) {
  const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned char b = byte(i);
  // The lead byte gives the count of continuation bytes: 0xxxxxxx none, 110xxxxx one, 1110xxxx
  // two, 11110xxx three; anything else is -1.
  int extra = b < 0x80 ? 0 : (b >> 5) == 0x6 ? 1 : (b >> 4) == 0xE ? 2 : (b >> 3) == 0x1E ? 3 : -1;
  if (extra == 0) {
    ++i;
    return b;
  }
  // A lead byte whose sequence would run past the end consumes only itself.
  if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
    ++i;
    return 0xFFFD;
  }
  // The lead byte keeps 5, 4 or 3 payload bits; for 0xC3 0xA9 that is 0x03, then (0x03 << 6) |
  // 0x29 = 0xE9.
  char32_t c = b & (0x3F >> extra);
  for (int k = 1; k <= extra; ++k) {
    // On a bad continuation byte only the lead byte is consumed, so the next byte is read again as
    // a start of its own.
    if ((byte(i + static_cast<size_t>(k)) & 0xC0) != 0x80) {
      ++i;
      return 0xFFFD;
    }
    c = (c << 6) | (byte(i + static_cast<size_t>(k)) & 0x3F);
  }
  // The whole sequence is consumed before the range check. Overlong forms, values above U+10FFFF
  // and surrogates therefore give one U+FFFD for all their bytes; 0xC0 0x80 decodes to 0, which is
  // below 0x80.
  i += static_cast<size_t>(extra) + 1;
  const char32_t least[] = {0, 0x80, 0x800, 0x10000};
  if (c < least[extra] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return 0xFFFD;
  return c;
}

void PutUnit(std::string& out, char16_t unit) {
  // Low byte first, as little-endian requires.
  out += static_cast<char>(unit & 0xFF);
  out += static_cast<char>(unit >> 8);
}

}  // namespace

std::string ToUtf16Le(std::string_view utf8, size_t maxUnits) {
  std::string out;
  size_t units = 0;
  for (size_t i = 0; i < utf8.size();) {
    const char32_t c = NextUtf8(utf8, i);
    const size_t need = c >= 0x10000 ? 2 : 1;
    // The loop stops instead of skipping, so the result is always a prefix. With maxUnits 3, "ab"
    // followed by U+1F600 keeps only "ab", because the emoji needs two units.
    if (units + need > maxUnits) break;
    if (need == 2) {
      // U+1F600 minus 0x10000 is 0xF600, which splits into 0xD83D and 0xDE00.
      PutUnit(out, static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
      PutUnit(out, static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      PutUnit(out, static_cast<char16_t>(c));
    }
    units += need;
  }
  return out;
}

std::string FromUtf16Le(std::string_view bytes) {
  std::string out;
  const auto unit = [&](size_t k) {
    return static_cast<char16_t>(static_cast<unsigned char>(bytes[k]) |
                                 (static_cast<unsigned char>(bytes[k + 1]) << 8));
  };
  // A trailing odd byte is ignored.
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const char16_t u = unit(i);
    // A zero unit ends the text, so zero padding after it is never read.
    if (u == 0) break;
    // A high surrogate followed by a low one makes one character; the extra two here and the
    // loop's two step over both units.
    if (u >= 0xD800 && u <= 0xDBFF && i + 3 < bytes.size() && unit(i + 2) >= 0xDC00 &&
        unit(i + 2) <= 0xDFFF) {
      AppendUtf8(out,
                 0x10000 + ((static_cast<char32_t>(u) - 0xD800) << 10) + (unit(i + 2) - 0xDC00));
      i += 2;
    } else if (u >= 0xD800 && u <= 0xDFFF) {
      AppendUtf8(out, 0xFFFD);
    } else {
      AppendUtf8(out, u);
    }
  }
  return out;
}

}  // namespace text
