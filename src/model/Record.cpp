/*
 * Provides the table-independent record operations that do not depend on the record type:
 * declaring a table from its schema, building WHERE fragments for lookups at the current location,
 * writing a row by column name, and keeping each row's change stamp (updatedatetime). A save maps
 * its values onto the table's own column names through NameColumns, then SaveRow inserts or
 * updates. Edits that must not overwrite another till's work lock the row first with a no-op
 * update, then compare (CheckUnchanged) or advance (Touch) the stamp, which NextStamp keeps
 * strictly increasing. Deletion is soft (isactive='N') or hard, as the caller's Deletion says.
 */
#include "model/Record.h"

#include <cmath>
#include <cstdio>

#include "db/SqlText.h"
#include "db/wcsDatabase.h"
#include "platform/Clock.h"
#include "platform/Money.h"
#include "platform/Text.h"

// The results of CreateTable, AddColumn and CreateIndex are not checked, so a table or column that
// already exists does not stop the pass, and the result is always 1. A decimal column passes its
// places where a varchar column passes its length.
int DeclareTable(wcsDatabase& database, const TableSchema& schema) {
  database.CreateTable(schema.table);
  for (const ColumnSchema& column : schema.columns) {
    const bool decimal = column.type == ColumnType::kDecimal;
    database.AddColumn(schema.table, column.name, decimal ? "decimal" : "varchar", 80,
                       decimal ? column.places : column.length, 0, 0, 0, 0, 0, "");
    // A database made while every decimal column kept 2 places lets a rate
    // keep its own.
    if (decimal && column.places > 2) {
      database.WidenDecimalColumn(schema.table, column.name, column.places);
    }
  }
  for (const IndexSchema& index : schema.indexes) {
    database.CreateIndex(schema.table, index.column, index.unique ? 1 : 0);
  }
  return 1;
}

