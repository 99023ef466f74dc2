// The recordset operations of the database object: selection, counting, the
// 50-row page cache, movement, reading, writing and deleting.
#include <algorithm>
#include <atomic>
#include <cstdlib>

#include "db/ReadOnlyCursor.h"
#include "db/RecordsetEntry.h"
#include "db/SqlText.h"
#include "db/wcsDatabase.h"
#include "platform/Text.h"

namespace {

// Stored in query in place of a SELECT for an entry opened for insertion. Sort and delete-all
// compare query against it to refuse such entries.
constexpr const char* kNewRecordset = "NEWRECORDSET";

// Shared by all database objects. The pre-increment in RecordsetCreate makes 1 the first handle,
// and handles are never reused after close, so 0 never names a recordset.
std::atomic<int>& HandleCounter() {
  static std::atomic<int> counter{0};
  return counter;
}

// One handler for the whole process. It is replaced by SetMessageHandler, and while empty,
// messages are dropped.
wcsDatabase::MessageHandler& Messages() {
  static wcsDatabase::MessageHandler handler;
  return handler;
}

// Only tells the installed handler. The calling setter still returns 0 either way.
void InvalidCall(const std::string& operation) {
  if (Messages())
    Messages()(operation + " cannot be called after opening the recordset", "Invalid call");
}

bool IsKnownOperator(const std::string& op) {
  // Matched case-insensitively, so "CONTAINS" is accepted as well.
  static const char* const kOperators[] = {
      "=", "<>", "!=", "<", ">", "<=", ">=", "%", "contains", "startsWith", "endsWith"};
  for (const char* known : kOperators) {
    if (text::EqualsNoCase(op, known)) return true;
  }
  return false;
}

// True when the condition text orders its rows itself: "ORDER BY" outside
// the quoted values of the text.
bool HasOwnOrder(const std::string& clause) {
  // Quoted text is blanked out, so a filter such as name='ORDER BY' does not count as ordering. A
  // doubled quote toggles the flag twice and keeps the state right.
  std::string outside;
  bool quoted = false;
  for (char c : clause) {
    if (c == '\'') {
      quoted = !quoted;
      outside += ' ';
    } else {
      outside += quoted ? ' ' : c;
    }
  }
  return text::ContainsNoCase(outside, "ORDER BY");
}

int IndexOf(const std::vector<std::string>& columns, const std::string& name) {
  for (size_t i = 0; i < columns.size(); ++i) {
    if (text::EqualsNoCase(columns[i], name)) return static_cast<int>(i);
  }
  return -1;
}

// One filter as SQL. Column names were checked when the filter was added;
// literal values go through the quoting helper.
// Keys (wcsuid and the columns ending in "ID" that hold them) and the row
// number are digits: they compare as they are, so their indexes serve the
// lookup, where UPPER() on the column would scan the table.
bool ComparesDirectly(const std::string& column) {
  // The "ID" suffix test is case-sensitive. "locationid" does not match it, so that column is
  // compared through UPPER().
  if (text::EqualsNoCase(column, "NativeID") || text::EqualsNoCase(column, "wcsuid")) return true;
  return column.size() > 2 && column.compare(column.size() - 2, 2, "ID") == 0;
}

std::string Condition(const RecordsetFilter& f) {
  // A column that is not compared directly has both sides upper-cased, which makes the comparison
  // case-insensitive. Filter name contains "ab" becomes UPPER(name) LIKE '%AB%'.
  bool plain = ComparesDirectly(f.column);
  std::string column = plain ? f.column : "UPPER(" + f.column + ")";
  bool like = text::EqualsNoCase(f.op, "contains") || text::EqualsNoCase(f.op, "startsWith") ||
              f.op == "%" || text::EqualsNoCase(f.op, "endsWith");
  std::string value;
  if (f.isExpression) {
    // An expression is inserted without quoting, only wrapped in UPPER() when the column is.
    value = plain ? f.value : "UPPER(" + f.value + ")";
  } else {
    std::string literal = sql::Escape(plain ? f.value : text::ToUpperAscii(f.value));
    if (text::EqualsNoCase(f.op, "contains")) {
      value = "'%" + literal + "%'";
    } else if (text::EqualsNoCase(f.op, "endsWith")) {
      value = "'%" + literal + "'";
    } else if (like) {
      // "startsWith" and "%" both append a trailing wildcard only.
      value = "'" + literal + "%'";
    } else {
      value = "'" + literal + "'";
    }
  }
  if (like) return column + " LIKE " + value;
  // SQL <> never matches NULL, so the IS NULL branch keeps rows with no value. The default
  // isActive<>'N' filter therefore keeps rows whose isActive is NULL.
  if (f.op == "<>") return "(" + column + "<>" + value + " or " + column + " IS NULL " + " )";
  return column + f.op + value;
}

}  // namespace

