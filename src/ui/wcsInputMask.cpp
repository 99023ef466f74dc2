/*
 * Parses a mask string into places, each either a kind character that takes typed input or a
 * written character, together with the letter case in force when it was read. Fill walks the typed
 * UTF-8 characters over these places, and Apply, Shown and IsAcceptable all build on its result.
 * FromShown and IsFilled instead read the shown form directly, one character per place. The blank
 * character from a trailing ";c" is used only by Shown, FromShown and IsFilled.
 */
#include "ui/wcsInputMask.h"

#include <cctype>
#include <cstring>

namespace {

// One UTF-8 character per entry; a stray byte stands alone.
std::vector<std::string> Characters(const std::string& text) {
  std::vector<std::string> out;
  for (size_t i = 0; i < text.size();) {
    unsigned char lead = static_cast<unsigned char>(text[i]);
    // The lead byte decides the length: below 0x80 is one byte, 110xxxxx two, 1110xxxx three and
    // 11110xxx four; a continuation byte or an invalid lead counts as one.
    size_t length = lead < 0x80         ? 1
                    : (lead >> 5) == 6  ? 2
                    : (lead >> 4) == 14 ? 3
                    : (lead >> 3) == 30 ? 4
                                        : 1;
    // A sequence cut off by the end of the text is taken one byte at a time, so the loop always
    // advances and never reads past the end.
    if (i + length > text.size()) length = 1;
    out.push_back(text.substr(i, length));
    i += length;
  }
  return out;
}

bool IsAsciiLetter(const std::string& c) {
  return c.size() == 1 && std::isalpha(static_cast<unsigned char>(c[0]));
}
bool IsDigit(const std::string& c) { return c.size() == 1 && c[0] >= '0' && c[0] <= '9'; }

// Mask characters that make a fillable place; any other character is written as it is.
const char kPlaceKinds[] = "90#DdAaNnXxHhBb";

}  // namespace

wcsInputMask::wcsInputMask(const std::string& mask) : mask_(mask) {
  std::vector<std::string> chars = Characters(mask);
  // ";c" at the end only names the blank shown on screen.
  if (chars.size() >= 2 && chars[chars.size() - 2] == ";") {
    blank_ = chars.back();
    chars.resize(chars.size() - 2);
  }
  Case letterCase = Case::kAsTyped;
  for (size_t i = 0; i < chars.size(); ++i) {
    const std::string& c = chars[i];
    if (c == ">") {
      letterCase = Case::kUpper;
    } else if (c == "<") {
      letterCase = Case::kLower;
    } else if (c == "!") {
      letterCase = Case::kAsTyped;
    } else if (c == "\\" && i + 1 < chars.size()) {
      places_.push_back({0, chars[++i], Case::kAsTyped});
    } else if (c.size() == 1 && std::strchr(kPlaceKinds, c[0])) {
      places_.push_back({c[0], {}, letterCase});
    } else {
      places_.push_back({0, c, Case::kAsTyped});
    }
  }
}

bool wcsInputMask::Takes(char kind, const std::string& c) {
  // A space never fills a place, not even an X place, so in Fill a typed space is dropped or skips
  // to a written space.
  if (c.empty() || c == " ") return false;
  // Multi-byte characters get ch 0, so only X places take them.
  char ch = c.size() == 1 ? c[0] : 0;
  switch (kind) {
    case '9':
    case '0':
      return IsDigit(c);
    case '#':
      return IsDigit(c) || ch == '+' || ch == '-';
    case 'D':
    case 'd':
      return IsDigit(c) && ch != '0';
    case 'A':
    case 'a':
      return IsAsciiLetter(c);
    case 'N':
    case 'n':
      return IsAsciiLetter(c) || IsDigit(c);
    case 'X':
    case 'x':
      return true;
    case 'H':
    case 'h':
      return c.size() == 1 && std::isxdigit(static_cast<unsigned char>(ch));
    case 'B':
    case 'b':
      return ch == '0' || ch == '1';
    default:
      return false;
  }
}