namespace record {

std::string FormatDecimal(double value, int decimals) { return money::Format(value, decimals); }

int CreateRecordset(wcsDatabase& db, int& handle) { return db.RecordsetCreate(handle); }

void CloseRecordset(wcsDatabase& db, int handle) { db.RecordsetClose(handle); }

std::string LiveRows(wcsDatabase& db) {
  return "locationid=" + sql::Quote(db.GetLocationCode()) + " AND " + sql::LiveRow();
}

// When any value names isactive (in any case), the live-row filter is dropped so that the caller's
// own isactive value decides. For example, {{"isactive","N"}} reaches deactivated rows of this
// location.
std::string VisibleRows(wcsDatabase& db,
                        const std::vector<std::pair<std::string, std::string>>& equals) {
  for (const auto& [column, value] : equals) {
    if (text::EqualsNoCase(column, "isactive"))
      return "locationid=" + sql::Quote(db.GetLocationCode());
  }
  return LiveRows(db);
}

std::string Equals(const std::string& column, const std::string& value) {
  return column + "=" + sql::Quote(value);
}

namespace {
// The "ID" suffix test is case-sensitive and needs at least one character before it: "CustomerID"
// is a key, "Paid" and "ID" alone are not.
bool IsKeyColumn(const std::string& column) {
  if (text::EqualsNoCase(column, "NativeID") || text::EqualsNoCase(column, "wcsuid")) return true;
  return column.size() > 2 && column.compare(column.size() - 2, 2, "ID") == 0;
}
}  // namespace

// The column goes into the SQL unquoted, so anything but a plain name gives an empty result, which
// callers take as a failure. Only the value is quoted. Matches("Name","bob") compares UPPER(Name)
// with the quoted BOB.
std::string Matches(const std::string& column, const std::string& value) {
  if (!sql::IsPlainName(column)) return {};
  if (IsKeyColumn(column)) return Equals(column, value);
  return "UPPER(" + column + ")=" + sql::Quote(text::ToUpperAscii(value));
}

// A single bad column empties the whole condition rather than dropping that one filter. No pairs
// at all give "1=1", which matches every row.
std::string MatchAll(const std::vector<std::pair<std::string, std::string>>& equals) {
  std::string condition;
  for (const auto& [column, value] : equals) {
    const std::string match = Matches(column, value);
    if (match.empty()) return {};
    condition += (condition.empty() ? "" : " AND ") + match;
  }
  return condition.empty() ? "1=1" : condition;
}

bool Execute(wcsDatabase& db, const std::string& statement, std::string& message) {
  if (db.ExecuteSQL(statement)) return true;
  db.GetLastError(message);
  return false;
}

bool ReadText(wcsDatabase& db, int handle, const std::string& column, std::string& out) {
  return db.RecordsetGetValue(handle, column, out) != 0;
}

bool ReadDouble(wcsDatabase& db, int handle, const std::string& column, double& out) {
  return db.RecordsetGetDouble(handle, column, out) != 0;
}

bool ReadInteger(wcsDatabase& db, int handle, const std::string& column, int& out) {
  return db.RecordsetGetInteger(handle, column, out) != 0;
}

namespace {

// The table's own names for the columns of the values, in their order;
// false (with the reason) when the table lacks one: a table of an older
// database must not take the rest and drop that one without a word.
bool NameColumns(wcsDatabase& db, const std::string& table,
                 std::vector<std::pair<std::string, std::string>>& values,
                 std::vector<wcsColumnValue>& pairs, std::string& message) {
  // An empty list is read as an unknown table; nothing below runs.
  const std::vector<std::string>& columns = db.TableColumns(table);
  if (columns.empty()) {
    message = "Table " + table + " does not contain any columns - Invalid table";
    return false;
  }
  pairs.clear();
  pairs.reserve(values.size());
  // The values come in the order the table was declared in, mostly: each
  // is looked for from where the one before was found.
  size_t at = 0;
  for (auto& [column, value] : values) {
    bool found = false;
    for (size_t n = 0; n < columns.size() && !found; ++n) {
      // The search wraps around. With columns a,b,c and values c then a, c is found at 2 (at=3),
      // and a is then searched from 3%3=0.
      const size_t i = (at + n) % columns.size();
      if (!text::EqualsNoCase(columns[i], column)) continue;
      // A value named wcsuid or NativeID is matched but never passed on. It keeps searching and
      // ends with the missing-column refusal.
      found = !text::EqualsNoCase(column, "wcsuid") && !text::EqualsNoCase(column, "NativeID");
      at = i + 1;
      // The value is moved out, so the caller's vector is left holding emptied strings after a
      // successful pass.
      if (found) pairs.push_back({columns[i], std::move(value)});
    }
    if (!found) {
      message = "Column " + column + " is missing from table " + table + " - rebuild the database";
      return false;
    }
  }
  return true;
}

}  // namespace

// An empty wcsuid means insert. The database's new keys reach the caller's wcsuid and nativeId
// only when the insert succeeds. Otherwise the live row with that key is updated with `stamp`.
bool SaveRow(wcsDatabase& db, const std::string& table, std::string& wcsuid, std::string& nativeId,
             std::vector<std::pair<std::string, std::string>> values, std::string& message,
             const std::string& stamp) {
  std::vector<wcsColumnValue> pairs;
  if (!NameColumns(db, table, values, pairs, message)) return false;
  if (wcsuid.empty()) {
    std::string key, id;
    if (!db.InsertRecord(table, pairs, key, id)) {
      db.GetLastError(message);
      return false;
    }
    wcsuid = key;
    nativeId = id;
    return true;
  }
  if (!db.UpdateLiveRecord(table, pairs, wcsuid, stamp)) {
    db.GetLastError(message);
    return false;
  }
  // A row deleted meanwhile: nothing is written and there is no message.
  return db.RowsAffected() > 0;
}

// An empty result covers both "no row" and "read failed". The table name is checked because it is
// spliced into the SQL.
std::string ChangeStamp(wcsDatabase& db, const std::string& table, const std::string& key) {
  if (key.empty() || !sql::IsPlainName(table)) return {};
  ReadOnlyCursor cursor(db,
                        "SELECT updatedatetime FROM " + table + " WHERE wcsuid=" + sql::Quote(key));
  if (!cursor.Open() || !cursor.Next()) return {};
  return cursor.Get(size_t{0});
}

namespace {
// The row's change stamp for a write that builds on it: false, with the
// database's reason, when the read fails (no row gives an empty stamp).
bool ReadChangeStamp(wcsDatabase& db, const std::string& table, const std::string& key,
                     std::string& stamp, std::string& message) {
  // The table name is not checked here; Touch checks it before calling.
  stamp.clear();
  ReadOnlyCursor cursor(db,
                        "SELECT updatedatetime FROM " + table + " WHERE wcsuid=" + sql::Quote(key));
  if (!cursor.Open()) {
    message = cursor.Error();
    db.SetLastError(message);
    return false;
  }
  if (cursor.Next()) stamp = cursor.Get(size_t{0});
  if (!cursor.Error().empty()) {
    message = cursor.Error();
    db.SetLastError(message);
    return false;
  }
  return true;
}
}  // namespace

bool LockRow(wcsDatabase& db, const std::string& table, const std::string& key,
             std::string& message) {
  // Writing isactive back to itself changes no data but takes the row's write lock.
  return Execute(db, "UPDATE " + table + " SET isactive=isactive WHERE wcsuid=" + sql::Quote(key),
                 message);
}

bool CheckUnchanged(wcsDatabase& db, const std::string& table, const std::string& key,
                    const std::string& stamp, std::string& message) {
  if (key.empty() || stamp.empty()) return true;
  // The lock comes before the read, so no other till can move the stamp between this check and the
  // caller's write.
  if (!LockRow(db, table, key, message)) return false;
  const std::string now = ChangeStamp(db, table, key);
  // An empty stamp (the row is gone or the read failed) passes rather than refusing the save.
  if (now.empty() || now == stamp) return true;
  message = kRecordChangedElsewhere;
  return false;
}

namespace {

bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
  static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month == 2 && IsLeapYear(year)) return 29;
  // A month outside 1 to 12 gives 31.
  return month >= 1 && month <= 12 ? days[month - 1] : 31;
}

