// The record model. Each entity is a plain struct (wcsuid, NativeID and one
// field per declared column) plus a table descriptor listing its columns in
// declaration order, its indexes, its deletion kind and its validation. The
// common operations (declare, clear, load, save, delete) are written once
// here over the descriptors.
//
// A cleared record is a value-initialised struct: the struct's member
// initialisers hold the defaults a cleared record has.
#pragma once

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "db/wcsDatabase.h"
#include "platform/Text.h"

enum class ColumnType { kVarchar, kDecimal };
enum class Deletion { kNone, kSoft, kHard };

// What the schema needs to know about a column.
struct ColumnSchema {
  std::string name;
  ColumnType type;
  int length;  // varchar only; 0 for decimals
  // A running figure (stock count, balance) that only its own operations
  // move with relative updates: written when the row is inserted, never by
  // the save of an existing row, and shown read-only on screens.
  bool counter = false;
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
    columns.push_back({name, ColumnType::kVarchar, length});
    bindings.push_back({member, 0});
    return *this;
  }
  TableDescriptor& Decimal(const std::string& name, double T::*member, int decimals = 2) {
    columns.push_back({name, ColumnType::kDecimal, 0});
    bindings.push_back({member, decimals});
    return *this;
  }
  TableDescriptor& Decimal(const std::string& name, int T::*member) {
    columns.push_back({name, ColumnType::kDecimal, 0});
    bindings.push_back({member, 0});
    return *this;
  }
  // A yes/no switch that the record holds as 1 or 0.
  TableDescriptor& YesNo(const std::string& name, int T::*member) {
    columns.push_back({name, ColumnType::kVarchar, 1});
    bindings.push_back({member, 0, true});
    return *this;
  }
  // Marks the column declared last as a running figure (see ColumnSchema).
  TableDescriptor& Counter() {
    columns.back().counter = true;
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
  if (binding.yesNo) return value ? "Y" : "N";
  return std::to_string(value);
}

// The record as its row holds it once written: every decimal at the places
// its column is written with. An effect computed from this form is the one
// that taking the stored row back later undoes exactly.
template <class T>
T AsStored(const T& r) {
  T copy = r;
  for (const ColumnBinding<T>& b : T::Descriptor().bindings) {
    if (auto p = std::get_if<double T::*>(&b.member)) copy.**p = text::ToDouble(FormatDecimal(copy.**p, b.decimals));
  }
  return copy;
}

// A failed validation rule: its message, and false.
inline bool Refuse(std::string& message, const std::string& text) {
  message = text;
  return false;
}

// Whether a stored yes/no text means yes.
bool IsYes(const std::string& flag);

// Sets a column of the record from its text, as ValueText writes it.
template <class T>
void AssignText(T& r, const ColumnBinding<T>& binding, const std::string& value);

// Reads a column of the current row of an open recordset into the record.
template <class T>
void ReadColumn(wcsDatabase& db, int handle, const std::string& column, T& r,
                const ColumnBinding<T>& binding);

// Shared non-template parts (defined in Record.cpp).
int CreateRecordset(wcsDatabase& db, int& handle);
// Opens the live rows whose columns equal the values and moves to the first;
// false when none is found.
bool OpenFiltered(wcsDatabase& db, int handle, const std::string& table,
                  const std::vector<std::pair<std::string, std::string>>& equals,
                  const std::string& sortColumn = {}, bool ascending = true);
bool SaveRow(wcsDatabase& db, const std::string& table, std::string& wcsuid,
             std::string& nativeId, const std::vector<std::pair<std::string, std::string>>& values,
             std::string& message);
int DeleteRow(wcsDatabase& db, const std::string& table, Deletion deletion,
              const std::string& wcsuid);
bool ReadText(wcsDatabase& db, int handle, const std::string& column, std::string& out);
bool ReadDouble(wcsDatabase& db, int handle, const std::string& column, double& out);
bool ReadInteger(wcsDatabase& db, int handle, const std::string& column, int& out);
void CloseRecordset(wcsDatabase& db, int handle);