std::vector<std::string> wcsInputMask::Fill(const std::string& typed) const {
  std::vector<std::string> filled(places_.size());
  size_t at = 0;
  for (const std::string& c : Characters(typed)) {
    // Characters typed beyond the last place are ignored.
    if (at >= places_.size()) break;
    // A written place: typing its character steps over it; anything else
    // goes into the next place to fill.
    if (places_[at].kind == 0 && places_[at].text == c) {
      ++at;
      continue;
    }
    while (at < places_.size() && places_[at].kind == 0) ++at;
    if (at >= places_.size()) break;
    const Place& place = places_[at];
    if (Takes(place.kind, c)) {
      std::string put = c;
      // Case conversion applies only to one-byte characters.
      if (put.size() == 1 && place.letterCase == Case::kUpper) put[0] = std::toupper(put[0]);
      if (put.size() == 1 && place.letterCase == Case::kLower) put[0] = std::tolower(put[0]);
      filled[at++] = put;
      continue;
    }
    // A character the mask writes further on skips the places before it.
    for (size_t next = at; next < places_.size(); ++next) {
      if (places_[next].kind == 0 && places_[next].text == c) {
        at = next + 1;
        break;
      }
    }
  }
  return filled;
}

std::string wcsInputMask::Apply(const std::string& typed) const {
  if (IsEmpty()) return typed;
  std::vector<std::string> filled = Fill(typed);
  std::string text;
  // any stays false when no fillable place got a character, so the result is empty rather than the
  // written characters alone.
  bool any = false;
  for (size_t i = 0; i < places_.size(); ++i) {
    if (places_[i].kind == 0) {
      text += places_[i].text;
    } else {
      text += filled[i];
      any = any || !filled[i].empty();
    }
  }
  return any ? text : std::string();
}

std::string wcsInputMask::Shown(const std::string& typed) const {
  if (IsEmpty()) return typed;
  std::vector<std::string> filled = Fill(typed);
  std::string shown;
  for (size_t i = 0; i < places_.size(); ++i) {
    shown += places_[i].kind == 0 ? places_[i].text : filled[i].empty() ? blank_ : filled[i];
  }
  return shown;
}

std::string wcsInputMask::FromShown(const std::string& shown) const {
  if (IsEmpty()) return shown;
  std::vector<std::string> chars = Characters(shown);
  std::string text;
  bool any = false;
  // The shown text is matched to places by position. Places past its end count as empty, extra
  // characters are ignored, and a character is taken without checking it against the place's kind.
  for (size_t i = 0; i < places_.size(); ++i) {
    if (places_[i].kind == 0) {
      text += places_[i].text;
    } else if (i < chars.size() && chars[i] != blank_) {
      text += chars[i];
      any = true;
    }
  }
  return any ? text : std::string();
}

bool wcsInputMask::IsAcceptable(const std::string& typed) const {
  std::vector<std::string> filled = Fill(typed);
  for (size_t i = 0; i < places_.size(); ++i) {
    // The kind != 0 test comes first because strchr would match a 0 kind against the string's
    // terminator. Kinds in this list must be filled; 0, # and the lower-case kinds are optional.
    bool required = places_[i].kind != 0 && std::strchr("9DANXHB", places_[i].kind);
    if (required && filled[i].empty()) return false;
  }
  return true;
}

// Complete means every fillable place is filled, optional ones included, checked through the shown
// form.
bool wcsInputMask::IsComplete(const std::string& typed) const { return IsFilled(Shown(typed)); }

bool wcsInputMask::IsFilled(const std::string& shown) const {
  std::vector<std::string> chars = Characters(shown);
  for (size_t i = 0; i < places_.size(); ++i) {
    // A shown text shorter than the places counts as unfilled.
    if (places_[i].kind != 0 && (i >= chars.size() || chars[i] == blank_)) return false;
  }
  return true;
}
