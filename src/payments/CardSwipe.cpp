/*
 * Parses a card reader's first-track text into number, name and expiration. Masks card numbers
 * down to their last four digits, and recognizes masked references by their "XXXX" prefix.
 */
#include "payments/CardSwipe.h"

#include <algorithm>
#include <cctype>

#include "platform/Text.h"

bool ParseCardSwipe(const std::string& text, CardSwipe& swipe) {
  swipe = CardSwipe{};
  if (text.size() < 2 || text[0] != '%' || text[1] != 'B') return false;
  CardSwipe read;
  int field = 0;
  for (size_t i = 2; i < text.size(); ++i) {
    const char c = text[i];
    if (field < 2 && c == '^') {
      ++field;
      continue;
    }
    if (field == 0) {
      read.number += c;
    } else if (field == 1) {
      read.name += c;
    } else {
      read.expiration += c;
      // Example: "%B4111^DOE/JOHN^2512101?" gives number "4111", name "DOE JOHN" and expiration
      // "2512". Reading stops at the fourth expiration character, so the rest of the track is
      // ignored.
      if (read.expiration.size() == 4) break;
    }
  }
  read.number = text::TrimSpace(read.number);
  read.name = text::TrimSpace(read.name);
  read.expiration = text::TrimSpace(read.expiration);
  if (read.expiration.size() != 4 || read.number.empty() || read.name.empty()) return false;
  std::replace(read.name.begin(), read.name.end(), '/', ' ');
  swipe = read;
  return true;
}

std::string MaskCardNumber(const std::string& number) {
  std::string digits;
  for (char c : number) {
    if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
  }
  // Non-digits are dropped first: "4111 1111 1111 1234" becomes "XXXX1234", while fewer than four
  // digits are kept whole.
  if (digits.size() > 4) digits = digits.substr(digits.size() - 4);
  return "XXXX" + digits;
}

bool IsMaskedCardNumber(const std::string& reference) { return reference.rfind("XXXX", 0) == 0; }
