/*
 * Checks the settings tables declared through the record layer: which columns and indexes each
 * table gets, the defaults of the single-row business settings, the name rule of the generic type
 * table, the single company profile, and how the store location list is built from the profile and
 * the location rows. Each test opens a new database file in its own temporary folder and declares
 * the two settings tables. On teardown any statement hook is cleared, so a hook that injects a
 * failure cannot stay installed after a test ends early.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "db/ReadOnlyCursor.h"
#include "db/wcsDatabase.h"
#include "model/Record.h"
#include "model/SettingsTables.h"
#include "support/SchemaSupport.h"
#include "support/TestSupport.h"

namespace {

class SettingsTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(db.Open(folder.File("shop.db"), "", "", 0, "", "", 0), 1);
    record::Declare<BusinessSettings>(db);
    record::Declare<GenericType>(db);
  }
  // Clearing here means a test that stops early still leaves no failing hook behind.
  void TearDown() override { db.SetStatementHook({}); }

  FixedClock clock{{2024, 3, 15, 9, 30, 0, 0}};
  TempFolder folder;
  // Declared after folder, so the database object is destroyed before the temporary folder that
  // holds its file.
  wcsDatabase db;
};

TEST_F(SettingsTablesTest, TablesHaveTheirColumnsAndIndexes) {
  // Columns are name:length pairs; indexes lists the extra indexed columns separated by spaces. An
  // empty string means only the two indexes every table here is expected to have, and nullptr
  // skips the index check.
  struct Case {
    const char* table;
    const char* columns;
    const char* indexes;
  };
  const Case cases[] = {
      {"BusinessSettings",
       "SundayStartHour:3 SundayStartMinute:3 SundayEndHour:3 SundayEndMinute:3 "
       "MondayStartHour:3 MondayStartMinute:3 MondayEndHour:3 MondayEndMinute:3 "
       "TuesdayStartHour:3 TuesdayStartMinute:3 TuesdayEndHour:3 TuesdayEndMinute:3 "
       "WednesdayStartHour:3 WednesdayStartMinute:3 WednesdayEndHour:3 WednesdayEndMinute:3 "
       "ThursdayStartHour:3 ThursdayStartMinute:3 ThursdayEndHour:3 ThursdayEndMinute:3 "
       "FridayStartHour:3 FridayStartMinute:3 FridayEndHour:3 FridayEndMinute:3 "
       "SaturdayStartHour:3 SaturdayStartMinute:3 SaturdayEndHour:3 SaturdayEndMinute:3 "
       "InvoiceNote:1024 DateFormatPartOne:10 DateFormatPartTwo:10 DateFormatPartThree:10 "
       "TelephoneMask:30 CurrencyName:40 CurrencySymbol:10 PrinterMarginLeft:5 "
       "PrinterMarginTop:5 PrinterMarginRight:5 PrinterMarginBottom:5 WeightUnit:30 "
       "SizeUnit:30 VolumeUnit:30 IsReservationSystemEnabled:1 IsWaitingListEnabled:1",
       ""},
      {"GenericType", "TypeName:40 TypeText:255", "TypeName"},
      // Made by the database object itself when it opens the file.
      {"BusinessProfile",
       "locationnumber:20 companyname:200 companyaddress:200 companyaddress2:200 "
       "companycity:60 companystate:30 companyzipcode:30 companytelephone:30 companyfax:30 "
       "companyemail:200 companywebsite:200",
       nullptr},
      {"BusinessLocation", "code:200 address:200 address2:200 telephone:30 fax:30 email:200",
       nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.table);
    EXPECT_EQ(DeclaredColumns(db, c.table), ExpectedColumns(c.columns));
    if (!c.indexes) continue;
    // Index names are table_column. For GenericType the sorted list is GenericType_TypeName,
    // GenericType_lastupdatedate, GenericType_wcsuid ('T' sorts before 'l'), the same byte order
    // the ORDER BY name query gives.
    std::vector<std::string> expected{std::string(c.table) + "_lastupdatedate",
                                      std::string(c.table) + "_wcsuid"};
    std::istringstream in(c.indexes);
    for (std::string column; in >> column;) expected.push_back(std::string(c.table) + "_" + column);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(Rows(db, "SELECT name FROM sqlite_master WHERE type='index' AND tbl_name='" +
                           std::string(c.table) + "' ORDER BY name"),
              expected);
  }
  // The company tables' descriptors list what the database object made.
  auto described = [](const TableSchema& schema) {
    std::vector<std::string> columns;
    for (const ColumnSchema& c : schema.columns) {
      columns.push_back(c.name + " varchar(" + std::to_string(c.length) + ")");
    }
    return columns;
  };
  EXPECT_EQ(described(BusinessProfile::Descriptor()), DeclaredColumns(db, "BusinessProfile"));
  EXPECT_EQ(described(BusinessLocation::Descriptor()), DeclaredColumns(db, "BusinessLocation"));
}

TEST_F(SettingsTablesTest, BusinessSettingsIsOneRowWithClearedDefaults) {
  // Set first, so the check below shows that a missing row resets the object to defaults rather
  // than leaving it as it was.
  BusinessSettings settings;
  settings.CurrencyName = "changed";
  EXPECT_EQ(BusinessSettings::LoadFirst(db, settings), 0);  // no row yet: the defaults
  EXPECT_EQ(settings.SundayStartHour, "10");
  EXPECT_EQ(settings.SundayStartMinute, "0");
  EXPECT_EQ(settings.SaturdayEndHour, "18");
  EXPECT_EQ(settings.SaturdayEndMinute, "0");
  // Every day shares these hours, and the minutes read "0", not "00".
  EXPECT_EQ(settings.WednesdayStartHour + ":" + settings.WednesdayStartMinute + "-" +
                settings.WednesdayEndHour + ":" + settings.WednesdayEndMinute,
            "10:0-18:0");
  EXPECT_EQ(settings.InvoiceNote, "");
  // One part each, joined as MONTHDAYYEAR.
  EXPECT_EQ(settings.DateFormatPartOne + settings.DateFormatPartTwo + settings.DateFormatPartThree,
            "MONTHDAYYEAR");
  EXPECT_EQ(settings.TelephoneMask, "(###) ###-####");
  EXPECT_EQ(settings.CurrencyName, "Dollar");
  EXPECT_EQ(settings.CurrencySymbol, "$");
  // The margins are strings, so + joins the four "5" values into "5555" rather than adding them.
  EXPECT_EQ(settings.PrinterMarginLeft + settings.PrinterMarginTop + settings.PrinterMarginRight +
                settings.PrinterMarginBottom,
            "5555");
  EXPECT_EQ(settings.WeightUnit, "LB");
  EXPECT_EQ(settings.SizeUnit, "Inch");
  EXPECT_EQ(settings.VolumeUnit, "Gallon");
  EXPECT_EQ(settings.IsReservationSystemEnabled, 0);
  EXPECT_EQ(settings.IsWaitingListEnabled, 0);

  // The switches are held as integers and stored as "Y"/"N".
  settings.IsReservationSystemEnabled = 1;
  settings.InvoiceNote = "Thank you, it's been a pleasure";
  std::string message;
  // With no row yet this inserts; the single result shows 1 stored as Y and 0 as N.
  ASSERT_EQ(record::Save(db, settings, message), 1) << message;
  EXPECT_EQ(
      Rows(db, "SELECT IsReservationSystemEnabled, IsWaitingListEnabled FROM BusinessSettings"),
      std::vector<std::string>{"Y|N"});

  // Editing the loaded row keeps one row.
  BusinessSettings loaded;
  // LoadFirst now returns 1 and maps Y and N back to 1 and 0; saving the loaded object updates
  // that same row, as the single N|Y result shows.
  ASSERT_EQ(BusinessSettings::LoadFirst(db, loaded), 1);
  EXPECT_EQ(loaded.IsReservationSystemEnabled, 1);
  EXPECT_EQ(loaded.IsWaitingListEnabled, 0);
  EXPECT_EQ(loaded.InvoiceNote, "Thank you, it's been a pleasure");
  loaded.IsReservationSystemEnabled = 0;
  loaded.IsWaitingListEnabled = 1;
  ASSERT_EQ(record::Save(db, loaded, message), 1) << message;
  EXPECT_EQ(
      Rows(db, "SELECT IsReservationSystemEnabled, IsWaitingListEnabled FROM BusinessSettings"),
      std::vector<std::string>{"N|Y"});
}

TEST_F(SettingsTablesTest, GenericTypeNeedsATypeNameAndIsDeletedForGood) {
  GenericType entry;
  entry.TypeText = "Gold";
  std::string message;
  // Without a TypeName the save is refused and no row is written.
  EXPECT_EQ(record::Save(db, entry, message), 0);
  EXPECT_EQ(message, "TypeName cannot be null");
  EXPECT_TRUE(Rows(db, "SELECT wcsuid FROM GenericType").empty());

  entry.TypeName = "Metal";
  ASSERT_EQ(record::Save(db, entry, message), 1) << message;
  // The row itself is removed: no wcsuid remains in the table.
  EXPECT_EQ(record::Delete<GenericType>(db, entry.wcsuid), 1);
  EXPECT_TRUE(Rows(db, "SELECT wcsuid FROM GenericType").empty());
}

TEST_F(SettingsTablesTest, TheCompanyHasOneProfile) {
  BusinessProfile profile;
  profile.locationnumber = "1";
  profile.companyname = "Acme Jewels";
  std::string message;
  // companyaddress is still empty, so the save is refused.
  EXPECT_EQ(record::Save(db, profile, message), 0);
  EXPECT_EQ(message, "locationnumber, companyname, and address cannot be blank");

  profile.companyaddress = "1 Main St";
  ASSERT_EQ(record::Save(db, profile, message), 1) << message;
  profile.companycity = "Springfield";
  // The save above set wcsuid, so this one updates the same row instead of adding one.
  EXPECT_EQ(record::Save(db, profile, message), 1) << message;

  // A copy without a wcsuid counts as a second profile and is refused, which keeps the company to
  // one profile.
  BusinessProfile second = profile;
  second.wcsuid.clear();
  message.clear();
  EXPECT_EQ(record::Save(db, second, message), 0);
  EXPECT_EQ(message, "Location record is not associated with this company");

  // The hook fails any statement that reads FROM BusinessProfile with a disk error and lets every
  // other statement run; the save must then fail with its own message.
  db.SetStatementHook([](std::string_view statement, std::string& error) {
    if (statement.find("FROM BusinessProfile") == std::string_view::npos) return true;
    error = "disk I/O error";
    return false;
  });
  EXPECT_EQ(record::Save(db, profile, message), 0);
  EXPECT_EQ(message, "Error retrieving the company profile record");
  db.SetStatementHook({});

  // One row holding the updated city shows that neither the refused duplicate nor the failed save
  // changed anything.
  EXPECT_EQ(Rows(db, "SELECT companyname, companycity FROM BusinessProfile"),
            std::vector<std::string>{"Acme Jewels|Springfield"});
}

TEST_F(SettingsTablesTest, LocationListStartsWithTheMainLocationAndSkipsMalformedCodes) {
  // Without a profile the main location is listed all the same.
  std::vector<StoreLocation> list = ListStoreLocations(db);
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list[0].code, "1");
  EXPECT_EQ(list[0].name, "Main Location");
  EXPECT_EQ(list[0].address, "");

  BusinessProfile profile;
  profile.locationnumber = "1";
  profile.companyname = "Acme Jewels";
  profile.companyaddress = "1 Main St";
  profile.companyaddress2 = "Suite 2";
  profile.companytelephone = "555-0100";
  profile.companyfax = "555-0101";
  profile.companyemail = "shop@example.com";
  std::string message;
  ASSERT_EQ(record::Save(db, profile, message), 1) << message;

  auto add = [&](const std::string& code, const std::string& address) {
    BusinessLocation location;
    location.code = code;
    location.address = address;
    // The telephone is built from the address, so list[1].telephone ties that list entry to its
    // row.
    location.telephone = "tel " + address;
    ASSERT_EQ(record::Save(db, location, message), 1) << message;
  };
  // MakeCode builds the stored code from a number and a name; this row is listed as 7/Harbor.
  add(BusinessLocation::MakeCode("7", "Harbor"), "7 Harbor Rd");
  // The next four codes have no separator, two separators, an empty number or an empty name, and
  // each is left out of the list.
  add("Downtown", "no separator");
  add("3_SEP_North_SEP_East", "two separators");
  add("_SEP_Nameless", "no code");
  add("4_SEP_", "no name");
  add("2_SEP_O'Hare", "2 Airport Way");
  // A location written while working elsewhere still belongs to the company.
  db.SetLocationCode("2");
  add("9_SEP_Mall", "9 Mall Blvd");
  db.SetLocationCode("1");
  add("8_SEP_Closed", "8 Old Rd");
  // Set inactive directly in SQL, so the closed location drops out of the list.
  db.ExecuteSQL("UPDATE BusinessLocation SET isactive='N' WHERE code='8_SEP_Closed'");

  list = ListStoreLocations(db);
  std::vector<std::string> seen;
  for (const StoreLocation& l : list) seen.push_back(l.code + "/" + l.name + "/" + l.address);
  // The main location comes first, built from the profile; the valid active rows follow in the
  // order they were added: 7, 2, 9.
  EXPECT_EQ(seen, (std::vector<std::string>{"1/Main Location/1 Main St", "7/Harbor/7 Harbor Rd",
                                            "2/O'Hare/2 Airport Way", "9/Mall/9 Mall Blvd"}));
  // The main location's other fields come from the profile's address2, telephone, fax and email.
  EXPECT_EQ(list[0].address2, "Suite 2");
  EXPECT_EQ(list[0].telephone, "555-0100");
  EXPECT_EQ(list[0].fax, "555-0101");
  EXPECT_EQ(list[0].email, "shop@example.com");
  EXPECT_EQ(list[1].telephone, "tel 7 Harbor Rd");
}

}  // namespace
