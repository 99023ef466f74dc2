/*
 * Turns a table's columns and a query's rows into plain strings that a test can compare with
 * EXPECT_EQ. ExpectedColumns spells out a compact column list, DeclaredColumns reads the columns
 * the database reports after the system ones, and Rows runs a query through a read-only cursor.
 */
#include "support/SchemaSupport.h"

#include <gtest/gtest.h>

#include <sstream>

#include "db/ReadOnlyCursor.h"
#include "db/wcsDatabase.h"

std::vector<std::string> ExpectedColumns(const std::string& compact) {
  std::vector<std::string> columns;
  std::istringstream in(compact);
  for (std::string token; in >> token;) {
    size_t colon = token.find(':');
    // The text after the colon is the length, except D, which gives a decimal(30,2) column:
    // "Qty:10" becomes "Qty varchar(10)".
    std::string length = token.substr(colon + 1);
    columns.push_back(token.substr(0, colon) + " " +
                      (length == "D" ? "decimal(30,2)" : "varchar(" + length + ")"));
  }
  return columns;
}

std::vector<std::string> DeclaredColumns(wcsDatabase& db, const std::string& table) {
  static const std::vector<std::string> kSystem{
      "NativeID",       "wcsuid",     "lastupdatedate", "lastupdatetime",
      "updatedatetime", "locationid", "isactive",       "CreatedDate"};
  std::vector<wcsColumnInfo> all = db.ListColumns(table);
  std::vector<std::string> declared;
  for (size_t i = 0; i < all.size(); ++i) {
    // The first eight reported columns are only checked against the system names, by position;
    // each later column is returned.
    if (i < kSystem.size()) {
      EXPECT_EQ(all[i].name, kSystem[i]) << table;
    } else {
      declared.push_back(all[i].name + " " + all[i].type);
    }
  }
  return declared;
}

std::vector<std::string> Rows(wcsDatabase& db, const std::string& statement) {
  std::vector<std::string> rows;
  ReadOnlyCursor cursor(db, statement);
  EXPECT_TRUE(cursor.Open()) << cursor.Error();
  while (cursor.Next()) {
    std::string row;
    // Values are joined with no leading bar: a row of "RING" and 10 becomes "RING|10".
    for (size_t i = 0; i < cursor.Columns().size(); ++i) row += (i ? "|" : "") + cursor.Get(i);
    rows.push_back(row);
  }
  return rows;
}
