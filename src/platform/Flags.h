// Yes/no values as the program stores and reads them.
//   A yes/no column holds "Y" or "N". "Y" in either case reads as yes;
//   anything else ("N", empty, NULL, a stray "1" or "yes") reads as no.
//   An ini switch (RebuildDatabase, WindowsAuthentication) is on for "Y" or
//   "true" in any case; "1", "yes" and the rest leave it off.
#pragma once

#include <string_view>

namespace flag {

bool IsYes(std::string_view stored);
// The stored text of a yes/no value: "Y" or "N".
const char* Text(bool yes);
bool IsSwitchOn(std::string_view iniValue);

}  // namespace flag
