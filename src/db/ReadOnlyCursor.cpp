/*
 * Reads a query's rows one at a time as text, from either the SQLite or the ODBC connection of a
 * wcsDatabase. Open clears the earlier state, passes the statement through AllowStatement, and
 * picks a path by the type captured at construction. Next fills row_ with one row. Get then reads
 * a value by column name (case-insensitive) or by index. On SQLite, a statement that Parameterize
 * can turn into a shape borrows the connection's kept statement and gives it back in Release. On
 * ODBC, each Open executes on a new static, read-only statement handle. Release runs on every
 * reopen and at destruction.
 */
#include "db/ReadOnlyCursor.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlite3.h>

#include "db/NativeConnection.h"
#include "db/ODBCConnection.h"
#include "db/SqlText.h"
#include "db/wcsDatabase.h"
#include "platform/Text.h"

ReadOnlyCursor::ReadOnlyCursor(wcsDatabase& database, std::string statement)
    : database_(database), type_(database.GetType()), statement_(std::move(statement)) {}

ReadOnlyCursor::~ReadOnlyCursor() { Release(); }

// A shared statement goes back to the connection's kept map, reset with its bindings cleared; any
// other statement is finalized. A statement is also finalized when the connection is gone.
void ReadOnlyCursor::Release() {
  if (!handle_) return;
  if (type_ == kDatabaseSQLite) {
    NativeConnection* connection = database_.SqliteConnection();
    if (shared_ && connection) {
      connection->Release(shape_, static_cast<sqlite3_stmt*>(handle_));
    } else {
      sqlite3_finalize(static_cast<sqlite3_stmt*>(handle_));
    }
    shared_ = false;
  } else {
    SQLFreeHandle(SQL_HANDLE_STMT, static_cast<SQLHSTMT>(handle_));
  }
  handle_ = nullptr;
}

// Open can be called again on the same cursor. It releases the earlier statement and empties the
// columns, the column flags, the row and the error.
bool ReadOnlyCursor::Open() {
  Release();
  columns_.clear();
  fixedWidth_.clear();
  decimal_.clear();
  row_.clear();
  error_.clear();
  std::string injected;
  if (!database_.AllowStatement(statement_, injected)) {
    error_ = injected;
    return false;
  }
  bool ok = false;
  if (type_ == kDatabaseSQLite) {
    ok = OpenSQLite();
  } else if (type_ == kDatabaseODBC) {
    ok = OpenODBC();
  } else {
    error_ = "Error executing " + statement_;
  }
  // Gives a failure that set no message of its own the generic "Error executing" text.
  if (!ok && error_.empty()) error_ = "Error executing " + statement_;
  return ok;
}

// A query of a shape seen before reuses its prepared statement with the new
// values bound: preparing is most of the cost of a small lookup.
sqlite3_stmt* ReadOnlyCursor::Shared() {
  NativeConnection* connection = database_.SqliteConnection();
  std::vector<std::string> values;
  // Returns null when the statement has no shape or cannot be prepared; OpenSQLite then prepares
  // the full text instead.
  if (!connection || !sql::Parameterize(statement_, shape_, values)) return nullptr;
  std::string error;
  sqlite3_stmt* stmt = connection->Acquire(shape_, error);
  if (!stmt) return nullptr;
  // The shape's parameter count must equal the number of extracted values. The values are bound as
  // text with SQLITE_TRANSIENT because `values` is destroyed when this method returns.
  bool bound = sqlite3_bind_parameter_count(stmt) == static_cast<int>(values.size());
  for (size_t i = 0; bound && i < values.size(); ++i) {
    bound = sqlite3_bind_text(stmt, static_cast<int>(i + 1), values[i].data(),
                              static_cast<int>(values[i].size()), SQLITE_TRANSIENT) == SQLITE_OK;
  }
  if (!bound) {
    connection->Release(shape_, stmt);
    return nullptr;
  }
  return stmt;
}

bool ReadOnlyCursor::OpenSQLite() {
  auto* db = static_cast<sqlite3*>(database_.GetNativeHandle());
  if (!db) return false;
  sqlite3_stmt* stmt = Shared();
  if (stmt) {
    shared_ = true;
  } else if (sqlite3_prepare_v2(db, statement_.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
    error_ = sqlite3_errmsg(db);
    sqlite3_finalize(stmt);
    return false;
  }
  // Text holding no statement prepares to a null statement without an error; Open then reports
  // "Error executing".
  if (!stmt) return false;  // an empty statement
  handle_ = stmt;
  // Column names are read once here, and Next reads that many values for each row.
  int count = sqlite3_column_count(stmt);
  for (int i = 0; i < count; ++i) {
    const char* name = sqlite3_column_name(stmt, i);
    columns_.emplace_back(name ? name : "");
  }
  return true;
}

bool ReadOnlyCursor::OpenODBC() {
  auto* connection = static_cast<ODBCConnection*>(database_.GetNativeHandle());
  if (!connection || !connection->IsConnected()) return false;
  SQLHSTMT stmt = SQL_NULL_HSTMT;
  auto dbc = static_cast<SQLHDBC>(connection->Connection());
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt))) {
    connection->StoreDiagnostic(SQL_HANDLE_DBC, dbc);
    error_ = connection->LastError();
    return false;
  }
  // The static, read-only cursor attributes must be set before the statement executes.
  SQLSetStmtAttr(stmt, SQL_ATTR_CURSOR_TYPE, reinterpret_cast<SQLPOINTER>(SQL_CURSOR_STATIC), 0);
  SQLSetStmtAttr(stmt, SQL_ATTR_CONCURRENCY, reinterpret_cast<SQLPOINTER>(SQL_CONCUR_READ_ONLY), 0);
  std::string text = statement_;
  SQLRETURN rc = SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS);
  // SQL_NO_DATA still opens the cursor; the first Next then reports the end of the rows.
  if (!SQL_SUCCEEDED(rc) && rc != SQL_NO_DATA) {
    connection->StoreDiagnostic(SQL_HANDLE_STMT, stmt);
    error_ = connection->LastError();
    database_.NoteFailure(error_, connection->LastState());
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
    return false;
  }
  handle_ = stmt;
  SQLSMALLINT count = 0;
  SQLNumResultCols(stmt, &count);
  for (SQLSMALLINT i = 1; i <= count; ++i) {
    SQLCHAR name[256] = {0};
    SQLSMALLINT nameLength = 0, dataType = 0, digits = 0, nullable = 0;
    SQLULEN size = 0;
    SQLDescribeCol(stmt, i, name, sizeof name, &nameLength, &dataType, &size, &digits, &nullable);
    columns_.emplace_back(reinterpret_cast<char*>(name));
    // Only SQL_CHAR and SQL_WCHAR columns get their blanks trimmed, and only SQL_DECIMAL and
    // SQL_NUMERIC columns get their zeros trimmed.
    fixedWidth_.push_back(dataType == SQL_CHAR || dataType == SQL_WCHAR);
    decimal_.push_back(dataType == SQL_DECIMAL || dataType == SQL_NUMERIC);
  }
  return true;
}

