/*
 * Exercises the recordset calls of wcsDatabase against a fresh SQLite file: how filters become
 * WHERE text, which rows they select, paging, sorting, typed reads, write-back, read-only and
 * delete rules, and the refusals for handles used wrongly. Each test starts from an Item table
 * with four columns added to the eight system columns. A statement hook copies every statement the
 * database runs into a vector. Tests take a mark at the vector's size before an action, and
 * Since(mark) then gives exactly the text that action issued. A FixedClock holds the time still,
 * so the update stamps in the expected statements can be written out in full.
 */
#include <gtest/gtest.h>

#include "db/wcsDatabase.h"
#include "support/TestSupport.h"

namespace {

// Each test gets its own folder, clock and database. The hook is installed only after the table is
// built, so the setup statements never appear in statements.
class RecordsetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(db.Open(folder.File("shop.db"), "", "", 0, "", "", 0), 1);
    db.CreateTable("Item");
    db.AddColumn("Item", "Name", "varchar", 80, 30, 0, 0, 0, 0, 0, "");
    db.AddColumn("Item", "Status", "varchar", 80, 10, 0, 0, 0, 0, 0, "");
    db.AddColumn("Item", "Price", "decimal", 80, 0, 0, 0, 0, 0, 0, "");
    db.AddColumn("Item", "CustomerID", "varchar", 80, 40, 0, 0, 0, 0, 0, "");
    // The column list is read once per table and then kept.
    ASSERT_EQ(db.TableColumns("Item").size(), 12u);
    // Returning true lets each statement go ahead and leaves the error text untouched;
    // AFailingPageReadLeavesTheRecordsetAsItWas swaps in a hook that returns false.
    db.SetStatementHook([this](std::string_view statement, std::string&) {
      statements.emplace_back(statement);
      return true;
    });
  }
  // The hook captures this fixture, and statements is destroyed before db; clearing the hook first
  // keeps anything db runs from then on out of a vector that is going away.
  void TearDown() override { db.SetStatementHook({}); }

  // Status defaults to "A" and Price to "1" so most tests name only the row. The return value is
  // the record's wcsuid key; id receives NativeID ("1" for the first row).
  std::string Insert(const std::string& name, const std::string& status = "A",
                     const std::string& price = "1") {
    std::string key, id;
    EXPECT_EQ(
        db.InsertRecord("Item", {{"Name", name}, {"Status", status}, {"Price", price}}, key, id),
        1);
    return key;
  }
  // Opens a recordset with filters; returns its handle.
  int Open(const std::vector<RecordsetFilter>& filters, const std::string& sort = "",
           int ascending = 1) {
    int h = 0;
    EXPECT_EQ(db.RecordsetCreate(h), 1);
    for (const auto& f : filters) {
      EXPECT_EQ(db.RecordsetAddFilterColumn(h, f.column, f.op, f.value, f.isExpression), 1);
    }
    EXPECT_EQ(db.RecordsetOpen(h, "Item", sort, ascending), 1) << Error();
    return h;
  }
  // Walks from the first row until RecordsetMoveNext returns 0. A recordset with no rows, or one
  // that is not open, gives an empty vector because RecordsetMoveFirst fails.
  std::vector<std::string> Names(int h) {
    std::vector<std::string> names;
    if (!db.RecordsetMoveFirst(h)) return names;
    do {
      std::string name;
      db.RecordsetGetValue(h, "Name", name);
      names.push_back(name);
    } while (db.RecordsetMoveNext(h));
    return names;
  }
  // Starts at -1, so a count call that fails without writing shows up as -1.
  long long Count(int h) {
    long long n = -1;
    db.RecordsetGetCount(h, n);
    return n;
  }
  std::string Error() {
    std::string e;
    db.GetLastError(e);
    return e;
  }
  // Statements run since mark, where mark is statements.size() taken just before an action.
  std::vector<std::string> Since(size_t mark) {
    return {statements.begin() + static_cast<long>(mark), statements.end()};
  }

  TempFolder folder;
  // Advance counts milliseconds: after Advance(5000) the write-back below stamps lastupdatetime
  // '100005000'.
  FixedClock clock{{2026, 12, 12, 10, 0, 0, 0}};
  wcsDatabase db;
  std::vector<std::string> statements;
};

