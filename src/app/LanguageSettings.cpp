/*
 * Keeps one process-wide LanguageSettings and one label-to-translation map as function-local
 * statics, filled from the language_settings and language_dictionary tables.
 * LoadLanguageDictionary can run alone: it first reads the settings row itself when no earlier
 * load has marked it done.
 */
#include "app/LanguageSettings.h"

#include "db/ReadOnlyCursor.h"
#include "db/wcsDatabase.h"

LanguageSettings& CurrentLanguage() {
  static LanguageSettings settings;
  return settings;
}

std::map<std::string, std::string>& wcsLanguageDictionary() {
  static std::map<std::string, std::string> dictionary;
  return dictionary;
}

namespace {

void LoadSettingsRow(wcsDatabase& database) {
  LanguageSettings& settings = CurrentLanguage();
  // Resetting these two before the query means a failed open or an empty table leaves the
  // defaults, not values from an earlier load.
  settings.isRightToLeft = "N";
  settings.dateFormat = "MM/DD/YYYY";
  // Older databases have no language tables; the defaults stand then.
  ReadOnlyCursor cursor(database, "SELECT * FROM language_settings");
  if (cursor.Open() && cursor.Next()) {
    settings.languageName = cursor.Get("language_name");
    settings.languageNameCopy = settings.languageName;
    settings.isRightToLeft = cursor.Get("is_right_to_left");
    settings.dateFormat = cursor.Get("date_format");
  }
  // Set even when no row was read, so LoadLanguageDictionary does not query the settings again.
  settings.loaded = true;
}

}  // namespace

void LoadLanguageSettings(wcsDatabase* database) {
  if (!database) return;
  LoadSettingsRow(*database);
  LoadLanguageDictionary(database);
}

void LoadLanguageDictionary(wcsDatabase* database) {
  if (!database) return;
  if (!CurrentLanguage().loaded) LoadSettingsRow(*database);
  auto& dictionary = wcsLanguageDictionary();
  // Cleared before the query, so a table that cannot be opened leaves the map empty.
  dictionary.clear();
  ReadOnlyCursor cursor(*database, "SELECT * FROM language_dictionary");
  // For a repeated label, emplace keeps the first translation read.
  if (!cursor.Open()) return;
  while (cursor.Next()) dictionary.emplace(cursor.Get("label"), cursor.Get("translation"));
}
