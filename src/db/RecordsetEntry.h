// A recordset's state inside the database object.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "db/IDatabase.h"
#include "db/RecordsetFilter.h"

struct RecordsetRow {
  std::vector<std::string> values;  // in the order of the result's columns
  std::vector<bool> changed;        // per column: set since the row was read
  bool AnyChanged() const {
    return std::find(changed.begin(), changed.end(), true) != changed.end();
  }
};

struct RecordsetEntry {
  int handle = 0;
  bool opened = false;
  bool readOnly = false;
  long long total = 0;
  long long current = 0;
  long long pageStart = 0;
  std::string table;
  std::string sortColumn;
  bool ascending = true;
  std::string distinct;
  std::string whereClause;
  std::vector<RecordsetFilter> filters;
  // The message of a filter that was refused; the open then fails with it
  // rather than select more rows than the caller asked for.
  std::string refusedFilter;
  std::vector<std::string> columns;
  std::vector<RecordsetRow> page;
  bool newRow = false;
  std::vector<wcsColumnValue> pending;
  std::string query;      // the SELECT without order and paging
  std::string whereText;  // " WHERE ..." or empty
};