// Replaces the handler for every database object, since Messages() is process-wide.
void wcsDatabase::SetMessageHandler(MessageHandler handler) { Messages() = std::move(handler); }

// Lookups are case-insensitive, and the first spelling asked for is cached. Empty results return a
// shared static empty list and are not cached.
const std::vector<std::string>& wcsDatabase::TableColumns(const std::string& table) {
  for (const auto& [name, columns] : tableColumns_) {
    if (text::EqualsNoCase(name, table)) return columns;
  }
  std::vector<std::string> names;
  for (const wcsColumnInfo& info : ListColumns(table)) names.push_back(info.name);
  // An unknown table is not remembered: it may be created later.
  static const std::vector<std::string> kNone;
  if (names.empty()) return kNone;
  tableColumns_.emplace_back(table, std::move(names));
  return tableColumns_.back().second;
}

RecordsetEntry* wcsDatabase::FindRecordset(int handle) const {
  for (const auto& entry : recordsets_) {
    if (entry->handle == handle) return entry.get();
  }
  return nullptr;
}

int wcsDatabase::RecordsetCreate(int& handle) {
  // Creation is refused while no temporary folder is set.
  if (tempFolder_.empty()) return 0;
  auto entry = std::make_unique<RecordsetEntry>();
  entry->handle = ++HandleCounter();
  handle = entry->handle;
  recordsets_.push_back(std::move(entry));
  return 1;
}

int wcsDatabase::RecordsetAddFilterColumn(int handle, const std::string& column,
                                          const std::string& op, const std::string& value,
                                          int isExpression, int extra) {
  // Filters are only taken before open. The first refusal is kept, and later refusals do not
  // replace it.
  RecordsetEntry* e = FindRecordset(handle);
  if (!e) return 0;
  if (e->opened) {
    InvalidCall("RecordsetAddFilterColumn");
    return 0;
  }
  // Column names and operators end up in the statement as they are: only
  // plain names and the known operators are taken.
  if (!CheckName(column)) {
    // CheckName leaves its message in lastError_, and that message is copied here.
    if (e->refusedFilter.empty()) e->refusedFilter = lastError_;
    return 0;
  }
  if (!IsKnownOperator(op)) {
    lastError_ = "Invalid filter operator \"" + op + "\"";
    if (e->refusedFilter.empty()) e->refusedFilter = lastError_;
    return 0;
  }
  e->filters.push_back({column, op, value, isExpression, extra, {}});
  return 1;
}

int wcsDatabase::RecordsetSetDistinctClause(int handle, const std::string& clause) {
  RecordsetEntry* e = FindRecordset(handle);
  if (!e) return 0;
  if (e->opened) {
    InvalidCall("RecordsetSetDistinctClause");
    return 0;
  }
  e->distinct = clause;
  return 1;
}

int wcsDatabase::RecordsetSetWhereGroupByAndOrderByClause(int handle, const std::string& clause) {
  RecordsetEntry* e = FindRecordset(handle);
  if (!e) return 0;
  if (e->opened) {
    InvalidCall("RecordsetSetWhereGroupByAndOrderByClause");
    return 0;
  }
  e->whereClause = clause;
  return 1;
}

// Unlike the other setters, this one may be called after open, and takes effect on the next change
// attempt.
int wcsDatabase::RecordsetSetReadOnly(int handle, int readOnly) {
  RecordsetEntry* e = FindRecordset(handle);
  if (!e) return 0;
  e->readOnly = readOnly != 0;
  return 1;
}

