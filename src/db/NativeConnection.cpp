#include "db/NativeConnection.h"

#include <sqlite3.h>

#include <charconv>
#include <filesystem>
#include <system_error>

namespace {
// Read-write, create when missing, no mutex: the handle belongs to the user
// interface thread only.
constexpr int kOpenFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
// Reading only, the file named as a URI (for its parameters).
constexpr int kReadOnlyFlags = SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX;
// The most statements kept: a screen's queries come in a few dozen shapes.
constexpr size_t kMostKept = 128;
// How long a statement waits for another connection's lock.
constexpr int kBusyMilliseconds = 5000;
// How long the checkpoint at close waits for another connection.
constexpr int kCheckpointWaitMilliseconds = 250;

// Opens `name` with `flags`; null with `error` set when it cannot.
sqlite3* OpenHandle(const std::string& name, int flags, std::string& error) {
  sqlite3* handle = nullptr;
  const int rc = sqlite3_open_v2(name.c_str(), &handle, flags, nullptr);
  if (rc != SQLITE_OK) {
    error = handle ? sqlite3_errmsg(handle) : sqlite3_errstr(rc);
    sqlite3_close(handle);
    return nullptr;
  }
  // Another program (or a second window) may hold the file briefly.
  sqlite3_busy_timeout(handle, kBusyMilliseconds);
  return handle;
}

// Reads the file's schema, which needs everything a read needs. SQLITE_OK,
// or the code of the failure with SQLite's message in `error`.
int ReadSchema(sqlite3* handle, std::string& error) {
  char* message = nullptr;
  const int rc =
      sqlite3_exec(handle, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, &message);
  if (rc != SQLITE_OK) error = message ? message : sqlite3_errmsg(handle);
  sqlite3_free(message);
  return rc;
}

// The URI that opens the file as it lies, for reading only, without the
// files beside it that a file in write-ahead-log mode is read through (on
// storage that cannot be written they can neither be made nor shared).
std::string UnchangingUri(const std::string& path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (char c : path) {
    if (c == '%' || c == '?' || c == '#') {
      const auto byte = static_cast<unsigned char>(c);
      uri += '%';
      uri += kHex[byte >> 4];
      uri += kHex[byte & 0xF];
    } else {
      uri += c;
    }
  }
  return uri + "?immutable=1";
}

bool HoldsChanges(const std::string& logPath) {
  std::error_code failed;
  const auto size = std::filesystem::file_size(logPath, failed);
  return !failed && size > 0;
}

}  // namespace

NativeConnection::~NativeConnection() { Close(); }

bool NativeConnection::Open(const std::string& path, std::string& error) {
  // The old file stays open until the new one has opened.
  sqlite3* handle = OpenHandle(path, kOpenFlags, error);
  if (!handle) return false;
  std::string why;
  const int read = ReadSchema(handle, why);
  // Random bytes, a file cut short, a damaged one: refused here, before
  // anything is read from it or written into it.
  if ((read & 0xFF) == SQLITE_NOTADB || (read & 0xFF) == SQLITE_CORRUPT) {
    sqlite3_close(handle);
    error = "The file " + path + " is not a database, or it is damaged: " + why;
    return false;
  }
  // A file in write-ahead-log mode on storage that cannot be written (a
  // read-only folder or disk) opens, but no read gets through: the files
  // it is read through cannot be made beside it.
  if ((read & 0xFF) == SQLITE_CANTOPEN || (read & 0xFF) == SQLITE_READONLY) {
    sqlite3_close(handle);
    // A reader of the file alone would miss the changes still in its log
    // (or half undone in its journal): better no database than one without
    // the last sales.
    for (const std::string& log : {path + "-wal", path + "-journal"}) {
      if (!HoldsChanges(log)) continue;
      error = "The database " + path +
              " cannot be opened: it lies where it cannot be written, and its latest changes "
              "are still in " +
              log +
              ", which can only be read where it can be written. Copy both files to a folder "
              "that can be written and open the copy there.";
      return false;
    }
    // Without a log the file holds everything: it is read as it lies.
    handle = OpenHandle(UnchangingUri(path), kReadOnlyFlags, error);
    if (!handle) return false;
    if (ReadSchema(handle, why) != SQLITE_OK) {
      sqlite3_close(handle);
      error = "The database " + path + " cannot be read: " + why;
      return false;
    }
  }
  Close();
  handle_ = handle;
  UseDurableJournal();
  return true;
}

bool NativeConnection::IsReadOnly() const {
  return handle_ && sqlite3_db_readonly(handle_, "main") == 1;
}

// A write-ahead log with a full sync at every commit: a committed sale is on
// the disk before the till goes on (it survives a power cut), a commit
// appends to the log instead of rewriting the file, and readers (a report,
// a second window) go on reading while a sale commits. The mode is stored in
// the file; synchronous belongs to the connection and is set every time. A
// file that cannot take the log (an in-memory one, a folder that is read
// only) keeps the journal it has.
void NativeConnection::UseDurableJournal() {
  journalMode_.clear();
  // A file open for reading only keeps what it has, and says what that is.
  const char* pragma = IsReadOnly() ? "PRAGMA journal_mode" : "PRAGMA journal_mode=WAL";
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(handle_, pragma, -1, &statement, nullptr) == SQLITE_OK &&
      sqlite3_step(statement) == SQLITE_ROW) {
    const unsigned char* mode = sqlite3_column_text(statement, 0);
    if (mode) journalMode_ = reinterpret_cast<const char*>(mode);
  }
  sqlite3_finalize(statement);
  sqlite3_exec(handle_, "PRAGMA synchronous=FULL", nullptr, nullptr, nullptr);
}

