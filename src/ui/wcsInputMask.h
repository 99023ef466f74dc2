// An input mask for text fields, in the notation the Qt line edit reads:
//   9 a digit, required       0 a digit, optional
//   # a digit or + / -        D / d a digit 1-9
//   A / a a letter            N / n a letter or digit
//   X / x any character       H / h a hex digit     B / b 0 or 1
//   > upper case from here    < lower case          ! case as typed
//   \ the next character is written as it is;  ";c" at the end names the
//   character shown in empty places (the display only).
// Everything else is written as it is ("/", "-", "(", ...). Typing fills the
// places in order: a character a place does not take is dropped, unless the
// mask writes it further on, which skips to there ("1/2/2024" in
// "##/##/####" is 1 /2 /2024). The text of a masked field is what the mask
// shows without its empty places ("12//" when only "12" was typed), and
// empty when nothing was typed at all.
#pragma once

#include <string>
#include <vector>

class wcsInputMask {
 public:
  wcsInputMask() = default;
  explicit wcsInputMask(const std::string& mask);

  bool IsEmpty() const { return places_.empty(); }
  const std::string& Text() const { return mask_; }
  // The character shown in empty places.
  const std::string& Blank() const { return blank_; }
  // The field's text after typing `typed` into an empty field.
  std::string Apply(const std::string& typed) const;
  // What the field shows after typing `typed`: every place, the empty ones
  // as the blank character.
  std::string Shown(const std::string& typed) const;
  // The field's text from what it shows, one character per place. Unlike
  // the text, the shown form says which places are empty ("(555)    -    "
  // against "(555) -", where the "-" might also fill the place after ")").
  std::string FromShown(const std::string& shown) const;
  // True when every place that must be filled is filled.
  bool IsAcceptable(const std::string& typed) const;
  // True when every place of the mask is filled.
  bool IsComplete(const std::string& typed) const;
  // The same for what a field shows.
  bool IsFilled(const std::string& shown) const;

 private:
  enum class Case { kAsTyped, kUpper, kLower };
  struct Place {
    char kind = 0;     // the mask character; 0 for a written one
    std::string text;  // a written character (UTF-8)
    Case letterCase = Case::kAsTyped;
  };
  // Fills the places; empty ones stay empty strings.
  std::vector<std::string> Fill(const std::string& typed) const;
  static bool Takes(char kind, const std::string& character);

  std::string mask_;
  std::vector<Place> places_;
  std::string blank_ = " ";
};