// Every count query starts with the location test and ends with the active test. Values in other
// columns are uppercased and compared through UPPER, so matching ignores case. NativeID, wcsuid
// and CustomerID are compared as written. "<>" adds an IS NULL alternative so rows with a null
// column still match, "%" works like startsWith, single quotes are doubled, and an expression
// filter (flag 1) puts its value in as SQL.
TEST_F(RecordsetTest, FiltersBecomeTheWhereText) {
  struct Case {
    RecordsetFilter filter;
    std::string where;
  } cases[] = {
      {{"Name", "=", "ring"}, "UPPER(Name)='RING'"},
      {{"Name", "contains", "abc"}, "UPPER(Name) LIKE '%ABC%'"},
      {{"Name", "startsWith", "ab"}, "UPPER(Name) LIKE 'AB%'"},
      {{"Name", "%", "ab"}, "UPPER(Name) LIKE 'AB%'"},
      {{"Name", "endsWith", "ab"}, "UPPER(Name) LIKE '%AB'"},
      {{"Status", "<>", "x"}, "(UPPER(Status)<>'X' or UPPER(Status) IS NULL  )"},
      {{"Price", ">=", "10"}, "UPPER(Price)>='10'"},
      {{"NativeID", "<", "5"}, "NativeID<'5'"},
      {{"Name", "=", "Status", 1}, "UPPER(Name)=UPPER(Status)"},
      {{"NativeID", ">", "2+1", 1}, "NativeID>2+1"},
      {{"Name", "=", "O'Brien"}, "UPPER(Name)='O''BRIEN'"},
      // Keys are digits: they compare as they are, so their index serves.
      {{"wcsuid", "=", "2026121210000000071"}, "wcsuid='2026121210000000071'"},
      {{"CustomerID", "=", "20261212x"}, "CustomerID='20261212x'"},
      {{"CustomerID", "<>", "7"}, "(CustomerID<>'7' or CustomerID IS NULL  )"},
  };
  for (const Case& c : cases) {
    // The mark is taken per case, so element 0 is this open's count query and not one left by an
    // earlier case.
    size_t mark = statements.size();
    int h = Open({c.filter});
    ASSERT_FALSE(Since(mark).empty());
    EXPECT_EQ(Since(mark)[0],
              "SELECT count(*) as TotalMatchingRecordCount FROM Item WHERE "
              "UPPER(locationid)='1' and " +
                  c.where +
                  " and (UPPER(isActive)<>'N' or "
                  "UPPER(isActive) IS NULL  )")
        << c.filter.op;
    db.RecordsetClose(h);
  }
}

TEST_F(RecordsetTest, FiltersSelectTheRightRows) {
  // Six rows: three names to match on, one with a NULL Status, one inactive ("Gone") and one at
  // location 2 ("Elsewhere").
  Insert("ABC");
  Insert("xabcx");
  Insert("ab");
  Insert("Null status", "");
  db.ExecuteSQL("UPDATE Item SET Status=NULL WHERE Name='Null status'");
  Insert("Gone", "X");
  db.ExecuteSQL("UPDATE Item SET isactive='N' WHERE Name='Gone'");
  Insert("Elsewhere");
  db.ExecuteSQL("UPDATE Item SET locationid='2' WHERE Name='Elsewhere'");

  EXPECT_EQ(Names(Open({{"Name", "contains", "abc"}})), (std::vector<std::string>{"ABC", "xabcx"}));
  // "Null status" comes back only through the IS NULL alternative of "<>"; "Gone" stays out
  // because it is inactive.
  EXPECT_EQ(Names(Open({{"Status", "<>", "X"}})),
            (std::vector<std::string>{"ABC", "xabcx", "ab", "Null status"}));
  // A filter that names isActive itself brings back the inactive row, which the default active
  // test would leave out.
  EXPECT_EQ(Names(Open({{"isActive", "=", "N"}})), (std::vector<std::string>{"Gone"}));
  // Another location's rows never come back through filters...
  EXPECT_EQ(Names(Open({{"locationid", "=", "2"}})).size(), 4u);
  // ...but a condition text of its own selects every row it names.
  int h = 0;
  db.RecordsetCreate(h);
  // A raw condition text replaces both the location test and the active test, so the inactive row
  // and the location-2 row are both counted; its own ORDER BY decides the order.
  db.RecordsetSetWhereGroupByAndOrderByClause(h, "Name IN ('Gone','Elsewhere') ORDER BY Name");
  ASSERT_EQ(db.RecordsetOpen(h, "Item", "", 1), 1);
  EXPECT_EQ(Count(h), 2);
  EXPECT_EQ(Names(h), (std::vector<std::string>{"Elsewhere", "Gone"}));  // its own order
  // Words inside a value are no order of the text's own.
  int v = 0;
  db.RecordsetCreate(v);
  db.RecordsetSetWhereGroupByAndOrderByClause(v, "Name<>'order by'");
  // Descending by Name under SQLite's default binary comparison puts lowercase "xabcx" first. This
  // shows the quoted 'order by' in the condition was not taken as an ORDER BY clause.
  ASSERT_EQ(db.RecordsetOpen(v, "Item", "Name", 0), 1);
  EXPECT_EQ(Names(v).front(), "xabcx");
  // Once the location code is "2", an unfiltered open sees only the row at that location.
  db.SetLocationCode("2");
  EXPECT_EQ(Names(Open({})), (std::vector<std::string>{"Elsewhere"}));
}

