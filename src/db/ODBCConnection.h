// A connection through the ODBC driver manager (ODBC 3).
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "db/SqlText.h"

class ODBCConnection {
 public:
  ODBCConnection();
  ODBCConnection(const ODBCConnection&) = delete;
  ODBCConnection& operator=(const ODBCConnection&) = delete;
  virtual ~ODBCConnection();

  // Drops any old connection, then connects with a full connection text and no
  // prompt (login time-out 30 s, autocommit on).
  bool Connect(const std::string& connectionText);
  void Disconnect();
  bool IsConnected() const { return connected_; }

  // Direct execution of a statement without result rows.
  bool Execute(const std::string& statement);
  // Runs one statement of the given shape ("?" for each quoted value) with
  // its values bound, through the statement prepared for the shape on this
  // connection (prepared at its first use). When it answers with a row (an
  // INSERT ... RETURNING), the row's first value goes into `*returned`
  // (empty without a row).
  bool ExecuteBound(const std::string& shape, const std::vector<sql::BoundValue>& values,
                    std::string* returned = nullptr);
  // Rows that the last successful Execute changed (0 when the driver cannot
  // tell).
  long long RowsAffected() const { return rowsAffected_; }
  bool SetAutocommit(bool on);
  bool EndTransaction(bool commit);

  // The first diagnostic record of the last failing call.
  const std::string& LastError() const { return lastError_; }
  const std::string& LastState() const { return lastState_; }

  // Raw handles for cursors and catalogue calls (SQLHENV / SQLHDBC).
  void* Environment() const { return env_; }
  void* Connection() const { return dbc_; }
  // Records the first diagnostic of a failed call on the given handle.
  void StoreDiagnostic(short handleType, void* handle);

 private:
  // Frees the statements prepared for shapes.
  void DropPrepared();

  void* env_ = nullptr;
  std::unordered_map<std::string, void*> prepared_;
  void* dbc_ = nullptr;
  bool connected_ = false;
  long long rowsAffected_ = 0;
  std::string lastError_;
  std::string lastState_;
};
