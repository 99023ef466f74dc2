/*
 * Lists a table's live rows for a maintenance screen: one SELECT of the key, the listed columns
 * and the search column, then a natural-order sort on the search column and a cut to `limit` rows.
 */
#include "screens/RecordRows.h"

#include <algorithm>
#include <utility>

#include "db/ReadOnlyCursor.h"
#include "db/SqlText.h"
#include "db/wcsDatabase.h"
#include "model/Record.h"
#include "platform/Text.h"

std::vector<std::vector<std::string>> ReadMaintenanceRows(wcsDatabase& db, const std::string& table,
                                                          const std::vector<std::string>& columns,
                                                          const std::string& searchColumn,
                                                          const std::string& search, int limit) {
  std::vector<std::vector<std::string>> rows;
  // Names go into the SQL text itself, so any name that is not plain returns no rows.
  if (!sql::IsPlainName(table) || (!searchColumn.empty() && !sql::IsPlainName(searchColumn))) {
    return rows;
  }
  std::string list = "wcsuid";
  for (const std::string& column : columns) {
    if (!sql::IsPlainName(column)) return rows;
    list += "," + column;
  }
  if (!searchColumn.empty()) list += "," + searchColumn;
  std::string where = record::LiveRows(db);
  // Case-blind for ASCII letters: the column and the search text are both upper-cased.
  if (!search.empty() && !searchColumn.empty()) {
    where +=
        " AND UPPER(" + searchColumn + ") LIKE " + sql::LikeContaining(text::ToUpperAscii(search));
  }
  ReadOnlyCursor cursor(
      db, "SELECT " + list + " FROM " + table + " WHERE " + where + " ORDER BY NativeID");
  if (!cursor.Open()) return rows;
  std::vector<std::pair<std::string, std::vector<std::string>>> keyed;
  while (cursor.Next()) {
    std::vector<std::string> row;
    // Index 0 is wcsuid, so each row is the key followed by the columns in request order.
    for (size_t i = 0; i <= columns.size(); ++i) row.push_back(cursor.Get(i));
    keyed.emplace_back(searchColumn.empty() ? std::string() : cursor.Get(columns.size() + 1),
                       std::move(row));
  }
  // Stable, so rows with equal sort keys keep their NativeID order.
  std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) {
    return text::NaturalLess(a.first, b.first);
  });
  for (auto& [sortKey, row] : keyed) {
    // The limit applies after sorting; a limit of 0 or less yields no rows.
    if (static_cast<int>(rows.size()) >= limit) break;
    rows.push_back(std::move(row));
  }
  return rows;
}
