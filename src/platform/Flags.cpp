/*
 * Reads stored yes/no columns and ini switches and writes the stored "Y" or "N" text.
 */
#include "platform/Flags.h"

#include "platform/Text.h"

namespace flag {

bool IsYes(std::string_view stored) { return text::EqualsNoCase(stored, "Y"); }

const char* Text(bool yes) { return yes ? "Y" : "N"; }

bool IsSwitchOn(std::string_view iniValue) {
  return text::EqualsNoCase(iniValue, "Y") || text::EqualsNoCase(iniValue, "true");
}

}  // namespace flag
