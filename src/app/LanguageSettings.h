// The language settings and the label dictionary, read from the database.
#pragma once

#include <map>
#include <string>

class wcsDatabase;

struct LanguageSettings {
  std::string languageName;
  std::string languageNameCopy;
  std::string isRightToLeft = "N";
  std::string dateFormat = "MM/DD/YYYY";
  bool loaded = false;
};

LanguageSettings& CurrentLanguage();
// Label → translation.
std::map<std::string, std::string>& wcsLanguageDictionary();

// Reads the first row of language_settings, then the whole label dictionary
// from language_dictionary. Without a database nothing happens.
void LoadLanguageSettings(wcsDatabase* database);
void LoadLanguageDictionary(wcsDatabase* database);