template <class T>
void ReadColumn(wcsDatabase& db, int handle, const std::string& column, T& r,
                const ColumnBinding<T>& binding) {
  if (auto p = std::get_if<std::string T::*>(&binding.member)) {
    ReadText(db, handle, column, r.**p);
  } else if (auto p = std::get_if<double T::*>(&binding.member)) {
    ReadDouble(db, handle, column, r.**p);
  } else if (binding.yesNo) {
    std::string flag;
    ReadText(db, handle, column, flag);
    r.*std::get<int T::*>(binding.member) = IsYes(flag) ? 1 : 0;
  } else {
    ReadInteger(db, handle, column, r.*std::get<int T::*>(binding.member));
  }
}

template <class T>
void AssignText(T& r, const ColumnBinding<T>& binding, const std::string& value) {
  if (auto p = std::get_if<std::string T::*>(&binding.member)) {
    r.**p = value;
  } else if (auto p = std::get_if<double T::*>(&binding.member)) {
    r.**p = text::ToDouble(value);
  } else if (binding.yesNo) {
    r.*std::get<int T::*>(binding.member) = IsYes(value) ? 1 : 0;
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
  for (size_t i = 0; i < d.columns.size(); ++i) ReadColumn(db, handle, d.columns[i].name, r, d.bindings[i]);
  return 1;
}

// The first live row (oldest change first) whose columns equal the values.
template <class T>
int LoadWhere(wcsDatabase& db, T& r, const std::vector<std::pair<std::string, std::string>>& equals) {
  Clear(r);
  int handle = 0;
  if (!CreateRecordset(db, handle)) return 0;
  int found = 0;
  if (OpenFiltered(db, handle, T::Descriptor().table, equals)) {
    LoadFromRecordset(db, r, handle);
    found = 1;
  }
  CloseRecordset(db, handle);
  return found;
}

// Rows that belong to the whole company rather than one store (logins, the
// administrator, permissions) are looked up at every location: the first
// live row whose column equals the value (any live row when `column` is
// empty). `failed` tells a statement failure from a row that is not there.
bool OpenCompanyWide(wcsDatabase& db, int handle, const std::string& table,
                     const std::string& column, const std::string& value);
template <class T>
int LoadCompanyWide(wcsDatabase& db, T& r, const std::string& column, const std::string& value,
                    bool* failed = nullptr) {
  Clear(r);
  if (failed) *failed = false;
  int handle = 0;
  if (!CreateRecordset(db, handle)) {
    if (failed) *failed = true;
    return 0;
  }
  int found = 0;
  long long count = 0;
  if (!OpenCompanyWide(db, handle, T::Descriptor().table, column, value)) {
    if (failed) *failed = true;
  } else if (db.RecordsetGetCount(handle, count) && count > 0 && db.RecordsetMoveFirst(handle)) {
    LoadFromRecordset(db, r, handle);
    found = 1;
  }
  CloseRecordset(db, handle);
  return found;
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
// leaves the running figures (counter columns) as they are stored. On
// failure `message` holds the reason (empty when the row was gone).
template <class T>
int Save(wcsDatabase& db, T& r, std::string& message) {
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
  return SaveRow(db, d.table, r.wcsuid, r.NativeID, values, message) ? 1 : 0;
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

// Every live row of the table in order of last change, oldest first, or
// ordered by `sortColumn`.
template <class T>
std::vector<T> LoadAll(wcsDatabase& db,
                       const std::vector<std::pair<std::string, std::string>>& equals = {},
                       const std::string& sortColumn = {}, bool ascending = true) {
  std::vector<T> rows;
  int handle = 0;
  if (!CreateRecordset(db, handle)) return rows;
  if (OpenFiltered(db, handle, T::Descriptor().table, equals, sortColumn, ascending)) {
    do {
      rows.emplace_back();
      LoadFromRecordset(db, rows.back(), handle);
    } while (db.RecordsetMoveNext(handle));
  }
  CloseRecordset(db, handle);
  return rows;
}

}  // namespace record
