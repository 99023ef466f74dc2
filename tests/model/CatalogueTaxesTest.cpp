/*
 * Tests the dated tax-rate history that TaxRate keeps. Each test opens a fresh database in a
 * temporary folder, declares the TaxRate table, and drives Save and CurrentTaxRate under a fixed
 * clock. SaveRates loads the current row, replaces its three rates and saves it. History flattens
 * every stored row into one string, so a whole history is checked in a single expectation.
 * Statement hooks on the database count or fail the writes that Save issues.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/ReadOnlyCursor.h"
#include "db/wcsDatabase.h"
#include "model/CatalogueTables.h"
#include "support/TestSupport.h"

namespace {

class CatalogueTaxesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Open returns 1 on success; ASSERT in SetUp stops the test before any body runs on an
    // unopened database.
    ASSERT_EQ(db.Open(folder.File("t.db"), "", "", 0, "", "", 0), 1);
    record::Declare<TaxRate>(db);
  }
  // Removes any hook a test installed, so no lambda capturing that test's locals stays on the
  // database.
  void TearDown() override { db.SetStatementHook({}); }

  // Every row, oldest first: "effective-end:rate1/rate2/rate3".
  std::string History() {
    std::string rows;
    ReadOnlyCursor cursor(db,
                          "SELECT TaxEffectiveDate || '-' || COALESCE(TaxEndDate,'') || ':' || "
                          "Tax1Rate || '/' || Tax2Rate || '/' || Tax3Rate FROM TaxRate "
                          "ORDER BY NativeID");
    // A failed query yields "<error>", which fails the comparison instead of looking like an empty
    // table.
    if (!cursor.Open()) return "<error>";
    while (cursor.Next()) rows += (rows.empty() ? "" : " ") + cursor.Get(size_t{0});
    return rows;
  }
  TaxRate SaveRates(const std::string& r1, const std::string& r2, const std::string& r3) {
    TaxRate current;
    // The result is ignored: with no row, current stays default-constructed and Save creates the
    // first period.
    TaxRate::CurrentTaxRate(db, current);
    current.Tax1Rate = r1;
    current.Tax2Rate = r2;
    current.Tax3Rate = r3;
    std::string message;
    // EXPECT rather than ASSERT, because ASSERT cannot return from a function with a value; Save's
    // message is printed on failure.
    EXPECT_EQ(TaxRate::Save(db, current, message), 1) << message;
    return current;
  }

  TempFolder folder;
  wcsDatabase db;
  // Save dates new periods from this clock: 15 January 2024 gives TaxEffectiveDate "20240115".
  FixedClock clock{wcsDateTime{2024, 1, 15, 9, 30, 0, 0}};
};

TEST_F(CatalogueTaxesTest, AChangeStartsARowTodayAndEndsThePreviousOneTheDayBefore) {
  TaxRate none;
  EXPECT_EQ(TaxRate::CurrentTaxRate(db, none), 0);
  EXPECT_EQ(none.wcsuid, "");

  TaxRate first = SaveRates("7", "1.5", "0");
  EXPECT_EQ(first.TaxEffectiveDate, "20240115");
  // The saved record holds the rate with two decimals, while the stored column reads back as 7 in
  // History.
  EXPECT_EQ(first.Tax1Rate, "7.00");
  EXPECT_EQ(History(), "20240115-:7/1.5/0");

  // 1 March of a leap year: the previous period ends on 29 February.
  clock.Set(wcsDateTime{2024, 3, 1, 8, 0, 0, 0});
  TaxRate second = SaveRates("7.01", "1.5", "0");
  EXPECT_NE(second.wcsuid, first.wcsuid);
  EXPECT_EQ(History(), "20240115-20240229:7/1.5/0 20240301-:7.01/1.5/0");

  // The first of a month, and a change in the third rate only.
  clock.Set(wcsDateTime{2024, 5, 1, 8, 0, 0, 0});
  SaveRates("7.01", "1.5", "0.25");
  // 1 January: the period ends on 31 December of the year before.
  clock.Set(wcsDateTime{2025, 1, 1, 8, 0, 0, 0});
  SaveRates("7.01", "1.5", "0.25 ");
  // Both saves run on the same day and leave a single 20250101 row holding 1.49.
  SaveRates("7.01", "1.49", "0.25");
  // 1 March of a common year.
  clock.Set(wcsDateTime{2026, 3, 1, 8, 0, 0, 0});
  SaveRates("8", "1.49", "0.25");
  EXPECT_EQ(History(),
            "20240115-20240229:7/1.5/0 20240301-20240430:7.01/1.5/0 "
            "20240501-20241231:7.01/1.5/0.25 20250101-20260228:7.01/1.49/0.25 "
            "20260301-:8/1.49/0.25");

  TaxRate current;
  ASSERT_EQ(TaxRate::CurrentTaxRate(db, current), 1);
  EXPECT_EQ(current.TaxEffectiveDate, "20260301");
  EXPECT_EQ(current.TaxEndDate, "");
  EXPECT_EQ(current.Tax1Rate, "8");
}

TEST_F(CatalogueTaxesTest, UnchangedRatesAndEndedPeriodsWriteNothing) {
  TaxRate first = SaveRates("7", "1.5", "0");
  clock.Set(wcsDateTime{2024, 2, 10, 8, 0, 0, 0});
  int statements = 0;
  db.SetStatementHook([&](std::string_view statement, std::string&) {
    // Counts every statement not starting with SELECT, so reads are allowed and any write shows
    // up.
    statements += statement.substr(0, 6) != "SELECT";
    return true;
  });
  // Within 0.01 of the stored rates.
  TaxRate same;
  ASSERT_EQ(TaxRate::CurrentTaxRate(db, same), 1);
  // 7.009 and 1.491 differ from the stored 7 and 1.5 by 0.009 each, so Save returns 1 without
  // writing and keeps the row's wcsuid.
  same.Tax1Rate = "7.009";
  same.Tax2Rate = "1.491";
  std::string message;
  EXPECT_EQ(TaxRate::Save(db, same, message), 1);
  EXPECT_EQ(statements, 0);
  EXPECT_EQ(same.wcsuid, first.wcsuid);

  db.SetStatementHook({});
  SaveRates("6", "1.5", "0");
  db.SetStatementHook([&](std::string_view statement, std::string&) {
    statements += statement.substr(0, 6) != "SELECT";
    return true;
  });
  // The row of the first period has ended: it is history and stays.
  TaxRate old;
  // After the change on 10 February this row ends on 20240209.
  ASSERT_EQ(record::LoadByWcsuid(db, old, first.wcsuid), 1);
  old.Tax1Rate = "9";
  EXPECT_EQ(TaxRate::Save(db, old, message), 1);
  EXPECT_EQ(statements, 0);
  db.SetStatementHook({});
  EXPECT_EQ(History(), "20240115-20240209:7/1.5/0 20240210-:6/1.5/0");

  // A row that is gone takes nothing and says so.
  TaxRate gone = old;
  gone.wcsuid = "no-such-key";
  message.clear();
  // A missing key gives 0 with an empty message and leaves the history unchanged.
  EXPECT_EQ(TaxRate::Save(db, gone, message), 0);
  EXPECT_EQ(message, "");
  EXPECT_EQ(History(), "20240115-20240209:7/1.5/0 20240210-:6/1.5/0");
}

TEST_F(CatalogueTaxesTest, ANewPeriodAndTheEndOfTheOldOneAreWrittenTogether) {
  TaxRate first = SaveRates("7", "0", "0");
  clock.Set(wcsDateTime{2024, 6, 1, 8, 0, 0, 0});
  db.SetStatementHook([](std::string_view statement, std::string& error) {
    // Only the UPDATE that ends the old period fails; other statements, the new row's insert among
    // them, still run.
    if (statement.substr(0, 14) != "UPDATE TaxRate") return true;
    error = "database is locked";
    return false;
  });
  TaxRate changed = first;
  changed.Tax1Rate = "8";
  std::string message;
  EXPECT_EQ(TaxRate::Save(db, changed, message), 0);
  EXPECT_EQ(message, "database is locked");
  EXPECT_EQ(changed.wcsuid, first.wcsuid);
  db.SetStatementHook({});
  // The new period is absent too, so the insert and the closing update are kept together or not at
  // all.
  EXPECT_EQ(History(), "20240115-:7/0/0");
}

TEST_F(CatalogueTaxesTest, TheCurrentRateIsTheLatestOpenPeriod) {
  // Rows written directly, out of order, with a closed one that began last.
  struct Row {
    const char* effective;
    const char* end;
    const char* rate;
  };
  // InsertRecord bypasses Save, so no period gets ended; 20240601 is the latest open start, and
  // 20250101 began later but is closed.
  const Row rows[] = {{"20230101", "", "5"},
                      {"20240601", "", "6.5"},
                      {"20240101", "", "6"},
                      {"20250101", "20250102", "9"}};
  for (const Row& r : rows) {
    std::string key, id;
    ASSERT_EQ(db.InsertRecord(
                  "TaxRate",
                  {{"TaxEffectiveDate", r.effective}, {"TaxEndDate", r.end}, {"Tax1Rate", r.rate}},
                  key, id),
              1);
  }
  TaxRate current;
  ASSERT_EQ(TaxRate::CurrentTaxRate(db, current), 1);
  EXPECT_EQ(current.TaxEffectiveDate, "20240601");
  EXPECT_EQ(current.Tax1Rate, "6.5");
}

}  // namespace
