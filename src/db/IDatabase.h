// The database interface every layer above talks to. Operations return 1 or 0;
// the reason for a 0 is kept as the object's last error text.
#pragma once

#include <string>
#include <vector>

// Database type codes, as stored in the edition ini through SqlDialect.
enum wcsDatabaseType : int {
  // ReadOnlyCursor compares the database's type with kDatabaseSQLite and kDatabaseODBC only; a
  // cursor on a database of any other type fails to open, with "Error executing" and the statement
  // as its error.
  kDatabaseSQLite = 1001,
  kDatabaseMariaDB = 1002,
  kDatabaseODBC = 1003,
};

// Dialect codes: which SQL the connection speaks.
enum wcsSqlDialect : int {
  kDialectSqlServer = 1,
  kDialectMariaDB = 3,
  kDialectSQLite = 4,
  kDialectPostgreSQL = 5,
};

// One column and its value as text, the way records travel to the database.
struct wcsColumnValue {
  // A value travels as text even for a number column.
  std::string column;
  std::string value;
};

// One column of a table as ListColumns reports it; notNull is 0 when the column accepts NULL.
struct wcsColumnInfo {
  std::string name;
  std::string type;
  int notNull = 0;
};

class IDatabase {
 public:
  // The record is found by its wcsuid, and `pairs` is filled with its columns and values.
  virtual int LoadRecord(const std::string& table, const std::string& wcsuid,
                         std::vector<wcsColumnValue>& pairs) = 0;
  // Both wcsuid and nativeId are output parameters, filled by the call for the new row.
  virtual int InsertRecord(const std::string& table, const std::vector<wcsColumnValue>& pairs,
                           std::string& wcsuid, std::string& nativeId) = 0;
  virtual int UpdateRecord(const std::string& table, const std::vector<wcsColumnValue>& pairs,
                           const std::string& wcsuid) = 0;
  virtual int DeleteRecord(const std::string& table, const std::string& wcsuid) = 0;
  virtual int CreateDatabase(const std::string& name, const std::string& provider,
                             const std::string& server, int port, const std::string& userName,
                             const std::string& password, int trusted) = 0;
  virtual int Open(const std::string& name, const std::string& provider, const std::string& server,
                   int port, const std::string& userName, const std::string& password,
                   int trusted) = 0;
  // Takes a whole connection text, where Open takes its parts one by one.
  virtual int Connect(const std::string& connectionText) = 0;
  virtual int Close() = 0;
  virtual int IsOpen() const = 0;
  virtual int GetLastError(std::string& message) const = 0;
  virtual std::string GetDatabaseName() const = 0;
  // What this points to depends on the type: ReadOnlyCursor casts it to sqlite3* for SQLite and to
  // ODBCConnection* for ODBC, so a caller must check GetType before using it.
  virtual void* GetNativeHandle() = 0;
  virtual std::string GetLengthFunction() const = 0;
  virtual int CreateTable(const std::string& table) = 0;
  virtual int AddColumn(const std::string& table, const std::string& column,
                        const std::string& type, int displayWidth, int length, int a, int b, int c,
                        int d, int e, const std::string& defaultText) = 0;
  virtual int CreateIndex(const std::string& table, const std::string& column, int unique) = 0;
  // These three calls work as a set: statements run between BeginTransaction and CommitTransaction
  // or RollbackTransaction are kept or undone together.
  virtual int BeginTransaction() = 0;
  virtual int CommitTransaction() = 0;
  virtual int RollbackTransaction() = 0;
  virtual int ExecuteSQL(const std::string& statement) = 0;
  virtual std::vector<std::string> ListTables() = 0;
  virtual std::vector<wcsColumnInfo> ListColumns(const std::string& table) = 0;
  virtual int ExportText(const std::string& path) = 0;
  virtual int FindRecord(const std::string& table, const std::vector<std::string>& columns,
                         const std::vector<std::string>& values) = 0;
  // Virtual, so deleting a database through an IDatabase pointer also runs the derived destructor.
  virtual ~IDatabase() = default;
};