TEST_F(RecordsetTest, PagesOfFiftyAlignedToTheEnd) {
  // One transaction around the 120 inserts.
  ASSERT_EQ(db.BeginTransaction(), 1);
  for (int i = 0; i < 120; ++i) {
    // Each row gets an updatedatetime one millisecond later, so under ORDER BY updatedatetime,
    // NativeID row i sits at position i, which readRow checks by name.
    clock.Advance(1);
    Insert("Row " + std::to_string(i));
  }
  ASSERT_EQ(db.CommitTransaction(), 1);
  size_t mark = statements.size();
  int h = Open({});
  EXPECT_EQ(Count(h), 120);
  EXPECT_EQ(Since(mark).size(), 1u);  // opening costs the count only

  // Moves to a row and checks that its Name matches its position.
  auto readRow = [&](long long row) {
    EXPECT_EQ(db.RecordsetMove(h, row), 1);
    std::string name;
    EXPECT_EQ(db.RecordsetGetValue(h, "Name", name), 1);
    EXPECT_EQ(name, "Row " + std::to_string(row));
  };
  const std::string select =
      "SELECT NativeID,wcsuid,lastupdatedate,lastupdatetime,updatedatetime,locationid,isactive,"
      "CreatedDate,Name,Status,Price,CustomerID FROM Item WHERE UPPER(locationid)='1' and "
      "(UPPER(isActive)<>'N' or UPPER(isActive) IS NULL  ) ORDER BY updatedatetime ASC, NativeID "
      "ASC";
  mark = statements.size();
  readRow(0);
  EXPECT_EQ(Since(mark), (std::vector<std::string>{select + " LIMIT 50 OFFSET 0"}));
  mark = statements.size();
  // A page of 50 starting at row 75 would run past row 119, so it starts at 120 - 50 = 70 and
  // covers rows 70 to 119.
  readRow(75);
  EXPECT_EQ(Since(mark), (std::vector<std::string>{select + " LIMIT 50 OFFSET 70"}));
  mark = statements.size();
  readRow(100);
  readRow(119);
  // Rows 100 and 119 lie inside the page 70 to 119 that is already held, so no statement runs.
  EXPECT_TRUE(Since(mark).empty());
  // Row 60 lies before that page, so a new page is read starting at row 60 itself.
  readRow(60);
  EXPECT_EQ(Since(mark), (std::vector<std::string>{select + " LIMIT 50 OFFSET 60"}));

  // Positions 120 and -1 are outside 0 to 119 and are refused.
  EXPECT_EQ(db.RecordsetMove(h, 120), 0);
  EXPECT_EQ(db.RecordsetMove(h, -1), 0);
  ASSERT_EQ(db.RecordsetMove(h, 119), 1);
  // MoveNext at the last row fails and leaves the current row at 119.
  EXPECT_EQ(db.RecordsetMoveNext(h), 0);
  EXPECT_EQ(db.RecordsetCurrentRow(h), 119);
}