bool wcsDatabase::BuildSelect(RecordsetEntry& e) {
  const std::vector<std::string>& columns = TableColumns(e.table);
  if (columns.empty()) {
    lastError_ = "Table " + e.table + " does not contain any columns - Invalid table";
    return false;
  }
  std::string columnList;
  for (const std::string& c : columns) columnList += (columnList.empty() ? "" : ",") + c;
  // A distinct clause replaces the whole column list, so only its expression is selected.
  std::string what = e.distinct.empty() ? columnList : "DISTINCT " + e.distinct;

  // A non-blank caller clause replaces the filters entirely: no location or isActive condition is
  // added then.
  if (!text::TrimBlanks(e.whereClause).empty()) {
    e.whereText = " WHERE " + e.whereClause;
  } else {
    bool hasActive = false;
    for (const RecordsetFilter& f : e.filters)
      hasActive |= text::EqualsNoCase(f.column, "isActive");
    // Added to e.filters itself, unless the caller filtered on isActive in any letter case.
    if (!hasActive) e.filters.push_back({"isActive", "<>", "N", 0, 0, {}});
    // The location condition always comes first and uses locationCode_, and any caller locationid
    // filter is dropped. Because it is always present, the WHERE text is never empty on this path.
    std::vector<RecordsetFilter> used{{"locationid", "=", locationCode_, 0, 0, {}}};
    for (const RecordsetFilter& f : e.filters) {
      if (!text::EqualsNoCase(f.column, "locationid")) used.push_back(f);
    }
    std::string conditions;
    for (const RecordsetFilter& f : used) {
      conditions += (conditions.empty() ? "" : " and ") + Condition(f);
    }
    e.whereText = conditions.empty() ? "" : " WHERE " + conditions;
  }
  e.query = "SELECT " + what + " FROM " + e.table + e.whereText;
  return true;
}

// Counts with the same WHERE text as the selection, so total matches the rows the pages can reach.
// For a distinct selection, count(DISTINCT x) is used.
bool wcsDatabase::CountRows(RecordsetEntry& e) {
  std::string what = e.distinct.empty() ? "*" : "DISTINCT " + e.distinct;
  ReadOnlyCursor cursor(*this, "SELECT count(" + what + ") as TotalMatchingRecordCount FROM " +
                                   e.table + e.whereText);
  if (!cursor.Open()) {
    lastError_ = cursor.Error();
    return false;
  }
  // Next is false both when there are no rows and on errors. An empty Error() means no row came
  // back, so a message naming the statement is made.
  if (!cursor.Next()) {
    lastError_ = cursor.Error().empty() ? "Error executing " + cursor.Statement() : cursor.Error();
    return false;
  }
  // Text that is not a number gives 0 rows.
  e.total = std::strtoll(cursor.Get(size_t{0}).c_str(), nullptr, 10);
  return true;
}

std::string wcsDatabase::OrderClause(const RecordsetEntry& e) const {
  // Defaults to updatedatetime. NativeID in the same direction is added as a tie-breaker, except
  // when sorting by NativeID or for a distinct selection, which does not select it.
  std::string column = e.sortColumn.empty() ? "updatedatetime" : e.sortColumn;
  std::string direction = e.ascending ? " ASC" : " DESC";
  std::string order = " ORDER BY " + column + direction;
  // Rows with equal sort values keep one order from page to page.
  if (e.distinct.empty() && !text::EqualsNoCase(column, "NativeID"))
    order += ", NativeID" + direction;
  return order;
}

int wcsDatabase::RecordsetOpen(int handle, const std::string& table, const std::string& sortColumn,
                               int ascending) {
  // A second open of the same entry is refused.
  RecordsetEntry* e = FindRecordset(handle);
  if (!e || e->opened) return 0;
  if (!connected_) {
    lastError_ = "The database is not open";
    return 0;
  }
  // A refused filter fails the open rather than leave that condition out and select more rows.
  if (!e->refusedFilter.empty()) {
    lastError_ = e->refusedFilter;
    return 0;
  }
  if (!CheckName(table)) return 0;
  if (!sortColumn.empty() && !CheckName(sortColumn)) return 0;
  e->table = table;
  e->sortColumn = sortColumn;
  e->ascending = ascending != 0;
  // The sort column is checked against the table only after the count has run, so an invalid sort
  // still costs a count query.
  if (!BuildSelect(*e) || !CountRows(*e)) return 0;
  const std::vector<std::string>& columns = TableColumns(table);
  if (!sortColumn.empty() && IndexOf(columns, sortColumn) < 0) {
    lastError_ = "Invalid sort column \"" + sortColumn + "\"";
    return 0;
  }
  e->columns = columns;
  // With the page empty, the first read goes to LoadRow, which fetches from the database.
  e->page.clear();
  e->pageStart = 0;
  e->current = 0;
  e->newRow = false;
  e->opened = true;
  return 1;
}

