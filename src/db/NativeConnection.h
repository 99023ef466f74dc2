// Owns the SQLite handle of a database object.
#pragma once

#include <string>

struct sqlite3;

class NativeConnection {
 public:
  NativeConnection() = default;
  NativeConnection(const NativeConnection&) = delete;
  NativeConnection& operator=(const NativeConnection&) = delete;
  virtual ~NativeConnection();

  // Opens (creating when missing) the file; false with `error` set on failure.
  bool Open(const std::string& path, std::string& error);
  void Close();
  bool IsOpen() const { return handle_ != nullptr; }
  // Runs statements without result rows; false with SQLite's message on error.
  bool Execute(const std::string& statement, std::string& error);
  sqlite3* Handle() const { return handle_; }
  // Rows that the last statement changed.
  long long RowsAffected() const;

 private:
  sqlite3* handle_ = nullptr;
};
