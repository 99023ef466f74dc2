/*
 * Tests the record helpers: decimal text formatting, yes/no switches stored as "Y"/"N", how save
 * failures are reported, refusal to save into a table that lacks a column, and the login-column
 * upgrade. Each database test opens a new database in its own temporary folder. It declares or
 * builds its tables, then writes through record::Save or a type's Save. It reads back through
 * LoadRecord, a ReadOnlyCursor or the type's own loaders. The tests share no state.
 */
#include <gtest/gtest.h>

#include "db/ReadOnlyCursor.h"
#include "db/wcsDatabase.h"
#include "model/PeopleTables.h"
#include "model/Record.h"
#include "model/SettingsTables.h"
#include "model/UpgradeSchema.h"
#include "support/TestSupport.h"

namespace {

// The cases pin rounding to the given places. A negative that rounds to zero loses its sign
// (-0.001 gives "0.00"), -7.006 rounds to "-7.01", and 1e20 is written out without an exponent.
TEST(Record, DecimalsAreWrittenInFull) {
  struct Case {
    double value;
    int decimals;
    const char* text;
  } cases[] = {{12.5, 2, "12.50"},
               {-0.001, 2, "0.00"},
               {2.3456789, 6, "2.345679"},
               {1e20, 2, "100000000000000000000.00"},
               {-7.006, 2, "-7.01"}};
  for (const Case& c : cases) EXPECT_EQ(record::FormatDecimal(c.value, c.decimals), c.text);
  // Called with the value alone, the text still ends in two places: 71 digits, the point and 2
  // give 74 characters.
  EXPECT_EQ(record::FormatDecimal(1e70).size(), 74u);  // 71 digits, the point and 2 decimals
}

// Yes/no switches held as 1/0 are stored and set as "Y"/"N" on every path.
TEST(Record, YesNoSwitchesTravelAsYAndN) {
  TempFolder folder;
  wcsDatabase db;
  ASSERT_EQ(db.Open(folder.File("t.db"), "", "", 0, "", "", 0), 1);
  record::Declare<BusinessSettings>(db);
  const TableDescriptor<BusinessSettings>& d = BusinessSettings::Descriptor();
  BusinessSettings settings;
  // AssignText takes a binding, not a column name, so the binding's index is found by matching the
  // column name.
  for (size_t i = 0; i < d.columns.size(); ++i) {
    if (d.columns[i].name == "IsWaitingListEnabled")
      record::AssignText(settings, d.bindings[i], "Y");
  }
  EXPECT_EQ(settings.IsWaitingListEnabled, 1);
  // The switch left unset stays 0 and must still be stored as "N" below.
  EXPECT_EQ(settings.IsReservationSystemEnabled, 0);
  std::string message;
  ASSERT_EQ(record::Save(db, settings, message), 1) << message;
  std::vector<wcsColumnValue> stored{{"IsWaitingListEnabled", ""},
                                     {"IsReservationSystemEnabled", ""}};
  // LoadRecord returns the stored text of the named columns, so this checks the stored form rather
  // than the 1/0 fields.
  ASSERT_EQ(db.LoadRecord("BusinessSettings", settings.wcsuid, stored), 1);
  EXPECT_EQ(stored[0].value, "Y");
  EXPECT_EQ(stored[1].value, "N");
  BusinessSettings loaded;
  ASSERT_EQ(BusinessSettings::LoadFirst(db, loaded), 1);
  EXPECT_EQ(loaded.IsWaitingListEnabled, 1);
}

// An update whose row cannot be read says why; only a row that is gone
// leaves the message empty.
TEST(Record, AFailedUpdateReportsTheDatabaseError) {
  TempFolder folder;
  wcsDatabase db;
  ASSERT_EQ(db.Open(folder.File("t.db"), "", "", 0, "", "", 0), 1);
  record::Declare<DatabaseVersion>(db);
  DatabaseVersion version;
  version.VersionNo = "2.46";
  std::string message;
  ASSERT_EQ(record::Save(db, version, message), 1);
  // The hook fails every statement with this error, so the second save of the same row fails at
  // the database and passes the text on.
  db.SetStatementHook([](std::string_view, std::string& error) {
    error = "database is locked";
    return false;
  });
  EXPECT_EQ(record::Save(db, version, message), 0);
  EXPECT_EQ(message, "database is locked");
  db.SetStatementHook({});
  // With every row marked inactive, the next save fails with an empty message, the case the
  // comment above sets apart.
  ASSERT_EQ(db.ExecuteSQL("UPDATE DatabaseVersion SET isactive='N'"), 1);
  message.clear();
  EXPECT_EQ(record::Save(db, version, message), 0);
  EXPECT_EQ(message, "");
}

// A table that lacks a column (an older database) refuses the save instead
// of storing the rest and dropping that value.
TEST(Record, ASaveIntoATableWithoutOneOfItsColumnsIsRefused) {
  TempFolder folder;
  wcsDatabase db;
  ASSERT_EQ(db.Open(folder.File("t.db"), "", "", 0, "", "", 0), 1);
  // The table is built by hand with only Name, so ActionName is absent when FloorLayoutItem is
  // saved.
  db.CreateTable("FloorLayoutItem");
  db.AddColumn("FloorLayoutItem", "Name", "varchar", 80, 30, 0, 0, 0, 0, 0, "");
  FloorLayoutItem item;
  item.Name = "Bar";
  item.ActionName = "Bar";
  std::string message;
  EXPECT_EQ(record::Save(db, item, message), 0);
  EXPECT_EQ(message,
            "Column ActionName is missing from table FloorLayoutItem - rebuild the database");
  std::vector<std::string> none;
  // A count of 0 shows the refused save inserted no partial row.
  ReadOnlyCursor cursor(db, "SELECT count(*) FROM FloorLayoutItem");
  ASSERT_TRUE(cursor.Open() && cursor.Next());
  EXPECT_EQ(cursor.Get(size_t{0}), "0");
}

TEST(Record, TheLoginTablesGainThePasswordHashOnEveryStart) {
  TempFolder folder;
  wcsDatabase db;
  ASSERT_EQ(db.Open(folder.File("t.db"), "", "", 0, "", "", 0), 1);
  // An employee table as an older program made it: no PasswordHash.
  db.CreateTable("Employee");
  // Every declared Employee column except PasswordHash is added, with decimal columns as "decimal"
  // and all others as "varchar".
  for (const ColumnSchema& c : Employee::Descriptor().columns) {
    if (c.name == "PasswordHash") continue;
    db.AddColumn("Employee", c.name, c.type == ColumnType::kDecimal ? "decimal" : "varchar", 80,
                 c.length, 0, 0, 0, 0, 0, "");
  }
  UpgradeLoginColumns(db);
  auto columns = db.TableColumns("Employee");
  // The upgrade appends the missing column at the end of the existing table.
  EXPECT_EQ(columns.back(), "PasswordHash");
  EXPECT_TRUE(db.TableColumns("AdminLogin").empty());  // absent tables are left to the schema pass
  Employee e;
  e.FirstName = "Ann";
  e.LastName = "Lee";
  e.LocationNumber = "1";
  e.UserName = "ann";
  e.SetPassword("pw");
  std::string message;
  // Because a missing column refuses the save, success here shows the upgraded table holds every
  // column Employee declares.
  ASSERT_EQ(Employee::Save(db, e, message), 1) << message;
  Employee loaded;
  ASSERT_EQ(Employee::LoadByUserName(db, loaded, "ann"), 1);
  EXPECT_TRUE(loaded.CheckPassword("PW"));
}

}  // namespace
