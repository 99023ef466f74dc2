// Declaring tables costs a statement per column; a test program declares the
// same tables for every test. Each set is declared once per program into a
// template file, and every test opens a copy of it.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <system_error>

#include "db/wcsDatabase.h"
#include "model/UpgradeSchema.h"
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

// Opens `db` on a fresh copy, at `path`, of a new database as the schema pass
// leaves it (every table, the rows it seeds). Every test program of the build
// runs each test as a process of its own, and the pass is the larger part of
// a short test's time (more so under the sanitizers), so the database is
// built once for each build of the test program, in the build's test cache,
// and copied by every later test.
inline bool OpenUpgraded(wcsDatabase& db, const std::string& path) {
  namespace fs = std::filesystem;
  struct stat program {};
  std::string file;
  if (::stat("/proc/self/exe", &program) == 0) {
    const fs::path cache = ZADO_TEST_CACHE;
    std::error_code ignored;
    fs::create_directories(cache, ignored);
    const std::string name = fs::read_symlink("/proc/self/exe", ignored).filename().string();
    file = (cache / (name + "-" + std::to_string(program.st_size) + "-" +
                     std::to_string(program.st_mtim.tv_sec) + "." +
                     std::to_string(program.st_mtim.tv_nsec) + ".db"))
               .string();
    if (!fs::exists(file)) {
      // The copies of earlier builds of this program go.
      for (const auto& old : fs::directory_iterator(cache, ignored)) {
        const std::string oldName = old.path().filename().string();
        if (oldName.rfind(name + "-", 0) == 0 && oldName.size() > 3 &&
            oldName.compare(oldName.size() - 3, 3, ".db") == 0) {
          fs::remove(old.path(), ignored);
        }
      }
      // Made aside and renamed into place: a test running at the same time
      // copies a whole file or makes its own.
      const std::string made = file + "." + std::to_string(::getpid());
      wcsDatabase builder;
      if (!builder.Open(made, "", "", 0, "", "", 0)) return false;
      UpgradeSchema(builder);
      builder.Close();
      fs::rename(made, file, ignored);
      if (ignored) return false;
    }
  }
  if (file.empty()) {
    if (!db.Open(path, "", "", 0, "", "", 0)) return false;
    UpgradeSchema(db);
    return true;
  }
  std::error_code error;
  fs::copy_file(file, path, fs::copy_options::overwrite_existing, error);
  if (error) return false;
  return db.Open(path, "", "", 0, "", "", 0) != 0;
}

}  // namespace testsupport