TEST_F(RecordsetTest, SortingAndDescendingOrder) {
  Insert("b", "A", "3");
  Insert("c", "A", "1");
  Insert("a", "A", "2");
  EXPECT_EQ(Names(Open({}, "Name")), (std::vector<std::string>{"a", "b", "c"}));
  // Descending by Price gives 3, 2, 1, which is b, a, c.
  EXPECT_EQ(Names(Open({}, "Price", 0)), (std::vector<std::string>{"b", "a", "c"}));
  int h = Open({});
  // Setting the sort on a recordset that is already open re-reads it in the new order.
  ASSERT_EQ(db.RecordsetSetSort(h, "Name", 0), 1);
  EXPECT_EQ(Names(h), (std::vector<std::string>{"c", "b", "a"}));
  // A sort text that is not a plain column name is refused.
  EXPECT_EQ(db.RecordsetSetSort(h, "Name; DROP TABLE Item", 0), 0);
  int bad = 0;
  db.RecordsetCreate(bad);
  // An unknown sort column fails the open itself, with the column named in the error.
  EXPECT_EQ(db.RecordsetOpen(bad, "Item", "NoSuchColumn", 1), 0);
  EXPECT_EQ(Error(), "Invalid sort column \"NoSuchColumn\"");
}

TEST_F(RecordsetTest, ReadingTypedValues) {
  Insert("Ring", "A", "12.75");
  int h = Open({});
  ASSERT_EQ(db.RecordsetMoveFirst(h), 1);
  double price = 0;
  int whole = 0;
  std::string missing;
  // Column names match without regard to case ("price" finds Price).
  EXPECT_EQ(db.RecordsetGetDouble(h, "price", price), 1);
  EXPECT_DOUBLE_EQ(price, 12.75);
  // An integer read of 12.75 drops the fraction and gives 12.
  EXPECT_EQ(db.RecordsetGetInteger(h, "Price", whole), 1);
  EXPECT_EQ(whole, 12);
  // Text that is not a number still reads as an integer: the call succeeds and gives 0.
  EXPECT_EQ(db.RecordsetGetInteger(h, "Name", whole), 1);
  EXPECT_EQ(whole, 0);
  EXPECT_EQ(db.RecordsetGetValue(h, "Nope", missing), 0);
}

TEST_F(RecordsetTest, AddUpdateAndWriteBack) {
  int h = 0;
  db.RecordsetCreate(h);
  // A recordset opened for insert takes a new row through RecordsetAddNew and writes it with
  // RecordsetUpdate.
  ASSERT_EQ(db.RecordsetOpenForInsert(h, "Item"), 1);
  ASSERT_EQ(db.RecordsetAddNew(h), 1);
  EXPECT_EQ(db.RecordsetSetValue(h, "Name", "Ring"), 1);
  // A second value for the same column replaces the first; the record is later loaded as "Gold
  // ring".
  EXPECT_EQ(db.RecordsetSetValue(h, "Name", "Gold ring"), 1);
  // The system columns wcsuid and NativeID, and columns the table does not have, cannot be set.
  EXPECT_EQ(db.RecordsetSetValue(h, "wcsuid", "mine"), 0);
  EXPECT_EQ(db.RecordsetSetValue(h, "NativeID", "7"), 0);
  EXPECT_EQ(db.RecordsetSetValue(h, "NoColumn", "x"), 0);
  std::string key, id;
  ASSERT_EQ(db.RecordsetUpdate(h, key, id), 1);
  EXPECT_EQ(id, "1");
  EXPECT_EQ(key.size(), 18u);
  db.RecordsetClose(h);

  // With the clock 5000 ms on, the write-back stamps 10:00:05.000 into the three update columns.
  clock.Advance(5000);
  int e = Open({{"wcsuid", "=", key}});
  ASSERT_EQ(db.RecordsetMoveFirst(e), 1);
  EXPECT_EQ(db.RecordsetSetValue(e, "Status", "Sold"), 1);
  size_t mark = statements.size();
  db.RecordsetClose(e);  // pending changes are written back on close
  ASSERT_EQ(Since(mark).size(), 1u);
  // The single UPDATE sets the three stamps plus only the column that changed, and finds the row
  // by its wcsuid.
  EXPECT_EQ(Since(mark)[0],
            "UPDATE Item SET lastupdatedate='20261212',lastupdatetime='100005000',"
            "updatedatetime='20261212100005000',Status='Sold' WHERE wcsuid= '" +
                key + "'");
  std::vector<wcsColumnValue> pairs{{"Name", ""}, {"Status", ""}};
  ASSERT_EQ(db.LoadRecord("Item", key, pairs), 1);
  EXPECT_EQ(pairs[0].value, "Gold ring");
  EXPECT_EQ(pairs[1].value, "Sold");

  // With write-back off, a move drops the change.
  db.SetWriteBack(0);
  int w = Open({});
  db.RecordsetMoveFirst(w);
  db.RecordsetSetValue(w, "Status", "Lost");
  db.RecordsetClose(w);
  db.SetWriteBack(1);
  db.LoadRecord("Item", key, pairs);
  EXPECT_EQ(pairs[1].value, "Sold");
}

