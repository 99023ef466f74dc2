// Declaring tables costs a statement per column; a test program declares the
// same tables for every test. Each set is declared once per program into a
// template file, and every test opens a copy of it.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <system_error>

#include "db/wcsDatabase.h"
#include "support/PgSupport.h"
#include "support/TestSupport.h"

namespace testsupport {

// Opens `db` on a fresh copy, at `path`, of the database that `declare`
// builds for `name` (built on first use, in one transaction). A program run
// on the PostgreSQL server gets a fresh database there instead.
inline bool OpenFromTemplate(wcsDatabase& db, const std::string& path, const std::string& name,
                             const std::function<void(wcsDatabase&)>& declare) {
  if (UsingPostgres()) {
    const std::string database = NewPostgresDatabaseFrom(name, declare);
    return !database.empty() && OpenPostgres(db, database);
  }
  static TempFolder folder;
  static std::map<std::string, std::string> made;
  auto it = made.find(name);
  if (it == made.end()) {
    const std::string file = folder.File(name + ".db");
    wcsDatabase builder;
    if (!builder.Open(file, "", "", 0, "", "", 0)) return false;
    builder.BeginTransaction();
    declare(builder);
    if (!builder.CommitTransaction()) return false;
    builder.Close();
    it = made.emplace(name, file).first;
  }
  std::error_code error;
  std::filesystem::copy_file(it->second, path, std::filesystem::copy_options::overwrite_existing,
                             error);
  if (error) return false;
  return db.Open(path, "", "", 0, "", "", 0) != 0;
}

}  // namespace testsupport
