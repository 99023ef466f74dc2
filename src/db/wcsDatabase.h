// The application's database object: an SQLite file opened in-process, a SQL
// Server or PostgreSQL database through ODBC, or a MariaDB kind that cannot
// connect.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "db/IDatabase.h"
#include "db/NativeConnection.h"
#include "db/RecordsetFilter.h"
#include "db/SqlDialect.h"

class ODBCConnection;
struct RecordsetEntry;

class wcsDatabase : public IDatabase {
 public:
  // Called before every statement reaches the engine. Returning false fails
  // the statement with `error` as its message; tests use it to count
  // statements and to make the Nth one fail.
  using StatementHook = std::function<bool(std::string_view statement, std::string& error)>;

  wcsDatabase();
  ~wcsDatabase() override;
  wcsDatabase(const wcsDatabase&) = delete;
  wcsDatabase& operator=(const wcsDatabase&) = delete;

  // Setting the type also sets the dialect; an unknown type leaves the dialect.
  void SetType(int type);
  int GetType() const { return type_; }
  int GetDialect() const { return dialect_; }
  // Chooses the SQL an ODBC connection speaks (after SetType).
  void SetDialect(int dialect) { dialect_ = dialect; }
  // The statement forms of this connection's engine.
  const SqlDialect& Dialect() const { return DialectFor(dialect_); }
  int GetWriteBack() const { return writeBack_; }
  void SetWriteBack(int on) { writeBack_ = on; }
  const std::string& GetTempFolder() const { return tempFolder_; }
  void SetTempFolder(const std::string& folder) { tempFolder_ = folder; }
  const std::string& GetLocationCode() const { return locationCode_; }
  void SetLocationCode(const std::string& code) { locationCode_ = code; }
  // The password given to the SQL Server login that CreateDatabase makes.
  void SetServerLoginPassword(const std::string& password) { serverLoginPassword_ = password; }
  // Its value when the settings name none.
  static const char* DefaultServerLoginPassword();
  void SetStatementHook(StatementHook hook) { hook_ = std::move(hook); }
  // False (with the hook's message) when the statement hook refuses it.
  bool AllowStatement(std::string_view statement, std::string& error);

  // A fresh key: local date YYYYMMDD, time HHMMSSmmm and the insert counter.
  std::string NewKey(std::string& date, std::string& time);
  // The clause that limits a query to one page, in this connection's dialect.
  std::string PagingClause(long long start, long long count) const;

  int LoadRecord(const std::string& table, const std::string& wcsuid,
                 std::vector<wcsColumnValue>& pairs) override;
  int InsertRecord(const std::string& table, const std::vector<wcsColumnValue>& pairs,
                   std::string& wcsuid, std::string& nativeId) override;
  int UpdateRecord(const std::string& table, const std::vector<wcsColumnValue>& pairs,
                   const std::string& wcsuid) override;
  int DeleteRecord(const std::string& table, const std::string& wcsuid) override;
  // UpdateRecord of a row that is live (not deleted) and of this location;
  // RowsAffected() is 0 when there is no such row. `stamp` (YYYYMMDDHHMMSSmmm),
  // when given, is the change stamp written instead of the clock's time.
  int UpdateLiveRecord(const std::string& table, const std::vector<wcsColumnValue>& pairs,
                       const std::string& wcsuid, const std::string& stamp = {});
  int CreateDatabase(const std::string& name, const std::string& provider,
                     const std::string& server, int port, const std::string& userName,
                     const std::string& password, int trusted) override;
  int Open(const std::string& name, const std::string& provider, const std::string& server,
           int port, const std::string& userName, const std::string& password,
           int trusted) override;
  int Connect(const std::string& connectionText) override;
  int Close() override;
  int IsOpen() const override { return connected_; }
  // True when the database is open for reading only: an SQLite file on
  // storage that cannot be written (a read-only folder, disk or share).
  // Every write then fails with the engine's message.
  bool IsReadOnly() const { return connected_ && type_ == kDatabaseSQLite && native_.IsReadOnly(); }
  int GetLastError(std::string& message) const override;
  std::string GetDatabaseName() const override { return databaseName_; }
  void* GetNativeHandle() override;
  // The SQLite connection (its statement cache); null for another kind.
  NativeConnection* SqliteConnection() {
    return type_ == kDatabaseSQLite && native_.IsOpen() ? &native_ : nullptr;
  }
  std::string GetLengthFunction() const override;
  int CreateTable(const std::string& table) override;
  int AddColumn(const std::string& table, const std::string& column, const std::string& type,
                int displayWidth, int length, int a, int b, int c, int d, int e,
                const std::string& defaultText) override;
  int CreateIndex(const std::string& table, const std::string& column, int unique) override;
  // Lets an existing decimal column keep `places` places where it keeps
  // fewer (a database made before the column kept them); 1 when it keeps
  // them now, 0 with the engine's message when it could not be widened.
  int WidenDecimalColumn(const std::string& table, const std::string& column, int places);
  int BeginTransaction() override;
  // True while a transaction begun here is open.
  bool InTransaction() const;
  int CommitTransaction() override;
  int RollbackTransaction() override;
  int ExecuteSQL(const std::string& statement) override;
  // Rows changed by the last ExecuteSQL that succeeded.
  long long RowsAffected() const { return rowsAffected_; }
  std::vector<std::string> ListTables() override;
  std::vector<wcsColumnInfo> ListColumns(const std::string& table) override;
  int ExportText(const std::string& path) override;
  int FindRecord(const std::string& table, const std::vector<std::string>& columns,
                 const std::vector<std::string>& values) override;