bool ReadOnlyCursor::Next() {
  if (!handle_) return false;
  // Cleared first, so after a Next that returns false Get returns empty text.
  row_.clear();
  return type_ == kDatabaseSQLite ? NextSQLite() : NextODBC();
}

bool ReadOnlyCursor::NextSQLite() {
  auto* stmt = static_cast<sqlite3_stmt*>(handle_);
  int rc = sqlite3_step(stmt);
  if (rc != SQLITE_ROW) {
    // SQLITE_DONE ends the rows quietly; any other code leaves SQLite's message in error_.
    if (rc != SQLITE_DONE) error_ = sqlite3_errmsg(sqlite3_db_handle(stmt));
    return false;
  }
  for (size_t i = 0; i < columns_.size(); ++i) {
    const unsigned char* v = sqlite3_column_text(stmt, static_cast<int>(i));
    // A NULL value is read as empty text, so a caller cannot tell NULL apart from ''.
    row_.emplace_back(v ? reinterpret_cast<const char*>(v) : "");
  }
  return true;
}

bool ReadOnlyCursor::NextODBC() {
  auto stmt = static_cast<SQLHSTMT>(handle_);
  SQLRETURN rc = SQLFetch(stmt);
  if (!SQL_SUCCEEDED(rc)) {
    // The end of the rows is not an error; anything else is.
    if (rc != SQL_NO_DATA) {
      if (auto* connection = static_cast<ODBCConnection*>(database_.GetNativeHandle())) {
        connection->StoreDiagnostic(SQL_HANDLE_STMT, stmt);
        error_ = connection->LastError();
      }
      if (error_.empty()) error_ = "Error executing " + statement_;
    }
    return false;
  }
  for (size_t i = 0; i < columns_.size(); ++i) {
    std::string value;
    char buffer[1024];
    SQLLEN indicator = 0;
    // Long texts arrive in pieces; each call returns the next part.
    while (true) {
      // SQLGetData keeps the last byte of the buffer for the terminator, so a full piece is 1023
      // characters. A 2500-character text reports 2500, then 1477 (1023 taken each time), then 454
      // with SQL_SUCCESS: 2500 in all.
      rc = SQLGetData(stmt, static_cast<SQLUSMALLINT>(i + 1), SQL_C_CHAR, buffer, sizeof buffer,
                      &indicator);
      // A NULL value ends as empty text; a failing call keeps whatever was read before it.
      if (!SQL_SUCCEEDED(rc) || indicator == SQL_NULL_DATA) break;
      size_t got = (indicator == SQL_NO_TOTAL || indicator >= static_cast<SQLLEN>(sizeof buffer))
                       ? sizeof buffer - 1
                       : static_cast<size_t>(indicator);
      value.append(buffer, got);
      if (rc == SQL_SUCCESS) break;
    }
    // A fixed-width column (SQL Server's NCHAR, PostgreSQL's char(n)) pads
    // its text with blanks; the program compares the text as stored.
    if (i < fixedWidth_.size() && fixedWidth_[i]) {
      // For a value made only of blanks, find_last_not_of returns npos, npos + 1 is 0, and the
      // value becomes empty.
      value.erase(value.find_last_not_of(' ') + 1);
    }
    // A server sends a decimal with all its places ("2.50"); the program
    // reads the same text from every engine ("2.5", as SQLite keeps it).
    if (i < decimal_.size() && decimal_[i] && value.find('.') != std::string::npos) {
      // "2.50" becomes "2.5", and "3.00" becomes "3." and then "3". A value with no point, such as
      // "100", is not touched.
      value.erase(value.find_last_not_of('0') + 1);
      if (!value.empty() && value.back() == '.') value.pop_back();
    }
    row_.push_back(std::move(value));
  }
  return true;
}

// The first column whose name matches wins. Before a row is read, or when no name matches, the
// result is empty.
std::string ReadOnlyCursor::Get(const std::string& column) const {
  for (size_t i = 0; i < columns_.size() && i < row_.size(); ++i) {
    if (text::EqualsNoCase(columns_[i], column)) return row_[i];
  }
  return {};
}

std::string ReadOnlyCursor::Get(size_t index) const {
  return index < row_.size() ? row_[index] : std::string();
}