// No count is run and total is 0, so moves and reads fail. Only AddNew, SetValue and Update have
// effect on such an entry.
int wcsDatabase::RecordsetOpenForInsert(int handle, const std::string& table) {
  RecordsetEntry* e = FindRecordset(handle);
  if (!e || e->opened || !CheckName(table)) return 0;
  const std::vector<std::string>& columns = TableColumns(table);
  if (columns.empty()) {
    lastError_ = "Table " + table + " does not contain any columns - Invalid table";
    return 0;
  }
  e->table = table;
  e->columns = columns;
  e->query = kNewRecordset;
  e->total = 0;
  e->opened = true;
  return 1;
}

int wcsDatabase::RecordsetGetCount(int handle, long long& count) {
  RecordsetEntry* e = FindRecordset(handle);
  if (!e || !e->opened) return 0;
  count = e->total;
  return 1;
}

int wcsDatabase::RecordsetSetSort(int handle, const std::string& column, int ascending) {
  RecordsetEntry* e = FindRecordset(handle);
  if (!e || !e->opened || e->query == kNewRecordset) return 0;
  if (!column.empty() && (!CheckName(column) || IndexOf(e->columns, column) < 0)) {
    lastError_ = "Invalid sort column \"" + column + "\"";
    return 0;
  }
  // The current row's edits are written back first, because clearing the page drops their changed
  // flags.
  if (writeBack_) WriteBack(*e);
  e->sortColumn = column;
  e->ascending = ascending != 0;
  e->page.clear();
  e->pageStart = 0;
  e->current = 0;
  return CountRows(*e) ? 1 : 0;
}

bool wcsDatabase::FetchRecordsetPage(RecordsetEntry& e, long long start, long long count) {
  // A condition text of the caller's own may bring its own order.
  bool ownOrder = HasOwnOrder(e.whereClause);
  // The query is the stored SELECT plus the order and the paging clause for rows start to
  // start+count-1.
  ReadOnlyCursor cursor(
      *this, e.query + (ownOrder ? std::string() : OrderClause(e)) + PagingClause(start, count));
  if (!cursor.Open()) {
    lastError_ = cursor.Error();
    return false;
  }
  std::vector<RecordsetRow> rows;
  const size_t width = cursor.Columns().size();
  while (cursor.Next()) {
    RecordsetRow row;
    row.values.reserve(width);
    for (size_t i = 0; i < width; ++i) row.values.push_back(cursor.Get(i));
    // Fresh rows start with no column marked changed.
    row.changed.assign(width, false);
    rows.push_back(std::move(row));
  }
  // The cursor's error is checked after the loop, since Next returns false at the end and on
  // errors alike. On failure the entry's page is not replaced.
  if (!cursor.Error().empty()) {
    lastError_ = cursor.Error();
    return false;
  }
  // A distinct selection has its own columns.
  if (!e.distinct.empty()) e.columns = cursor.Columns();
  e.page = std::move(rows);
  e.pageStart = start;
  return true;
}

bool wcsDatabase::LoadRow(RecordsetEntry& e, long long row) {
  // Fails for an unopened entry and for rows outside 0..total-1, including every row of an empty
  // result.
  if (!e.opened || row < 0 || row >= e.total) return false;
  if (row >= e.pageStart && row < e.pageStart + static_cast<long long>(e.page.size())) return true;
  long long start = row;
  // The page is shifted back so it ends at the last row. With 120 rows and a page size of 50, row
  // 100 loads 70..119. With 30 rows, row 5 gives start -20, which is raised to 0.
  if (start + kPageSize > e.total) start = e.total - kPageSize;
  if (start < 0) start = 0;
  // Unsaved flags on the old page are lost here, so callers write back before moving.
  e.page.clear();
  e.newRow = false;
  if (!FetchRecordsetPage(e, start, kPageSize)) return false;
  // The row can still be missing if the table shrank since the count and fewer rows came back.
  return row >= e.pageStart && row < e.pageStart + static_cast<long long>(e.page.size());
}

bool wcsDatabase::WriteBack(RecordsetEntry& e) {
  // Only the current row is written, either a pending insert with values or a cached row with
  // changed columns. newRow is cleared even when the write fails.
  bool pendingRow = e.newRow && !e.pending.empty();
  long long index = e.current - e.pageStart;
  bool changedRow = !e.newRow && index >= 0 && index < static_cast<long long>(e.page.size()) &&
                    e.page[index].AnyChanged();
  bool ok = true;
  if (pendingRow || changedRow) {
    std::string key, id;
    // The key and NativeID written by RecordsetUpdate are not needed here and are discarded.
    ok = RecordsetUpdate(e.handle, key, id) != 0;
  }
  e.newRow = false;
  return ok;
}

