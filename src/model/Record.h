// The record model. Each entity is a plain struct (wcsuid, NativeID and one
// field per declared column) plus a table descriptor listing its columns in
// declaration order, its indexes, its deletion kind and its validation. The
// common operations (declare, clear, load, save, delete) are written once
// here over the descriptors.
//
// A cleared record is a value-initialised struct: the struct's member
// initialisers hold the defaults a cleared record has.
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "db/ReadOnlyCursor.h"
#include "db/SqlText.h"
#include "db/wcsDatabase.h"
#include "platform/Clock.h"
#include "platform/Flags.h"
#include "platform/Text.h"

enum class ColumnType { kVarchar, kDecimal };
enum class Deletion { kNone, kSoft, kHard };

// What a text column holds beyond plain text, for the screens that check a
// typed value before it is stored.
enum class ValueKind {
  kText,
  kDate,     // "YYYYMMDD"
  kTime,     // a time of day, "HHMM"
  kHour,     // 0 to 23
  kMinute,   // 0 to 59
  kPercent,  // a figure from 0 to 100 (printer margins)
  kColour,   // "R,G,B"
  kEmail,
};

// What the schema needs to know about a column.
struct ColumnSchema {
  std::string name;
  ColumnType type;
  int length;  // varchar only; 0 for decimals
  // The places a decimal column keeps: 2 for money, more for a rate.
  int places = 2;
  // A running figure (stock count, balance) that only its own operations
  // move with relative updates: written when the row is inserted, never by
  // the save of an existing row, and shown read-only on screens.
  bool counter = false;
  // The table whose row this column holds the key (wcsuid) of, or empty.
  std::string references;
  // A figure that cannot be below zero (a tax rate, a stock level, a
  // duration): screens refuse a negative one.
  bool notNegative = false;
  ValueKind holds = ValueKind::kText;

  static ColumnSchema Of(const std::string& name, ColumnType type, int length) {
    ColumnSchema column;
    column.name = name;
    column.type = type;
    column.length = length;
    return column;
  }
};

struct IndexSchema {
  std::string column;
  bool unique = false;
};

// The table as the schema pass declares it.
struct TableSchema {
  std::string table;
  std::vector<ColumnSchema> columns;
  std::vector<IndexSchema> indexes;
  Deletion deletion = Deletion::kNone;
};

// The refusal of a save over what another till (or another window) saved to
// the same row after the screen loaded it.
inline constexpr const char* kRecordChangedElsewhere =
    "This record was changed on another till since you opened it";

namespace record {
// The row's change stamp (updatedatetime); empty when there is no such row.
std::string ChangeStamp(wcsDatabase& db, const std::string& table, const std::string& key);
// Locks the row until the transaction ends (an update that changes nothing):
// another till that wants it waits. False with the database's reason.
bool LockRow(wcsDatabase& db, const std::string& table, const std::string& key,
             std::string& message);
// Inside a transaction: locks the row and checks that it still carries the
// stamp the screen read when it loaded it. A new record (no key or stamp) and
// a row that is gone pass. False with kRecordChangedElsewhere.
bool CheckUnchanged(wcsDatabase& db, const std::string& table, const std::string& key,
                    const std::string& stamp, std::string& message);
// Moves the row's change stamp to now, so that a screen that loaded the row
// before this write is refused at its save. Runs inside the caller's
// transaction; a row that is gone passes. False with the database's reason.
// The new stamp is always later than the one it replaces, also for two
// writes within one millisecond (see NextStamp).
bool Touch(wcsDatabase& db, const std::string& table, const std::string& key, std::string& message);
// As Touch, when the caller has already read the stamp the row carried
// before its write (`previous`, under the row's lock). `written` gets the
// new stamp.
bool TouchAfter(wcsDatabase& db, const std::string& table, const std::string& key,
                const std::string& previous, std::string& written, std::string& message);
// The change stamp a write made at `now` puts on a row that carried
// `previous`: now's date and time (YYYYMMDDHHMMSSmmm), or, when that is not
// later than `previous` (two writes in one millisecond, a clock set back),
// `previous` plus one millisecond.
std::string NextStamp(const wcsDateTime& now, const std::string& previous);
}  // namespace record

// Creates the table, adds each column in order and creates the indexes.
// Failures (a table or column that exists already) are absorbed.
int DeclareTable(wcsDatabase& database, const TableSchema& schema);