void NativeConnection::Close() {
  DropKept();
  if (handle_) {
    // The log goes back into the file before the program lets go of it, so
    // that the file alone holds everything (a copy of it, a backup tool).
    // Another program that still reads or writes is not waited for long:
    // its own close, or the next start, finishes the job.
    if (journalMode_ == "wal" && !IsReadOnly() && sqlite3_get_autocommit(handle_)) {
      sqlite3_busy_timeout(handle_, kCheckpointWaitMilliseconds);
      sqlite3_wal_checkpoint_v2(handle_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    }
    sqlite3_close_v2(handle_);
    handle_ = nullptr;
  }
  journalMode_.clear();
}

bool NativeConnection::Execute(const std::string& statement, std::string& error) {
  if (!handle_) {
    error = "The database is not open";
    return false;
  }
  char* message = nullptr;
  int rc = sqlite3_exec(handle_, statement.c_str(), nullptr, nullptr, &message);
  if (rc != SQLITE_OK) {
    error = message ? message : sqlite3_errmsg(handle_);
    sqlite3_free(message);
    return false;
  }
  return true;
}

long long NativeConnection::RowsAffected() const { return handle_ ? sqlite3_changes(handle_) : 0; }

long long NativeConnection::LastInsertRowId() const {
  return handle_ ? sqlite3_last_insert_rowid(handle_) : 0;
}

namespace {

// Binds a number as the engine reads it from a statement's text: a whole
// one as an integer, one with a point (or too big for an integer) as a real.
bool BindNumber(sqlite3_stmt* statement, int index, const std::string& text) {
  const char* first = text.data();
  const char* last = first + text.size();
  if (text.find('.') == std::string::npos) {
    long long whole = 0;
    const auto [end, failed] = std::from_chars(first, last, whole);
    if (failed == std::errc() && end == last) {
      return sqlite3_bind_int64(statement, index, whole) == SQLITE_OK;
    }
  }
  double real = 0;
  const auto [end, failed] = std::from_chars(first, last, real);
  if (failed != std::errc() || end != last) return false;
  return sqlite3_bind_double(statement, index, real) == SQLITE_OK;
}

}  // namespace

bool NativeConnection::ExecuteBound(const std::string& statement, const std::string& shape,
                                    const std::vector<sql::BoundValue>& values,
                                    std::string& error) {
  if (!handle_) {
    error = "The database is not open";
    return false;
  }
  std::string unprepared;
  sqlite3_stmt* prepared = Acquire(shape, unprepared);
  // A shape the engine does not take (a value where only a name may stand)
  // runs as it was written, when it was written.
  if (!prepared || sqlite3_bind_parameter_count(prepared) != static_cast<int>(values.size())) {
    Release(shape, prepared);
    if (!statement.empty()) return Execute(statement, error);
    error = prepared ? "The statement takes another number of values" : unprepared;
    return false;
  }
  for (size_t i = 0; i < values.size(); ++i) {
    const int index = static_cast<int>(i + 1);
    const sql::BoundValue& value = values[i];
    const bool bound = value.number ? BindNumber(prepared, index, value.text)
                                    : sqlite3_bind_text(prepared, index, value.text.data(),
                                                        static_cast<int>(value.text.size()),
                                                        SQLITE_STATIC) == SQLITE_OK;
    if (!bound) {
      Release(shape, prepared);
      if (!statement.empty()) return Execute(statement, error);
      error = sqlite3_errmsg(handle_);
      return false;
    }
  }
  int rc = sqlite3_step(prepared);
  while (rc == SQLITE_ROW) rc = sqlite3_step(prepared);
  if (rc != SQLITE_DONE) error = sqlite3_errmsg(handle_);
  Release(shape, prepared);
  return rc == SQLITE_DONE;
}

void NativeConnection::DropKept() {
  for (auto& [text, kept] : kept_) {
    // A statement still stepped by a cursor is finalized by its cursor.
    if (!kept.busy) sqlite3_finalize(kept.statement);
  }
  kept_.clear();
}

sqlite3_stmt* NativeConnection::Acquire(const std::string& text, std::string& error) {
  if (!handle_) {
    error = "The database is not open";
    return nullptr;
  }
  auto found = kept_.find(text);
  if (found != kept_.end() && !found->second.busy) {
    found->second.busy = true;
    return found->second.statement;
  }
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v3(handle_, text.c_str(), -1, SQLITE_PREPARE_PERSISTENT, &statement,
                         nullptr) != SQLITE_OK) {
    error = sqlite3_errmsg(handle_);
    sqlite3_finalize(statement);
    return nullptr;
  }
  if (!statement) error = "An empty statement";
  if (statement && found == kept_.end()) {
    if (kept_.size() >= kMostKept) DropKept();
    kept_[text] = Kept{statement, true};
  }
  return statement;
}

void NativeConnection::Release(const std::string& text, sqlite3_stmt* statement) {
  if (!statement) return;
  auto found = kept_.find(text);
  if (found != kept_.end() && found->second.statement == statement) {
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    found->second.busy = false;
    return;
  }
  sqlite3_finalize(statement);
}