int wcsDatabase::RecordsetMoveFirst(int handle) {
  RecordsetEntry* e = FindRecordset(handle);
  if (!e || !e->opened || e->total < 1) return 0;
  if (writeBack_) WriteBack(*e);
  e->newRow = false;
  // current is set before the load, so on failure it is still 0.
  e->current = 0;
  return LoadRow(*e, 0) ? 1 : 0;
}

int wcsDatabase::RecordsetMoveNext(int handle) {
  RecordsetEntry* e = FindRecordset(handle);
  if (!e || !e->opened || e->current + 1 >= e->total) return 0;
  if (writeBack_) WriteBack(*e);
  e->newRow = false;
  if (!LoadRow(*e, e->current + 1)) return 0;
  // current advances only when the next row is loaded, so a failed fetch leaves the position
  // unchanged.
  ++e->current;
  return 1;
}

int wcsDatabase::RecordsetMove(int handle, long long row) {
  RecordsetEntry* e = FindRecordset(handle);
  if (!e || !e->opened || row < 0 || row >= e->total) return 0;
  if (writeBack_) WriteBack(*e);
  e->newRow = false;
  if (!LoadRow(*e, row)) return 0;
  e->current = row;
  return 1;
}

long long wcsDatabase::RecordsetCurrentRow(int handle) const {
  RecordsetEntry* e = FindRecordset(handle);
  return e ? e->current : -1;
}

int wcsDatabase::RecordsetGetValue(int handle, const std::string& column, std::string& value) {
  RecordsetEntry* e = FindRecordset(handle);
  // LoadRow also checks that the entry is open and current is in range, so the page index below is
  // valid.
  if (!e || !LoadRow(*e, e->current)) return 0;
  int index = IndexOf(e->columns, column);
  const RecordsetRow& row = e->page[e->current - e->pageStart];
  if (index < 0 || index >= static_cast<int>(row.values.size())) return 0;
  value = row.values[index];
  return 1;
}

int wcsDatabase::RecordsetGetDouble(int handle, const std::string& column, double& value) {
  std::string textValue;
  if (!RecordsetGetValue(handle, column, textValue)) return 0;
  value = text::ToDouble(textValue);
  return 1;
}

int wcsDatabase::RecordsetGetInteger(int handle, const std::string& column, int& value) {
  std::string textValue;
  if (!RecordsetGetValue(handle, column, textValue)) return 0;
  // Text that is not an integer reads as 0, and the call still succeeds.
  value = std::atoi(textValue.c_str());
  return 1;
}

int wcsDatabase::RecordsetSetValue(int handle, const std::string& column,
                                   const std::string& value) {
  RecordsetEntry* e = FindRecordset(handle);
  if (!e || !e->opened) return 0;
  // Key columns are refused without setting lastError_.
  if (text::EqualsNoCase(column, "wcsuid") || text::EqualsNoCase(column, "NativeID")) return 0;
  if (e->readOnly) {
    lastError_ = "Read-only recordsets cannot be modified";
    return 0;
  }
  if (e->newRow) {
    // On a new row, values collect in pending. Setting a column again overwrites its earlier
    // value, and the table's spelling of the name is stored.
    for (wcsColumnValue& pair : e->pending) {
      if (text::EqualsNoCase(pair.column, column)) {
        pair.value = value;
        return 1;
      }
    }
    int index = IndexOf(e->columns, column);
    if (index < 0) return 0;
    e->pending.push_back({e->columns[index], value});
    return 1;
  }
  if (!LoadRow(*e, e->current)) return 0;
  int index = IndexOf(e->columns, column);
  RecordsetRow& row = e->page[e->current - e->pageStart];
  if (index < 0 || index >= static_cast<int>(row.values.size())) return 0;
  // The cached value is changed at once, and the flag marks it for the next update.
  row.values[index] = value;
  row.changed[index] = true;
  return 1;
}

int wcsDatabase::RecordsetAddNew(int handle) {
  RecordsetEntry* e = FindRecordset(handle);
  if (!e || !e->opened) return 0;
  if (e->readOnly) {
    lastError_ = "Read-only recordsets cannot be modified";
    return 0;
  }
  // Any edits to the previous row are written back before pending is cleared for the new one.
  if (writeBack_) WriteBack(*e);
  e->pending.clear();
  e->newRow = true;
  return 1;
}

