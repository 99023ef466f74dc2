// The colour theme file AppTheme.ini.
#pragma once

#include <string>

// The theme colour text in force ("taupe", "blue", "120,80,40" ...).
std::string& CurrentThemeColour();

// Reads DefaultColor from the theme file, creating the file with the default
// theme when it cannot be read; stores and applies the colour; returns it.
std::string LoadTheme(const std::string& themePath);

// Writes a fresh theme file naming `colour` and applies it at once.
bool SaveTheme(const std::string& themePath, const std::string& colour);

// Makes `colour` the current theme of the toolkit.
void ApplyThemeColour(const std::string& colour);
