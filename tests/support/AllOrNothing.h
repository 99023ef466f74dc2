// The all-or-nothing check of a write of several rows: the write is run once
// for every statement it makes, that statement failing (a ROLLBACK is let
// through), and each time every table must be exactly as before; then once
// without a failure, when it must succeed and change something.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "db/ReadOnlyCursor.h"
#include "db/wcsDatabase.h"

namespace testsupport {

// Every row of every table, as text (rows in text order, whatever order the
// engine keeps them in).
inline std::string Dump(wcsDatabase& db) {
  std::vector<std::string> lines;
  for (const std::string& table : db.ListTables()) {
    ReadOnlyCursor rows(db, "SELECT * FROM " + table);
    EXPECT_TRUE(rows.Open()) << rows.Error();
    while (rows.Next()) {
      std::string line = table;
      for (size_t i = 0; i < rows.Columns().size(); ++i) line += "|" + rows.Get(i);
      lines.push_back(std::move(line));
    }
  }
  std::sort(lines.begin(), lines.end());
  std::string dump;
  for (const std::string& line : lines) dump += line + "\n";
  return dump;
}

inline void ExpectAllOrNothing(wcsDatabase& db, const std::string& what,
                               const std::function<int()>& write) {
  SCOPED_TRACE(what);
  const std::string before = Dump(db);
  for (int n = 1;; ++n) {
    int count = 0;
    bool failed = false;
    db.SetStatementHook([&](std::string_view statement, std::string& error) {
      if (statement.rfind("ROLLBACK", 0) == 0 || ++count != n) return true;
      failed = true;
      error = "disk I/O error";
      return false;
    });
    const int result = write();
    db.SetStatementHook({});
    if (!failed) {
      EXPECT_EQ(result, 1) << "with no failure";
      EXPECT_NE(Dump(db), before) << "the write changed nothing";
      EXPECT_GT(n, 2);
      return;
    }
    EXPECT_EQ(result, 0) << "statement " << n << " failed";
    ASSERT_EQ(Dump(db), before) << "statement " << n << " failed";
  }
}

}  // namespace testsupport