template <class T>
struct ColumnBinding {
  // A text column, a decimal held as a double (written with `decimals`
  // places) or a decimal held as an integer.
  std::variant<std::string T::*, double T::*, int T::*> member;
  int decimals = 2;
  // An integer held as 1/0 and stored as "Y"/"N" in a varchar(1) column.
  bool yesNo = false;
};

template <class T>
struct TableDescriptor : TableSchema {
  std::vector<ColumnBinding<T>> bindings;  // parallel to `columns`
  // The table's own rules; false with the message of the first failed rule.
  std::function<bool(wcsDatabase&, const T&, std::string&)> validate;
  // Fills what a new row takes from its other columns (a product's opening
  // stock) just before it is inserted.
  std::function<void(T&)> beforeInsert;

  TableDescriptor& Varchar(const std::string& name, int length, std::string T::*member) {
    columns.push_back(ColumnSchema::Of(name, ColumnType::kVarchar, length));
    bindings.push_back({member, 0});
    return *this;
  }
  TableDescriptor& Decimal(const std::string& name, double T::*member, int decimals = 2) {
    columns.push_back(ColumnSchema::Of(name, ColumnType::kDecimal, 0));
    columns.back().places = std::max(decimals, 2);
    bindings.push_back({member, decimals});
    return *this;
  }
  TableDescriptor& Decimal(const std::string& name, int T::*member) {
    columns.push_back(ColumnSchema::Of(name, ColumnType::kDecimal, 0));
    bindings.push_back({member, 0});
    return *this;
  }
  // A yes/no switch that the record holds as 1 or 0.
  TableDescriptor& YesNo(const std::string& name, int T::*member) {
    columns.push_back(ColumnSchema::Of(name, ColumnType::kVarchar, 1));
    bindings.push_back({member, 0, true});
    return *this;
  }
  // Marks the column declared last as a running figure (see ColumnSchema).
  TableDescriptor& Counter() {
    columns.back().counter = true;
    return *this;
  }
  // The column just declared cannot be below zero.
  TableDescriptor& NotNegative() {
    columns.back().notNegative = true;
    return *this;
  }
  // The column just declared holds a date, a time, a colour ...
  TableDescriptor& Holds(ValueKind kind) {
    columns.back().holds = kind;
    return *this;
  }
  // The column just declared holds the key of a row of `referenced`.
  TableDescriptor& References(const std::string& referenced) {
    columns.back().references = referenced;
    return *this;
  }
  TableDescriptor& Index(const std::string& column, bool unique = false) {
    indexes.push_back({column, unique});
    return *this;
  }
};

