/*
 * Checks that LoadLanguageSettings fills the shared CurrentLanguage() record and the
 * wcsLanguageDictionary() map from an open database. The first call runs on a fresh database that
 * has neither table and must yield defaults. The second runs after a language_settings row and two
 * dictionary rows are inserted, and must yield their values. A last call with no database must
 * leave the earlier values in place.
 */
#include <gtest/gtest.h>

#include "app/LanguageSettings.h"
#include "db/wcsDatabase.h"
#include "support/HeadlessTest.h"

namespace {

TEST(LanguageSettings, DefaultsWithoutTheTablesAndValuesWithThem) {
  TempFolder folder;
  wcsDatabase db;
  ASSERT_EQ(db.Open(folder.File("shop.db"), "", "", 0, "", "", 0), 1);
  // The record is reset, then a stale dateFormat is planted so the first load must overwrite it
  // even though no language_settings table exists.
  CurrentLanguage() = LanguageSettings{};
  CurrentLanguage().dateFormat = "left over";
  LoadLanguageSettings(&db);
  EXPECT_TRUE(CurrentLanguage().loaded);
  EXPECT_EQ(CurrentLanguage().isRightToLeft, "N");
  EXPECT_EQ(CurrentLanguage().dateFormat, "MM/DD/YYYY");
  EXPECT_TRUE(wcsLanguageDictionary().empty());

  ASSERT_EQ(db.ExecuteSQL("CREATE TABLE language_settings(language_name varchar(40), "
                          "is_right_to_left varchar(1), date_format varchar(20))"),
            1);
  ASSERT_EQ(db.ExecuteSQL("INSERT INTO language_settings VALUES('Hebrew','Y','DD/MM/YYYY')"), 1);
  ASSERT_EQ(db.ExecuteSQL("CREATE TABLE language_dictionary(label varchar(80), translation "
                          "varchar(80))"),
            1);
  ASSERT_EQ(db.ExecuteSQL("INSERT INTO language_dictionary VALUES('Logout','Exit'),"
                          "('Settings','Setup')"),
            1);
  LoadLanguageSettings(&db);
  EXPECT_EQ(CurrentLanguage().languageName, "Hebrew");
  // languageNameCopy must carry the same value as languageName after a load.
  EXPECT_EQ(CurrentLanguage().languageNameCopy, "Hebrew");
  EXPECT_EQ(CurrentLanguage().isRightToLeft, "Y");
  EXPECT_EQ(CurrentLanguage().dateFormat, "DD/MM/YYYY");
  // The two inserted label/translation rows become two map entries keyed by label, for example
  // "Settings" to "Setup".
  EXPECT_EQ(wcsLanguageDictionary().size(), 2u);
  EXPECT_EQ(wcsLanguageDictionary()["Settings"], "Setup");

  // Without a database nothing happens.
  LoadLanguageSettings(nullptr);
  EXPECT_EQ(CurrentLanguage().languageName, "Hebrew");
}

}  // namespace