TEST_F(RecordsetTest, ReadOnlyRecordsetsRefuseWrites) {
  Insert("Ring");
  int h = Open({});
  // Once read-only, SetValue, AddNew, Update and Delete all return 0; the unchanged count shows
  // the delete did nothing.
  db.RecordsetSetReadOnly(h, 1);
  db.RecordsetMoveFirst(h);
  EXPECT_EQ(db.RecordsetSetValue(h, "Name", "x"), 0);
  EXPECT_EQ(Error(), "Read-only recordsets cannot be modified");
  EXPECT_EQ(db.RecordsetAddNew(h), 0);
  std::string key, id;
  EXPECT_EQ(db.RecordsetUpdate(h, key, id), 0);
  EXPECT_EQ(db.RecordsetDelete(h), 0);
  EXPECT_EQ(Count(h), 1);
}

TEST_F(RecordsetTest, DeletingTheCurrentRowAndTheSelection) {
  Insert("a");
  Insert("b");
  Insert("c", "X");
  int h = Open({{"Status", "=", "A"}});
  ASSERT_EQ(db.RecordsetMoveFirst(h), 1);
  // Deletes only the row under the cursor, "a", the first row with Status "A".
  ASSERT_EQ(db.RecordsetDeleteCurrent(h), 1);
  db.RecordsetClose(h);
  EXPECT_EQ(Names(Open({})), (std::vector<std::string>{"b", "c"}));
  int d = Open({{"Status", "=", "X"}});
  // RecordsetDelete removes every row the recordset selects; its count afterwards is 0.
  ASSERT_EQ(db.RecordsetDelete(d), 1);
  EXPECT_EQ(Count(d), 0);
  EXPECT_EQ(Names(Open({})), (std::vector<std::string>{"b"}));
}

TEST_F(RecordsetTest, HandlesAreNeverReusedAndWrongCallsAreRefused) {
  int a = 0, b = 0;
  db.RecordsetCreate(a);
  db.RecordsetClose(a);
  db.RecordsetCreate(b);
  // A new handle gets a larger number than a closed one, so a stale handle never reaches a new
  // recordset.
  EXPECT_GT(b, a);
  EXPECT_EQ(db.RecordsetOpen(a, "Item", "", 1), 0);  // closed handle
  long long n = 0;
  EXPECT_EQ(db.RecordsetGetCount(b, n), 0);  // not open yet
  EXPECT_EQ(db.RecordsetMoveFirst(b), 0);
  // The column name must be a plain name and the operator one of the known set; anything else is
  // refused when the filter is added.
  EXPECT_EQ(db.RecordsetAddFilterColumn(b, "Name; --", "=", "x"), 0);
  EXPECT_EQ(db.RecordsetAddFilterColumn(b, "Name", "= 1 OR 1", "x"), 0);
  EXPECT_EQ(Error(), "Invalid filter operator \"= 1 OR 1\"");
  int e = 0;
  db.RecordsetCreate(e);
  EXPECT_EQ(db.RecordsetOpen(e, "Nowhere", "", 1), 0);
  EXPECT_EQ(Error(), "Table Nowhere does not contain any columns - Invalid table");
  int c = Open({});
  // The table is empty, so there is no first row.
  EXPECT_EQ(db.RecordsetMoveFirst(c), 0);            // no rows
  EXPECT_EQ(db.RecordsetOpen(c, "Item", "", 1), 0);  // already open

  std::vector<std::pair<std::string, std::string>> shown;
  // The handler is set through the class, not through db, so it is cleared at the end to keep
  // later tests from writing into shown after it has gone.
  wcsDatabase::SetMessageHandler(
      [&](const std::string& text, const std::string& title) { shown.emplace_back(title, text); });
  // Calls that shape the query are refused once the recordset is open, and each refusal is also
  // shown through the handler under the title "Invalid call".
  EXPECT_EQ(db.RecordsetAddFilterColumn(c, "Name", "=", "x"), 0);
  EXPECT_EQ(db.RecordsetSetDistinctClause(c, "Name"), 0);
  EXPECT_EQ(db.RecordsetSetWhereGroupByAndOrderByClause(c, "1=1"), 0);
  wcsDatabase::SetMessageHandler({});
  EXPECT_EQ(
      shown,
      (std::vector<std::pair<std::string, std::string>>{
          {"Invalid call", "RecordsetAddFilterColumn cannot be called after opening the recordset"},
          {"Invalid call",
           "RecordsetSetDistinctClause cannot be called after opening the recordset"},
          {"Invalid call",
           "RecordsetSetWhereGroupByAndOrderByClause cannot be called after opening the "
           "recordset"}}));
}

