#include "db/SqliteBackup.h"

#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <thread>

#include "db/SqlText.h"
#include "platform/Folders.h"

namespace sqlitebackup {

namespace {

constexpr std::string_view kPartialEnd = ".partial";

void Stage(const StageHook& hook, std::string_view stage) {
  if (hook) hook(stage);
}

// Opens a file with the given flags and waits for a busy database.
sqlite3* OpenFile(const std::string& path, int flags, std::string& error) {
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK) {
    error = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    sqlite3_close(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, 5000);
  return db;
}

bool Run(sqlite3* db, const char* statement, std::string& error) {
  char* message = nullptr;
  if (sqlite3_exec(db, statement, nullptr, nullptr, &message) == SQLITE_OK) return true;
  error = message ? message : sqlite3_errmsg(db);
  sqlite3_free(message);
  return false;
}

// The pages of `source` into `target`; a database busy with another
// connection's write is waited for, a little at a time.
bool CopyPages(sqlite3* source, sqlite3* target, std::string& error) {
  sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main");
  if (!backup) {
    error = sqlite3_errmsg(target);
    return false;
  }
  int rc = SQLITE_OK;
  for (int waits = 0; waits < 500; ++waits) {
    rc = sqlite3_backup_step(backup, -1);
    if (rc != SQLITE_BUSY && rc != SQLITE_LOCKED) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  sqlite3_backup_finish(backup);
  if (rc != SQLITE_DONE) {
    const int code = sqlite3_errcode(target);
    error = code != SQLITE_OK ? sqlite3_errmsg(target) : sqlite3_errstr(rc);
    return false;
  }
  return true;
}

// The most of a file a check reads through mapped memory.
constexpr const char* kMappedBytes = "PRAGMA mmap_size=1073741824";

void ReadThroughMemory(sqlite3* db) { sqlite3_exec(db, kMappedBytes, nullptr, nullptr, nullptr); }

// Holds one moment of a connection's database from Begin to End (or its
// end): a read transaction, unless the connection is in a transaction of
// its own already, or none is wanted (a null connection).
class Snapshot {
 public:
  explicit Snapshot(sqlite3* db) : db_(db && sqlite3_get_autocommit(db) ? db : nullptr) {}
  ~Snapshot() { End(); }
  Snapshot(const Snapshot&) = delete;
  Snapshot& operator=(const Snapshot&) = delete;
  bool Begin(std::string& error) {
    if (!db_) return true;
    std::string ignored;
    held_ = Run(db_, "BEGIN", error) &&
            QueryText(db_, "SELECT count(*) FROM sqlite_master", ignored, error);
    if (!held_) End();
    return held_;
  }
  void End() {
    if (db_ && !sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    held_ = false;
  }

 private:
  sqlite3* db_;
  bool held_ = false;
};

// Whether the copy holds as many rows in every table as were counted in the
// database; the first difference in `reason` when it does not.
bool SameRows(sqlite3* copy, const std::vector<std::pair<std::string, long long>>& counted,
              std::string& reason) {
  std::vector<std::pair<std::string, long long>> found;
  if (!CountRows(copy, found, reason)) {
    reason = "the rows of the copy cannot be counted (" + reason + ")";
    return false;
  }
  if (found == counted) return true;
  for (const auto& [table, rows] : counted) {
    long long inCopy = -1;
    for (const auto& [name, count] : found) {
      if (name == table) inCopy = count;
    }
    if (inCopy == rows) continue;
    reason = "the copy did not pass its quick check (table " + table + ": " +
             (inCopy < 0 ? std::string("missing") : std::to_string(inCopy) + " rows") +
             " in the copy, " + std::to_string(rows) + " in the database)";
    return false;
  }
  reason = "the copy did not pass its quick check (it holds tables the database does not)";
  return false;
}

}  // namespace

std::string PartialName(const std::string& target) {
  return folders::FolderOf(target) + "/." + folders::NameOf(target) + "." +
         std::to_string(::getpid()) + std::string(kPartialEnd);
}

bool IsPartialName(std::string_view name) {
  // The copy's own journal or log, which SQLite keeps beside it while it
  // writes, is part of it.
  for (std::string_view side : {"-journal", "-wal", "-shm"}) {
    if (name.size() > side.size() && name.substr(name.size() - side.size()) == side) {
      name.remove_suffix(side.size());
      break;
    }
  }
  return name.size() > kPartialEnd.size() + 1 && name.front() == '.' &&
         name.substr(name.size() - kPartialEnd.size()) == kPartialEnd;
}

bool QueryText(sqlite3* db, const std::string& query, std::string& value, std::string& error) {
  value.clear();
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, query.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(db);
    sqlite3_finalize(statement);
    return false;
  }
  const int rc = sqlite3_step(statement);
  const bool ok = rc == SQLITE_ROW || rc == SQLITE_DONE;
  if (rc == SQLITE_ROW) {
    const unsigned char* text = sqlite3_column_text(statement, 0);
    if (text) value = reinterpret_cast<const char*>(text);
  } else if (!ok) {
    error = sqlite3_errmsg(db);
  }
  sqlite3_finalize(statement);
  return ok;
}

std::string IntegrityCheck(sqlite3* db, Check check) {
  std::string answer, error;
  const char* pragma = check == Check::kQuick ? "PRAGMA quick_check" : "PRAGMA integrity_check";
  return QueryText(db, pragma, answer, error) ? answer : error;
}

bool CountRows(sqlite3* db, std::vector<std::pair<std::string, long long>>& counts,
               std::string& error) {
  counts.clear();
  sqlite3_stmt* tables = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name", -1,
                         &tables, nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(db);
    sqlite3_finalize(tables);
    return false;
  }
  while (sqlite3_step(tables) == SQLITE_ROW) {
    const unsigned char* name = sqlite3_column_text(tables, 0);
    if (name) counts.emplace_back(reinterpret_cast<const char*>(name), 0);
  }
  sqlite3_finalize(tables);
  for (auto& [table, count] : counts) {
    std::string value;
    if (!QueryText(db, "SELECT count(*) FROM " + sql::QuoteName(table), value, error)) return false;
    count = std::atoll(value.c_str());
  }
  return true;
}

bool CopyVerified(sqlite3* source, const std::string& target, std::string& error,
                  const StageHook& hook, Check check) {
  if (!source) {
    error = "The database is not open";
    return false;
  }
  if (folders::FileExists(target)) {
    error = target + " already exists";
    return false;
  }
  const std::string partial = PartialName(target);
  folders::RemoveFile(partial);
  auto fail = [&](const std::string& why) {
    error = why;
    for (const char* side : {"", "-journal", "-wal", "-shm"}) folders::RemoveFile(partial + side);
    return false;
  };
  std::string reason;
  sqlite3* copy = OpenFile(partial, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, reason);
  if (!copy)
    return fail("The backup file cannot be created in " + folders::FolderOf(target) + ": " +
                reason);
  // The quick check counts the rows of the database as they were copied: a
  // connection outside a transaction holds that moment until it has
  // counted them.
  Snapshot snapshot(check == Check::kQuick ? source : nullptr);
  std::vector<std::pair<std::string, long long>> counted;
  // Written with a full sync, and left as one plain file: a backup needs no
  // log beside it to be read.
  bool ok = Run(copy, "PRAGMA synchronous=FULL", reason) && snapshot.Begin(reason) &&
            CopyPages(source, copy, reason) && Run(copy, "PRAGMA journal_mode=DELETE", reason);
  if (ok && check == Check::kQuick) {
    ok = CountRows(source, counted, reason);
    snapshot.End();
  }
  // The check reads the whole copy: through memory it maps, not a read
  // call for every page.
  if (ok) ReadThroughMemory(copy);
  if (ok) {
    Stage(hook, "copied");
    const std::string answer = IntegrityCheck(copy, check);
    if (answer != "ok") {
      ok = false;
      reason = std::string("the copy did not pass its ") +
               (check == Check::kQuick ? "quick check" : "integrity check") + " (" + answer + ")";
    } else if (check == Check::kQuick) {
      ok = SameRows(copy, counted, reason);
    }
  }
  if (sqlite3_close(copy) != SQLITE_OK && ok) {
    ok = false;
    reason = "the copy could not be closed";
  }
  if (!ok)
    return fail("The backup could not be written to " + folders::FolderOf(target) + ": " + reason);
  Stage(hook, "checked");
  if (!folders::MoveNoReplace(partial, target, reason)) {
    return fail("The backup could not be given its name: " + reason);
  }
  folders::SyncFolder(folders::FolderOf(target));
  Stage(hook, "placed");
  return true;
}

sqlite3* OpenReadOnly(const std::string& path, std::string& error) {
  return OpenFile(path, SQLITE_OPEN_READONLY, error);
}

bool CopyFileVerified(const std::string& source, const std::string& target, std::string& error,
                      const StageHook& hook, Check check) {
  sqlite3* db = OpenReadOnly(source, error);
  if (!db) return false;
  const bool ok = CopyVerified(db, target, error, hook, check);
  sqlite3_close(db);
  return ok;
}

bool CheckFile(const std::string& path, std::string& error, Check check) {
  if (!folders::FileExists(path)) {
    error = path + " does not exist";
    return false;
  }
  sqlite3* db = OpenReadOnly(path, error);
  if (!db) return false;
  ReadThroughMemory(db);
  const std::string answer = IntegrityCheck(db, check);
  sqlite3_close(db);
  if (answer == "ok") return true;
  error = answer == "file is not a database" ? path + " is not a database"
                                             : path + " is damaged (" + answer + ")";
  return false;
}

}  // namespace sqlitebackup
