// Values typed into text fields that are more than text: colours, e-mail
// addresses, times of day and the hours and minutes of opening times. Each
// reader takes what a person types and gives the text the program stores,
// or refuses it.
#pragma once

#include <string>
#include <string_view>

namespace values {

// A colour as the program stores it: red, green and blue, each a whole
// number from 0 to 255, joined by commas ("255,255,255"). Blanks around the
// numbers are taken and dropped; names ("purple") are not colours.
bool ReadColour(std::string_view typed, std::string& stored);

// An e-mail address a mail server could deliver to: one "@", a local part
// without blanks, and a domain of at least two dot-separated labels of
// letters, digits and hyphens ("mary@example" is not one).
bool IsEmailAddress(std::string_view typed);

// A time of day typed "9:30", "09:30", "0930" or "930", stored "HHMM"; hours
// 0 to 23 and minutes 0 to 59 only.
bool ReadTimeOfDay(std::string_view typed, std::string& hhmm);
// "HHMM" shown as "HH:MM"; other text as it is.
std::string ShowTimeOfDay(const std::string& hhmm);

// A whole number from `low` to `high` (blanks around it taken), stored
// without leading zeros: the hours and minutes of opening times.
bool ReadWholeInRange(std::string_view typed, int low, int high, std::string& stored);

}  // namespace values
