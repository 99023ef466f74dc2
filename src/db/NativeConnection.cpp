#include "db/NativeConnection.h"

#include <sqlite3.h>

namespace {
// Read-write, create when missing, no mutex: the handle belongs to the user
// interface thread only.
constexpr int kOpenFlags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
}  // namespace

NativeConnection::~NativeConnection() { Close(); }

bool NativeConnection::Open(const std::string& path, std::string& error) {
  // The old file stays open until the new one has opened.
  sqlite3* handle = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &handle, kOpenFlags, nullptr);
  if (rc != SQLITE_OK) {
    error = handle ? sqlite3_errmsg(handle) : sqlite3_errstr(rc);
    sqlite3_close(handle);
    return false;
  }
  // Another program (or a second window) may hold the file briefly.
  sqlite3_busy_timeout(handle, 5000);
  Close();
  handle_ = handle;
  return true;
}

void NativeConnection::Close() {
  if (handle_) {
    sqlite3_close_v2(handle_);
    handle_ = nullptr;
  }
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
