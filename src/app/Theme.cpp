/*
 * Keeps the colour theme: the text in force, the toolkit's current theme and the theme file.
 * Loading and saving both store the colour in CurrentThemeColour and apply it through
 * ApplyThemeColour.
 */
#include "app/Theme.h"

#include "shell/wcsIniFile.h"
#include "ui/wcsTheme.h"
#include "ui/wcsToolkit.h"

namespace {

constexpr const char* kAvailableColors =
    "silver|gold|244,250,210|197,188,142|214,225,199|60,98,143";

wcsIniFile ThemeFile(const std::string& colour) {
  wcsIniFile ini;
  ini.SetValue("Theme", "AvailableColors", kAvailableColors);
  ini.SetValue("Theme", "DefaultColor", colour);
  return ini;
}

}  // namespace

std::string& CurrentThemeColour() {
  // One shared string, created on first use.
  static std::string colour;
  return colour;
}

void ApplyThemeColour(const std::string& colour) {
  wcsTheme::SetCurrent(wcsTheme::FromText(colour));
  // The theme is always set; the toolkit only redraws when one is running.
  if (wcsToolkit* toolkit = wcsToolkit::Current()) toolkit->ApplyTheme();
}

std::string LoadTheme(const std::string& themePath) {
  wcsIniFile ini;
  std::string colour;
  if (ini.Load(themePath)) {
    colour = ini.GetValue("Theme", "DefaultColor");
  } else {
    // An unreadable file is replaced with a new one naming "taupe", which is then applied.
    colour = "taupe";
    ThemeFile(colour).SaveTo(themePath, true);
  }
  CurrentThemeColour() = colour;
  ApplyThemeColour(colour);
  return colour;
}

bool SaveTheme(const std::string& themePath, const std::string& colour) {
  // The colour is stored and applied even when the file could not be written; the result reports
  // only the write.
  bool saved = ThemeFile(colour).SaveTo(themePath, true);
  CurrentThemeColour() = colour;
  ApplyThemeColour(colour);
  return saved;
}