// Reads a stamp "YYYYMMDDHHMMSSmmm"; false for any other text.
bool ParseStamp(const std::string& stamp, wcsDateTime& t) {
  if (stamp.size() != 17) return false;
  for (char c : stamp) {
    // Only digits get past this loop, so the std::stoi calls below cannot throw.
    if (c < '0' || c > '9') return false;
  }
  auto number = [&](size_t at, size_t length) { return std::stoi(stamp.substr(at, length)); };
  t.year = number(0, 4);
  t.month = number(4, 2);
  t.day = number(6, 2);
  t.hour = number(8, 2);
  t.minute = number(10, 2);
  t.second = number(12, 2);
  t.millisecond = number(14, 3);
  return true;
}

std::string StampText(const wcsDateTime& t) {
  return wcsClock::DateText(t) + wcsClock::TimeStampText(t);
}

// One millisecond later, across seconds, days, months and years.
wcsDateTime OneMillisecondLater(wcsDateTime t) {
  // Each field rolls into the next only when it overflows. For example, 23:59:59.999 on the last
  // day of a month ends as 00:00:00.000 on day 1 of the next month.
  if (++t.millisecond < 1000) return t;
  t.millisecond = 0;
  if (++t.second < 60) return t;
  t.second = 0;
  if (++t.minute < 60) return t;
  t.minute = 0;
  if (++t.hour < 24) return t;
  t.hour = 0;
  // DaysInMonth sees the month before it is increased, so the day limit is the current month's.
  if (++t.day <= DaysInMonth(t.year, t.month)) return t;
  t.day = 1;
  if (++t.month <= 12) return t;
  t.month = 1;
  ++t.year;
  return t;
}

}  // namespace

std::string NextStamp(const wcsDateTime& now, const std::string& previous) {
  const std::string stamp = StampText(now);
  wcsDateTime before;
  // Plain string comparison orders stamps in time because every stamp has 17 fixed-width digits. A
  // `previous` that is empty or unparseable gives now's stamp. If now equals a previous ending in
  // 123, the result ends in 124.
  if (!ParseStamp(previous, before) || stamp > previous) return stamp;
  return StampText(OneMillisecondLater(before));
}

bool TouchAfter(wcsDatabase& db, const std::string& table, const std::string& key,
                const std::string& previous, std::string& written, std::string& message) {
  written.clear();
  if (key.empty()) return true;
  if (!sql::IsPlainName(table)) {
    message = "Invalid table name: " + table;
    return false;
  }
  const std::string stamp = NextStamp(wcsClock::Now(), previous);
  // The stamp is split into its first 8 characters (the date part) and the remaining 9 (time and
  // milliseconds), and also written whole.
  if (!Execute(db,
               "UPDATE " + table + " SET lastupdatedate=" + sql::Quote(stamp.substr(0, 8)) +
                   ",lastupdatetime=" + sql::Quote(stamp.substr(8)) +
                   ",updatedatetime=" + sql::Quote(stamp) + " WHERE wcsuid=" + sql::Quote(key),
               message)) {
    return false;
  }
  // `written` stays empty unless the update succeeded.
  written = stamp;
  return true;
}

bool Touch(wcsDatabase& db, const std::string& table, const std::string& key,
           std::string& message) {
  if (key.empty()) return true;
  if (!sql::IsPlainName(table)) {
    message = "Invalid table name: " + table;
    return false;
  }
  // Locked first, so that the stamp read is the one this write replaces.
  std::string previous, written;
  // Each step runs only when the one before succeeded, so `message` holds the first failure's
  // reason.
  return LockRow(db, table, key, message) && ReadChangeStamp(db, table, key, previous, message) &&
         TouchAfter(db, table, key, previous, written, message);
}

int DeleteRow(wcsDatabase& db, const std::string& table, Deletion deletion,
              const std::string& wcsuid) {
  // An empty key or Deletion::kNone runs nothing and returns 0. Otherwise the result is
  // ExecuteSQL's.
  if (wcsuid.empty()) return 0;
  if (deletion == Deletion::kSoft) {
    return db.ExecuteSQL("UPDATE " + table +
                         " SET isactive='N' WHERE wcsuid=" + sql::Quote(wcsuid));
  }
  if (deletion == Deletion::kHard) {
    return db.ExecuteSQL("DELETE FROM " + table + " WHERE wcsuid=" + sql::Quote(wcsuid));
  }
  return 0;
}

// Always soft, whatever the table's own deletion kind.
int Deactivate(wcsDatabase& db, const std::string& table, const std::string& wcsuid) {
  return DeleteRow(db, table, Deletion::kSoft, wcsuid);
}

}  // namespace record
