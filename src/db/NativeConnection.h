// Owns the SQLite handle of a database object.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "db/SqlText.h"

struct sqlite3;
struct sqlite3_stmt;

class NativeConnection {
 public:
  NativeConnection() = default;
  NativeConnection(const NativeConnection&) = delete;
  NativeConnection& operator=(const NativeConnection&) = delete;
  virtual ~NativeConnection();

  // Opens (creating when missing) the file; false with `error` set on
  // failure. A file on storage that cannot be written opens for reading
  // only when it can be read whole from there; when it cannot (a log of
  // recent changes lies beside it that only a writer can read), the open
  // fails and `error` says so: it never opens to fail at every read.
  bool Open(const std::string& path, std::string& error);
  void Close();
  bool IsOpen() const { return handle_ != nullptr; }
  // True when the file is open for reading only (its storage cannot be
  // written); every write then fails.
  bool IsReadOnly() const;
  // Runs statements without result rows; false with SQLite's message on error.
  bool Execute(const std::string& statement, std::string& error);
  sqlite3* Handle() const { return handle_; }
  // The journal mode the file runs in ("wal" normally; see UseDurableJournal).
  const std::string& JournalMode() const { return journalMode_; }
  // Runs one INSERT, UPDATE or DELETE of the given shape ("?" for each
  // value) with its values bound, through the statement kept for the shape;
  // `statement` is the same written out, run as it is when the shape cannot
  // be prepared (nothing is run then when it is empty). False with SQLite's
  // message on error.
  bool ExecuteBound(const std::string& statement, const std::string& shape,
                    const std::vector<sql::BoundValue>& values, std::string& error);
  // Rows that the last statement changed.
  long long RowsAffected() const;
  // The row number (NativeID) of the last row inserted on this connection.
  long long LastInsertRowId() const;

  // A prepared statement of this text, ready to bind and step: the one kept
  // from an earlier use when it is free, else a new one. Null (with
  // `error`) when it cannot be prepared. Give it back with Release.
  sqlite3_stmt* Acquire(const std::string& text, std::string& error);
  // Resets a statement from Acquire and keeps it for the next query of its
  // text (or finalizes it when one is kept already).
  void Release(const std::string& text, sqlite3_stmt* statement);

 private:
  // Statements kept for reuse, by text; `busy` while a cursor steps one.
  struct Kept {
    sqlite3_stmt* statement = nullptr;
    bool busy = false;
  };
  void DropKept();
  void UseDurableJournal();

  sqlite3* handle_ = nullptr;
  std::string journalMode_;
  std::unordered_map<std::string, Kept> kept_;
};