namespace record {

// Fixed-point text with the given number of decimals ("12.50").
std::string FormatDecimal(double value, int decimals = 2);

// The text a column of the record is written as.
template <class T>
std::string ValueText(const T& r, const ColumnBinding<T>& binding) {
  if (auto p = std::get_if<std::string T::*>(&binding.member)) return r.**p;
  if (auto p = std::get_if<double T::*>(&binding.member)) {
    return FormatDecimal(r.**p, binding.decimals);
  }
  int value = r.*std::get<int T::*>(binding.member);
  if (binding.yesNo) return flag::Text(value != 0);
  return std::to_string(value);
}

// The record as its row holds it once written: every decimal at the places
// its column is written with. An effect computed from this form is the one
// that taking the stored row back later undoes exactly.
template <class T>
void RoundToStored(T& r) {
  for (const ColumnBinding<T>& b : T::Descriptor().bindings) {
    if (auto p = std::get_if<double T::*>(&b.member))
      r.** p = text::ToDouble(FormatDecimal(r.**p, b.decimals));
  }
}
template <class T>
T AsStored(const T& r) {
  T copy = r;
  RoundToStored(copy);
  return copy;
}

// A failed validation rule: its message, and false.
inline bool Refuse(std::string& message, const std::string& text) {
  message = text;
  return false;
}

// Sets a column of the record from its text, as ValueText writes it.
template <class T>
void AssignText(T& r, const ColumnBinding<T>& binding, const std::string& value);

// Reads a column of the current row of an open recordset into the record.
template <class T>
void ReadColumn(wcsDatabase& db, int handle, const std::string& column, T& r,
                const ColumnBinding<T>& binding);

// Shared non-template parts (defined in Record.cpp).
int CreateRecordset(wcsDatabase& db, int& handle);
bool SaveRow(wcsDatabase& db, const std::string& table, std::string& wcsuid, std::string& nativeId,
             std::vector<std::pair<std::string, std::string>> values, std::string& message,
             const std::string& stamp = {});
int DeleteRow(wcsDatabase& db, const std::string& table, Deletion deletion,
              const std::string& wcsuid);
// Marks a row of a table that keeps every row (products, customers,
// employees) as no longer in use: it leaves lists, searches and logins and
// stays for history and reports.
int Deactivate(wcsDatabase& db, const std::string& table, const std::string& wcsuid);
bool ReadText(wcsDatabase& db, int handle, const std::string& column, std::string& out);
bool ReadDouble(wcsDatabase& db, int handle, const std::string& column, double& out);
bool ReadInteger(wcsDatabase& db, int handle, const std::string& column, int& out);
void CloseRecordset(wcsDatabase& db, int handle);

template <class T>
void ReadColumn(wcsDatabase& db, int handle, const std::string& column, T& r,
                const ColumnBinding<T>& binding) {
  if (auto textMember = std::get_if<std::string T::*>(&binding.member)) {
    ReadText(db, handle, column, r.**textMember);
  } else if (auto number = std::get_if<double T::*>(&binding.member)) {
    ReadDouble(db, handle, column, r.**number);
  } else if (binding.yesNo) {
    std::string stored;
    ReadText(db, handle, column, stored);
    r.*std::get<int T::*>(binding.member) = flag::IsYes(stored) ? 1 : 0;
  } else {
    ReadInteger(db, handle, column, r.*std::get<int T::*>(binding.member));
  }
}

template <class T>
void AssignText(T& r, const ColumnBinding<T>& binding, const std::string& value) {
  if (auto textMember = std::get_if<std::string T::*>(&binding.member)) {
    r.** textMember = value;
  } else if (auto number = std::get_if<double T::*>(&binding.member)) {
    r.** number = text::ToDouble(value);
  } else if (binding.yesNo) {
    r.*std::get<int T::*>(binding.member) = flag::IsYes(value) ? 1 : 0;
  } else {
    // Whole numbers; a decimal text keeps its whole part.
    r.*std::get<int T::*>(binding.member) = static_cast<int>(text::ToDouble(value));
  }
}

template <class T>
void Clear(T& r) {
  r = T{};
}

// Clear, then wcsuid, NativeID and every declared column of the current row.
template <class T>
int LoadFromRecordset(wcsDatabase& db, T& r, int handle) {
  Clear(r);
  ReadText(db, handle, "wcsuid", r.wcsuid);
  ReadText(db, handle, "NativeID", r.NativeID);
  const TableDescriptor<T>& d = T::Descriptor();
  for (size_t i = 0; i < d.columns.size(); ++i)
    ReadColumn(db, handle, d.columns[i].name, r, d.bindings[i]);
  return 1;
}

// What a read found: the row, no row, or a statement that failed (the
// reason in the read's message). A write built on a read must tell the last
// two apart, or it goes on as if rows that could not be read were not there.
enum class ReadResult { kFound, kMissing, kFailed };

// The rows a record lookup sees: the current location's live rows.
std::string LiveRows(wcsDatabase& db);
// The rows a lookup by these column values sees: the current location's
// live rows, or all its rows when the values name isactive themselves.
std::string VisibleRows(wcsDatabase& db,
                        const std::vector<std::pair<std::string, std::string>>& equals);
// "column=value" with the value quoted (an exact comparison).
std::string Equals(const std::string& column, const std::string& value);
// The comparison a lookup by value makes: keys (wcsuid, NativeID and the
// columns ending in "ID", which hold digits) compare as they are, so their
// index serves; stored words compare ignoring case. Empty when the column is
// not a plain name.
std::string Matches(const std::string& column, const std::string& value);
// Runs a statement that writes; false with the database's message.
bool Execute(wcsDatabase& db, const std::string& statement, std::string& message);

// Every row that passes `where` (SQL whose values the caller quoted), in
// `order`, with wcsuid, NativeID and the columns at the positions `read` of
// the table's declaration; the others keep their defaults. False, with the
// database's message, when the statement fails.
template <class T>
bool SelectColumnsWhere(wcsDatabase& db, const std::string& where, const std::string& order,
                        const std::vector<size_t>& read, std::vector<T>& rows,
                        std::string& message) {
  rows.clear();
  const TableDescriptor<T>& d = T::Descriptor();
  std::string list = "wcsuid,NativeID";
  for (size_t i : read) list += "," + d.columns[i].name;
  ReadOnlyCursor cursor(
      db, "SELECT " + list + " FROM " + d.table + " WHERE " + where + " ORDER BY " + order);
  if (!cursor.Open()) {
    message = cursor.Error();
    db.SetLastError(message);
    return false;
  }
  while (cursor.Next()) {
    T r{};
    r.wcsuid = cursor.Get(size_t{0});
    r.NativeID = cursor.Get(size_t{1});
    for (size_t n = 0; n < read.size(); ++n) AssignText(r, d.bindings[read[n]], cursor.Get(n + 2));
    rows.push_back(std::move(r));
  }
  if (!cursor.Error().empty()) {
    message = cursor.Error();
    db.SetLastError(message);
    return false;
  }
  return true;
}

// Every row that passes `where`, in `order`, as a lookup loads them.
template <class T>
bool SelectWhere(wcsDatabase& db, const std::string& where, const std::string& order,
                 std::vector<T>& rows, std::string& message) {
  std::vector<size_t> all(T::Descriptor().columns.size());
  for (size_t i = 0; i < all.size(); ++i) all[i] = i;
  return SelectColumnsWhere(db, where, order, all, rows, message);
}

// The current location's live rows that pass `condition`, oldest change
// first.
template <class T>
bool Select(wcsDatabase& db, const std::string& condition, std::vector<T>& rows,
            std::string& message) {
  return SelectWhere(db, LiveRows(db) + " AND (" + condition + ")",
                     "updatedatetime ASC, NativeID ASC", rows, message);
}

// Select with only the named columns read (besides wcsuid and NativeID),
// for a write that needs a few figures of many rows.
template <class T>
bool SelectSome(wcsDatabase& db, const std::string& condition,
                const std::vector<std::string>& columns, std::vector<T>& rows,
                std::string& message) {
  const TableDescriptor<T>& d = T::Descriptor();
  std::vector<size_t> read;
  for (const std::string& name : columns) {
    size_t i = 0;
    while (i < d.columns.size() && d.columns[i].name != name) ++i;
    if (i == d.columns.size()) {
      return Refuse(message, "Column " + name + " is missing from table " + d.table);
    }
    read.push_back(i);
  }
  return SelectColumnsWhere(db, LiveRows(db) + " AND (" + condition + ")",
                            "updatedatetime ASC, NativeID ASC", read, rows, message);
}

// The first row Select finds, in `r` (cleared when there is none).
template <class T>
ReadResult Find(wcsDatabase& db, const std::string& condition, T& r, std::string& message) {
  std::vector<T> rows;
  Clear(r);
  if (!Select(db, condition, rows, message)) return ReadResult::kFailed;
  if (rows.empty()) return ReadResult::kMissing;
  r = std::move(rows.front());
  return ReadResult::kFound;
}

// The condition of a lookup by column values (see Matches); empty when a
// column is not a plain name.
std::string MatchAll(const std::vector<std::pair<std::string, std::string>>& equals);

// The first live row (oldest change first) whose columns match the values.
template <class T>
ReadResult Lookup(wcsDatabase& db, T& r,
                  const std::vector<std::pair<std::string, std::string>>& equals,
                  std::string& message) {
  Clear(r);
  const std::string condition = MatchAll(equals);
  if (condition.empty()) {
    message = "Invalid lookup column";
    return ReadResult::kFailed;
  }
  std::vector<T> rows;
  if (!SelectWhere(db, VisibleRows(db, equals) + " AND (" + condition + ")",
                   "updatedatetime ASC, NativeID ASC", rows, message)) {
    return ReadResult::kFailed;
  }
  if (rows.empty()) return ReadResult::kMissing;
  r = std::move(rows.front());
  return ReadResult::kFound;
}

// Lookup, as 1 when the row was found and 0 otherwise.
template <class T>
int LoadWhere(wcsDatabase& db, T& r,
              const std::vector<std::pair<std::string, std::string>>& equals) {
  std::string message;
  return Lookup(db, r, equals, message) == ReadResult::kFound ? 1 : 0;
}

// Rows that belong to the whole company rather than one store (logins, the
// administrator, permissions) are looked up at every location: the first
// live row whose column matches the value (any live row when `column` is
// empty).
template <class T>
ReadResult LoadCompanyWide(wcsDatabase& db, T& r, const std::string& column,
                           const std::string& value) {
  Clear(r);
  std::string where = sql::LiveRow();
  if (!column.empty()) {
    const std::string match = Matches(column, value);
    if (match.empty()) return ReadResult::kFailed;
    where = match + " AND " + where;
  }
  std::vector<T> rows;
  std::string message;
  if (!SelectWhere(db, where, "updatedatetime ASC, NativeID ASC", rows, message)) {
    return ReadResult::kFailed;
  }
  if (rows.empty()) return ReadResult::kMissing;
  r = std::move(rows.front());
  return ReadResult::kFound;
}

template <class T>
int LoadBy(wcsDatabase& db, T& r, const std::string& column, const std::string& value) {
  return LoadWhere(db, r, {{column, value}});
}

template <class T>
int LoadByWcsuid(wcsDatabase& db, T& r, const std::string& key) {
  return LoadBy(db, r, "wcsuid", key);
}

// Validates, then inserts a new record or updates the existing row; an update
// leaves the running figures (counter columns) as they are stored, and
// writes `stamp` (YYYYMMDDHHMMSSmmm) as the row's change stamp when one is
// given (the clock's time when not). On failure `message` holds the reason
// (empty when the row was gone).
template <class T>
int Save(wcsDatabase& db, T& r, std::string& message, const std::string& stamp = {}) {
  const TableDescriptor<T>& d = T::Descriptor();
  if (d.validate && !d.validate(db, r, message)) return 0;
  const bool inserting = r.wcsuid.empty();
  if (inserting && d.beforeInsert) d.beforeInsert(r);
  std::vector<std::pair<std::string, std::string>> values;
  values.reserve(d.columns.size());
  for (size_t i = 0; i < d.columns.size(); ++i) {
    // A running figure of a stored row moves only through its operations; a
    // copy loaded before a sale must not write the old figure back.
    if (!inserting && d.columns[i].counter) continue;
    values.emplace_back(d.columns[i].name, ValueText(r, d.bindings[i]));
  }
  return SaveRow(db, d.table, r.wcsuid, r.NativeID, std::move(values), message, stamp) ? 1 : 0;
}

// Soft or hard deletion by key, as the table's descriptor says.
template <class T>
int Delete(wcsDatabase& db, const std::string& key) {
  const TableDescriptor<T>& d = T::Descriptor();
  return DeleteRow(db, d.table, d.deletion, key);
}

template <class T>
int Declare(wcsDatabase& db) {
  return DeclareTable(db, T::Descriptor());
}

// The rows a list read found, telling a read that failed apart from one
// that found none: a failed read is empty and says why.
template <class T>
class RowList : public std::vector<T> {
 public:
  bool Failed() const { return !failure_.empty(); }
  const std::string& Failure() const { return failure_; }
  void Fail(std::string why) {
    this->clear();
    failure_ = why.empty() ? "the rows could not be read" : std::move(why);
  }

 private:
  std::string failure_;
};

// Every live row of the table whose columns match the values, in order of
// last change, oldest first, or ordered by `sortColumn` (then NativeID).
template <class T>
RowList<T> LoadAll(wcsDatabase& db,
                   const std::vector<std::pair<std::string, std::string>>& equals = {},
                   const std::string& sortColumn = {}, bool ascending = true) {
  RowList<T> rows;
  std::string condition = equals.empty() ? std::string("1=1") : MatchAll(equals);
  if (condition.empty()) {
    rows.Fail("a column to match is not a column name");
    return rows;
  }
  if (!sortColumn.empty() && !sql::IsPlainName(sortColumn)) {
    rows.Fail("\"" + sortColumn + "\" is not a column name");
    return rows;
  }
  const std::string direction = ascending ? " ASC" : " DESC";
  const std::string order = sortColumn.empty() ? "updatedatetime ASC, NativeID ASC"
                                               : sortColumn + direction + ", NativeID" + direction;
  std::string message;
  if (!SelectWhere(db, VisibleRows(db, equals) + " AND (" + condition + ")", order,
                   static_cast<std::vector<T>&>(rows), message)) {
    rows.Fail(message);
  }
  return rows;
}

}  // namespace record
