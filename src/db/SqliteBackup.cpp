#include "db/SqliteBackup.h"

#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <thread>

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

std::string IntegrityCheck(sqlite3* db) {
  std::string answer, error;
  return QueryText(db, "PRAGMA integrity_check", answer, error) ? answer : error;
}

bool CopyVerified(sqlite3* source, const std::string& target, std::string& error,
                  const StageHook& hook) {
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
  // Written with a full sync, and left as one plain file: a backup needs no
  // log beside it to be read.
  bool ok = Run(copy, "PRAGMA synchronous=FULL", reason) && CopyPages(source, copy, reason) &&
            Run(copy, "PRAGMA journal_mode=DELETE", reason);
  if (ok) {
    Stage(hook, "copied");
    const std::string answer = IntegrityCheck(copy);
    if (answer != "ok") {
      ok = false;
      reason = "the copy did not pass its integrity check (" + answer + ")";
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

bool CopyFileVerified(const std::string& source, const std::string& target, std::string& error,
                      const StageHook& hook) {
  sqlite3* db = OpenFile(source, SQLITE_OPEN_READONLY, error);
  if (!db) return false;
  const bool ok = CopyVerified(db, target, error, hook);
  sqlite3_close(db);
  return ok;
}

bool CheckFile(const std::string& path, std::string& error) {
  if (!folders::FileExists(path)) {
    error = path + " does not exist";
    return false;
  }
  sqlite3* db = OpenFile(path, SQLITE_OPEN_READONLY, error);
  if (!db) return false;
  const std::string answer = IntegrityCheck(db);
  sqlite3_close(db);
  if (answer == "ok") return true;
  error = answer == "file is not a database" ? path + " is not a database"
                                             : path + " is damaged (" + answer + ")";
  return false;
}

}  // namespace sqlitebackup