  // Stores a failure message as the last error text.
  void SetLastError(const std::string& message) { lastError_ = message; }
  // The SQL state of the last failure (ODBC; empty for SQLite).
  const std::string& LastErrorState() const { return lastState_; }
  // Records a failed statement's message and state; a failure that another
  // connection's transaction caused marks the running transaction as worth
  // running again.
  void NoteFailure(const std::string& message, const std::string& state);
  // True when the current (or last) transaction failed only because another
  // till's transaction got in its way (a deadlock or serialization failure).
  bool TransactionWorthRetrying() const { return retryable_; }
  // How often an insert whose new key another till took at the same moment
  // is tried with the next key before it fails.
  static constexpr int kKeyAttempts = 8;

  // Recordsets: numbered handles for the rows of one table that pass a list
  // of filters, read lazily in pages of 50 rows and edited in place. Every
  // operation returns 0 for a handle that is not open on this database.
  int RecordsetCreate(int& handle);
  int RecordsetAddFilterColumn(int handle, const std::string& column, const std::string& op,
                               const std::string& value, int isExpression = 0, int extra = 0);
  int RecordsetSetDistinctClause(int handle, const std::string& clause);
  int RecordsetSetWhereGroupByAndOrderByClause(int handle, const std::string& clause);
  int RecordsetSetReadOnly(int handle, int readOnly);
  int RecordsetOpen(int handle, const std::string& table, const std::string& sortColumn,
                    int ascending);
  int RecordsetOpenForInsert(int handle, const std::string& table);
  int RecordsetGetCount(int handle, long long& count);
  int RecordsetSetSort(int handle, const std::string& column, int ascending);
  int RecordsetMoveFirst(int handle);
  int RecordsetMoveNext(int handle);
  int RecordsetMove(int handle, long long row);
  int RecordsetGetValue(int handle, const std::string& column, std::string& value);
  int RecordsetGetDouble(int handle, const std::string& column, double& value);
  int RecordsetGetInteger(int handle, const std::string& column, int& value);
  int RecordsetSetValue(int handle, const std::string& column, const std::string& value);
  int RecordsetAddNew(int handle);
  int RecordsetUpdate(int handle, std::string& wcsuid, std::string& nativeId);
  int RecordsetDeleteCurrent(int handle);
  int RecordsetDelete(int handle);
  int RecordsetClose(int handle);
  // Forgets the values set since the row was read or added, so that nothing
  // is written back.
  int RecordsetDiscardChanges(int handle);
  // The current row number of an open recordset, -1 for an unknown handle.
  long long RecordsetCurrentRow(int handle) const;
  // Rows per page of the recordset cache.
  static constexpr long long kPageSize = 50;

  // The column names of a table, cached until the schema changes.
  const std::vector<std::string>& TableColumns(const std::string& table);

  // Messages about wrong calls ("Invalid call") go to this handler; the
  // application shows them in a message box.
  using MessageHandler = std::function<void(const std::string& text, const std::string& title)>;
  static void SetMessageHandler(MessageHandler handler);

 private:
  // Runs one statement on the engine. On SQL Server the "already exists"
  // answers to schema statements count as success.
  bool Run(const std::string& statement);
  // Runs one statement of the given shape ("?" for each value) with its
  // values bound; an INSERT ... RETURNING on a server puts the value it
  // answers with into `*returned` (empty when it answered with no row).
  bool RunShaped(const std::string& shape, const std::vector<sql::BoundValue>& values,
                 std::string* returned);
  // The UPDATE of UpdateRecord, limited further by `condition` (" AND ...",
  // with a "?" for each of `conditionValues`).
  bool Update(const std::string& table, const std::vector<wcsColumnValue>& pairs,
              const std::string& wcsuid, const std::string& condition,
              const std::vector<sql::BoundValue>& conditionValues, const std::string& stamp);
  bool CheckName(const std::string& name);
  RecordsetEntry* FindRecordset(int handle) const;
  bool BuildSelect(RecordsetEntry& entry);
  bool CountRows(RecordsetEntry& entry);
  bool LoadRow(RecordsetEntry& entry, long long row);
  bool FetchRecordsetPage(RecordsetEntry& entry, long long start, long long count);
  bool WriteBack(RecordsetEntry& entry);
  std::string OrderClause(const RecordsetEntry& entry) const;
  void ForgetTableColumns() {
    tableColumns_.clear();
    insertShapes_.clear();
  }
  // The INSERT of a table for one list of columns, written once and kept
  // while the same list comes again (every line of every order).
  struct InsertShape {
    std::string table;
    std::vector<std::string> given;  // the columns as they came
    std::vector<size_t> written;     // those the INSERT names, by position
    std::string head;                // the INSERT ... VALUES(?,...)
  };
  const InsertShape* ShapeOfInsert(const std::string& table,
                                   const std::vector<wcsColumnValue>& pairs);
  void UpgradeCompanyTables();

  int type_ = kDatabaseSQLite;
  int dialect_ = kDialectSQLite;
  int writeBack_ = 1;
  std::string tempFolder_;
  std::string databaseName_;
  int connected_ = 0;
  long long rowsAffected_ = 0;
  std::string lastError_;
  std::string lastState_;
  bool retryable_ = false;
  bool odbcTransaction_ = false;
  std::int64_t insertCounter_ = 0;
  NativeConnection native_;
  std::unique_ptr<ODBCConnection> odbc_;
  std::string locationCode_ = "1";
  std::string serverLoginPassword_;
  StatementHook hook_;
  std::vector<std::unique_ptr<RecordsetEntry>> recordsets_;
  std::vector<std::pair<std::string, std::vector<std::string>>> tableColumns_;
  std::vector<InsertShape> insertShapes_;
};
