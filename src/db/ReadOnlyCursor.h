// A forward-only reader over one SELECT. Values are read as text by column name.
#pragma once

#include <string>
#include <vector>

struct sqlite3_stmt;

class wcsDatabase;

class ReadOnlyCursor {
 public:
  ReadOnlyCursor(wcsDatabase& database, std::string statement);
  ReadOnlyCursor(const ReadOnlyCursor&) = delete;
  ReadOnlyCursor& operator=(const ReadOnlyCursor&) = delete;
  ~ReadOnlyCursor();

  // Prepares (SQLite) or executes (ODBC) the statement; false with Error() set.
  bool Open();
  // Moves to the next row; false at the end or on an error.
  bool Next();
  // The current row's value of a column (case-insensitive name); empty when
  // the column is unknown or NULL.
  std::string Get(const std::string& column) const;
  std::string Get(size_t index) const;
  const std::vector<std::string>& Columns() const { return columns_; }
  const std::string& Error() const { return error_; }
  const std::string& Statement() const { return statement_; }

 private:
  bool OpenSQLite();
  // The connection's prepared statement for this query's shape, bound to its
  // values; null when the query is not shared (then it is prepared itself).
  sqlite3_stmt* Shared();
  bool OpenODBC();
  bool NextSQLite();
  bool NextODBC();
  void Release();

  wcsDatabase& database_;
  int type_;
  std::string statement_;
  std::vector<std::string> columns_;
  // Per column: a fixed-width text whose trailing blanks are padding.
  std::vector<bool> fixedWidth_;
  // Per column: a decimal number, whose trailing zeros are dropped.
  std::vector<bool> decimal_;
  std::vector<std::string> row_;
  std::string error_;
  void* handle_ = nullptr;  // sqlite3_stmt* or SQLHSTMT
  // The shared statement's text when handle_ came from the connection's
  // cache (given back there, not finalized).
  std::string shape_;
  bool shared_ = false;
};
