// Reads for the all-or-nothing writes of the orders and payments tables.
// Unlike the common lookups, which answer "not found" when their statement
// fails, these tell a failed read apart from an empty one, so that a write
// built on a read that failed is rolled back instead of going on with
// missing rows.
#pragma once

#include <cstdlib>
#include <string>
#include <vector>

#include "db/ReadOnlyCursor.h"
#include "db/SqlText.h"
#include "db/wcsDatabase.h"
#include "model/Record.h"
#include "platform/Text.h"

namespace orderdb {

// The rows a record lookup sees: the current location's live rows.
inline std::string LiveRows(wcsDatabase& db) {
  return "locationid=" + sql::Quote(db.GetLocationCode()) +
         " AND (UPPER(isactive)<>'N' OR isactive IS NULL)";
}

// "column=value" with the value quoted.
inline std::string Equals(const std::string& column, const std::string& value) {
  return column + "=" + sql::Quote(value);
}

// Stores a column's text in the record's member, as a load would.
template <class T>
void AssignColumn(T& r, const ColumnBinding<T>& binding, const std::string& value) {
  record::AssignText(r, binding, value);
}

// Every live row of the current location that passes `condition` (SQL whose
// values the caller quoted), oldest change first, as a lookup would load
// them. False, with the database's message, when the statement fails.
template <class T>
bool ReadRows(wcsDatabase& db, const std::string& condition, std::vector<T>& rows,
              std::string& message) {
  rows.clear();
  const TableDescriptor<T>& d = T::Descriptor();
  std::string columns = "wcsuid,NativeID";
  for (const ColumnSchema& c : d.columns) columns += "," + c.name;
  ReadOnlyCursor cursor(db, "SELECT " + columns + " FROM " + d.table + " WHERE " + LiveRows(db) +
                                " AND (" + condition +
                                ") ORDER BY updatedatetime ASC, NativeID ASC");
  if (!cursor.Open()) {
    message = cursor.Error();
    db.SetLastError(message);
    return false;
  }
  while (cursor.Next()) {
    T r{};
    r.wcsuid = cursor.Get(size_t{0});
    r.NativeID = cursor.Get(size_t{1});
    for (size_t i = 0; i < d.columns.size(); ++i) AssignColumn(r, d.bindings[i], cursor.Get(i + 2));
    rows.push_back(std::move(r));
  }
  if (!cursor.Error().empty()) {
    message = cursor.Error();
    db.SetLastError(message);
    return false;
  }
  return true;
}

// The first row ReadRows finds, in `r` (cleared when there is none); `found`
// says whether there was one. False only when the statement failed.
template <class T>
bool ReadFirst(wcsDatabase& db, const std::string& condition, T& r, bool& found,
               std::string& message) {
  std::vector<T> rows;
  r = T{};
  found = false;
  if (!ReadRows(db, condition, rows, message)) return false;
  if (!rows.empty()) {
    r = std::move(rows.front());
    found = true;
  }
  return true;
}

// A number as its decimal column will hold it once written.
inline double AsWritten(double value, int decimals = 2) {
  return text::ToDouble(record::FormatDecimal(value, decimals));
}

// Runs a statement that writes; false with the database's message.
inline bool Execute(wcsDatabase& db, const std::string& statement, std::string& message) {
  if (db.ExecuteSQL(statement)) return true;
  db.GetLastError(message);
  return false;
}

}  // namespace orderdb