int wcsDatabase::RecordsetUpdate(int handle, std::string& wcsuid, std::string& nativeId) {
  RecordsetEntry* e = FindRecordset(handle);
  if (!e || !e->opened) return 0;
  if (e->readOnly) {
    lastError_ = "Read-only recordsets cannot be modified";
    return 0;
  }
  if (e->newRow) {
    // pending is taken and newRow cleared before InsertRecord runs, so a failed insert does not
    // run again on the next move or close.
    std::vector<wcsColumnValue> values = std::move(e->pending);
    e->pending.clear();
    // A failed insert is reported once, not tried again on the next move.
    e->newRow = false;
    return InsertRecord(e->table, values, wcsuid, nativeId);
  }
  if (!LoadRow(*e, e->current)) {
    lastError_ = "Invalid recordset index";
    return 0;
  }
  RecordsetRow& row = e->page[e->current - e->pageStart];
  int keyIndex = IndexOf(e->columns, "wcsuid");
  if (keyIndex < 0) {
    lastError_ = "Invalid recordset index";
    return 0;
  }
  std::vector<wcsColumnValue> changed;
  // Only columns marked changed are sent. The flags are cleared before UpdateRecord, so a failed
  // update is not retried either.
  for (size_t i = 0; i < row.values.size() && i < e->columns.size(); ++i) {
    if (row.changed[i]) changed.push_back({e->columns[i], row.values[i]});
  }
  std::fill(row.changed.begin(), row.changed.end(), false);
  // The key is read from the cached row and returned to the caller along with NativeID, when the
  // table has that column.
  wcsuid = row.values[keyIndex];
  int nativeIndex = IndexOf(e->columns, "NativeID");
  if (nativeIndex >= 0) nativeId = row.values[nativeIndex];
  return UpdateRecord(e->table, changed, wcsuid);
}

int wcsDatabase::RecordsetDeleteCurrent(int handle) {
  RecordsetEntry* e = FindRecordset(handle);
  if (!e || !LoadRow(*e, e->current)) return 0;
  if (e->readOnly) {
    lastError_ = "Read-only recordsets cannot be modified";
    return 0;
  }
  int keyIndex = IndexOf(e->columns, "wcsuid");
  if (keyIndex < 0) return 0;
  // Deletes by wcsuid only. total and the cached page are left as they were.
  return ExecuteSQL("DELETE FROM " + e->table + " WHERE wcsuid=" +
                    sql::Quote(e->page[e->current - e->pageStart].values[keyIndex]));
}

int wcsDatabase::RecordsetDelete(int handle) {
  RecordsetEntry* e = FindRecordset(handle);
  if (!e || !e->opened || e->query == kNewRecordset) return 0;
  if (e->readOnly) {
    lastError_ = "Read-only recordsets cannot be modified";
    return 0;
  }
  int ok = 1;
  if (e->total > 0) {
    bool ownOrder = HasOwnOrder(e->whereClause);
    // Deletes exactly the selected rows, 0 to total-1 in the usual order, through a nested SELECT
    // that returns their keys.
    ok = ExecuteSQL("DELETE FROM " + e->table + " WHERE wcsuid IN ( SELECT wcsuid FROM (" +
                    e->query + (ownOrder ? std::string() : OrderClause(*e)) +
                    PagingClause(0, e->total) + ") foo );");
  }
  e->current = 0;
  e->pageStart = 0;
  e->page.clear();
  e->newRow = false;
  // After the delete, the count is rerun. A failed recount returns 0 even if the delete succeeded.
  if (!CountRows(*e)) return 0;
  return ok;
}

int wcsDatabase::RecordsetDiscardChanges(int handle) {
  RecordsetEntry* e = FindRecordset(handle);
  if (!e) return 0;
  e->newRow = false;
  e->pending.clear();
  // Only the flags are cleared. Edited values stay in the cached page until it is fetched again.
  for (RecordsetRow& row : e->page) std::fill(row.changed.begin(), row.changed.end(), false);
  return 1;
}

int wcsDatabase::RecordsetClose(int handle) {
  RecordsetEntry* e = FindRecordset(handle);
  if (!e) return 0;
  // Pending edits are written back before the entry is destroyed. The entry pointer must not be
  // used after the erase.
  if (e->opened && writeBack_) WriteBack(*e);
  recordsets_.erase(std::remove_if(recordsets_.begin(), recordsets_.end(),
                                   [handle](const auto& r) { return r->handle == handle; }),
                    recordsets_.end());
  return 1;
}