// A refused filter is never dropped so that more rows come back: the open
// fails with the first refusal.
TEST_F(RecordsetTest, ARefusedFilterFailsTheOpen) {
  Insert("a");
  struct Case {
    RecordsetFilter filter;
    std::string error;
  } cases[] = {
      {{"Name; --", "=", "x"}, "Invalid name \"Name; --\""},
      {{"Name", "like", "a"}, "Invalid filter operator \"like\""},
  };
  for (const Case& c : cases) {
    int h = 0;
    db.RecordsetCreate(h);
    EXPECT_EQ(db.RecordsetAddFilterColumn(h, "Status", "=", "A"), 1);
    // The refused filter returns 0 here, and the recordset keeps the refusal instead of dropping
    // the filter.
    EXPECT_EQ(db.RecordsetAddFilterColumn(h, c.filter.column, c.filter.op, c.filter.value), 0);
    // The open then fails with the first refusal's text, and the count below is refused because
    // the recordset never opened.
    EXPECT_EQ(db.RecordsetOpen(h, "Item", "", 1), 0);
    EXPECT_EQ(Error(), c.error);
    long long n = -1;
    EXPECT_EQ(db.RecordsetGetCount(h, n), 0);
    db.RecordsetClose(h);
  }
}

TEST_F(RecordsetTest, DistinctSelections) {
  Insert("a", "A");
  Insert("b", "A");
  Insert("c", "B");
  int h = 0;
  db.RecordsetCreate(h);
  db.RecordsetSetDistinctClause(h, "Status");
  // Three rows give two distinct values; sorted ascending, the second row (position 1) holds "B".
  ASSERT_EQ(db.RecordsetOpen(h, "Item", "Status", 1), 1);
  EXPECT_EQ(Count(h), 2);
  ASSERT_EQ(db.RecordsetMove(h, 1), 1);
  std::string status;
  db.RecordsetGetValue(h, "Status", status);
  EXPECT_EQ(status, "B");
}

TEST_F(RecordsetTest, AFailingPageReadLeavesTheRecordsetAsItWas) {
  for (int i = 0; i < 3; ++i) Insert("Row " + std::to_string(i));
  int h = Open({});
  ASSERT_EQ(db.RecordsetMoveFirst(h), 1);
  // The hook fails every statement with this text, so the page read for the new sort fails and
  // reports it.
  db.SetStatementHook([](std::string_view, std::string& error) {
    error = "database disk image is malformed";
    return false;
  });
  EXPECT_EQ(db.RecordsetSetSort(h, "Name", 1), 0);
  EXPECT_EQ(Error(), "database disk image is malformed");
  db.SetStatementHook({});
  // Once the hook is gone the same sort succeeds and all three rows read, so the failed attempt
  // did not break the recordset.
  ASSERT_EQ(db.RecordsetSetSort(h, "Name", 1), 1);
  EXPECT_EQ(Names(h).size(), 3u);
}

}  // namespace
