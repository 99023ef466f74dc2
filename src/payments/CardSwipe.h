// What a card reader's swipe carries: the first track of the magnetic
// stripe, typed into the focused field by the reader as "%B", the card
// number, "^", the holder's name (surname/first names), "^", the expiration
// as YYMM and the discretionary data, ending with "?".
#pragma once

#include <string>

struct CardSwipe {
  std::string number;
  std::string name;
  std::string expiration;  // YYMM, as the stripe holds it
};

// Reads one swipe; false (the outputs empty) when it is not a readable first
// track: no "%B" start, no number or name, or fewer than four expiration
// digits.
bool ParseCardSwipe(const std::string& text, CardSwipe& swipe);

// What is kept of a card number: "XXXX" and its last four digits (the
// whole number is never stored).
std::string MaskCardNumber(const std::string& number);
// Whether a reference is a masked card number rather than a whole one.
bool IsMaskedCardNumber(const std::string& reference);
