/*
 * Counts the live rows of each declared table whose reference columns hold one row's key, and
 * turns the non-zero counts into a phrase for a message. CountUses runs one count query per table
 * that has a column referring to the given table, ORing those columns together. DescribeUses joins
 * the counts it kept.
 */
#include "model/References.h"

#include "db/ReadOnlyCursor.h"
#include "db/SqlText.h"
#include "db/wcsDatabase.h"
#include "model/Record.h"
#include "model/UpgradeSchema.h"
#include "platform/Text.h"

bool CountUses(wcsDatabase& db, const std::string& table, const std::string& key,
               std::vector<RowUse>& uses, std::string& message) {
  uses.clear();
  for (const TableSchema* schema : DeclaredTables()) {
    std::string condition;
    for (const ColumnSchema& column : schema->columns) {
      if (!text::EqualsNoCase(column.references, table)) continue;
      if (!condition.empty()) condition += " OR ";
      condition += column.name + "=" + sql::Quote(key);
    }
    if (condition.empty()) continue;
    std::string statement = "SELECT count(*) FROM " + schema->table + " WHERE (" + condition +
                            ") AND " + sql::LiveRow();
    // In a table that refers to itself, the row's own key is left out, so a row pointing at itself
    // is not a use of itself.
    if (text::EqualsNoCase(schema->table, table)) statement += " AND wcsuid<>" + sql::Quote(key);
    ReadOnlyCursor cursor(db, statement);
    if (!cursor.Open() || !cursor.Next()) {
      message = cursor.Error();
      return false;
    }
    const long long count = text::ToInteger(cursor.Get(size_t{0}), 0);
    if (count > 0) uses.push_back({schema->table, count});
  }
  return true;
}

std::string DescribeUses(const std::vector<RowUse>& uses) {
  std::string text;
  for (size_t i = 0; i < uses.size(); ++i) {
    // With three uses, the second is joined with ", " and the third with " and ", giving "a, b and
    // c"; a single use gets no joiner.
    if (i > 0) text += i + 1 == uses.size() ? " and " : ", ";
    text += std::to_string(uses[i].count) + " " + uses[i].table +
            (uses[i].count == 1 ? " row" : " rows");
  }
  return text;
}
