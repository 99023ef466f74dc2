/*
 * Wraps one ODBC 3 environment handle and one connection handle, and runs statements on that
 * connection. The constructor allocates both handles. Connect frees the connection handle,
 * allocates a new one, sets its login time-out and autocommit, and connects without a prompt.
 * Execute runs a single statement on a statement handle it frees afterwards. ExecuteBound keeps
 * one prepared handle for each shape text it has seen. Any failing call copies its first
 * diagnostic into lastError_ and lastState_. For a transaction, turn autocommit off with
 * SetAutocommit(false) and finish with EndTransaction, which turns autocommit back on.
 */
#include "db/ODBCConnection.h"

#include <sql.h>
#include <sqlext.h>

#include <algorithm>

namespace {
// Unlike SQL_SUCCEEDED, this counts SQL_NO_DATA as success. Under ODBC 3, an UPDATE or DELETE that
// matches no rows returns SQL_NO_DATA, so such a call returns true and RowsAffected is 0.
bool Succeeded(SQLRETURN rc) {
  return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO || rc == SQL_NO_DATA;
}
// The most statements prepared for shapes on one connection.
constexpr size_t kMostPrepared = 128;
}  // namespace

// SQL_ATTR_ODBC_VERSION has to be set before a connection is allocated on the environment. If
// allocating the environment fails, both handles stay null and Connect reports that the driver
// manager could not be initialised.
ODBCConnection::ODBCConnection() {
  SQLHENV env = SQL_NULL_HENV;
  if (SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))) {
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    env_ = env;
    SQLHDBC dbc = SQL_NULL_HDBC;
    if (SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc))) dbc_ = dbc;
  }
}

// Prepared statements and the connection go first, then dbc_, and env_ last, because a connection
// belongs to its environment.
ODBCConnection::~ODBCConnection() {
  Disconnect();
  if (dbc_) SQLFreeHandle(SQL_HANDLE_DBC, static_cast<SQLHDBC>(dbc_));
  if (env_) SQLFreeHandle(SQL_HANDLE_ENV, static_cast<SQLHENV>(env_));
}

void ODBCConnection::StoreDiagnostic(short handleType, void* handle) {
  // Eight bytes hold the five-character SQLSTATE and its terminator. The message is cut at 4096
  // bytes, and only diagnostic record 1 is read.
  SQLCHAR state[8] = {0};
  SQLCHAR message[4096] = {0};
  SQLINTEGER nativeError = 0;
  SQLSMALLINT length = 0;
  SQLRETURN rc =
      SQLGetDiagRec(handleType, handle, 1, state, &nativeError, message, sizeof message, &length);
  if (SQL_SUCCEEDED(rc)) {
    lastState_ = reinterpret_cast<char*>(state);
    lastError_ = reinterpret_cast<char*>(message);
  } else {
    lastState_.clear();
    lastError_ = "ODBC call failed without a diagnostic";
  }
}

bool ODBCConnection::Connect(const std::string& connectionText) {
  Disconnect();
  if (!env_) {
    lastError_ = "The ODBC driver manager could not be initialised";
    return false;
  }
  // Each Connect starts from a fresh connection handle, so no attribute from an earlier connection
  // carries over.
  if (dbc_) SQLFreeHandle(SQL_HANDLE_DBC, static_cast<SQLHDBC>(dbc_));
  dbc_ = nullptr;
  SQLHDBC dbc = SQL_NULL_HDBC;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, static_cast<SQLHENV>(env_), &dbc))) {
    StoreDiagnostic(SQL_HANDLE_ENV, env_);
    return false;
  }
  dbc_ = dbc;
  // The login time-out only has an effect when it is set before SQLDriverConnect.
  SQLSetConnectAttr(dbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(30), 0);
  SQLSetConnectAttr(dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
  SQLCHAR out[512] = {0};
  SQLSMALLINT outLength = 0;
  std::string in = connectionText;
  SQLRETURN rc = SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(in.data()), SQL_NTS, out,
                                  sizeof out, &outLength, SQL_DRIVER_NOPROMPT);
  // On failure dbc_ stays allocated but connected_ stays false, so Execute and ExecuteBound refuse
  // to run.
  if (!SQL_SUCCEEDED(rc)) {
    StoreDiagnostic(SQL_HANDLE_DBC, dbc_);
    return false;
  }
  connected_ = true;
  return true;
}

void ODBCConnection::Disconnect() {
  DropPrepared();
  if (connected_ && dbc_) SQLDisconnect(static_cast<SQLHDBC>(dbc_));
  connected_ = false;
}

void ODBCConnection::DropPrepared() {
  for (auto& [shape, statement] : prepared_) SQLFreeHandle(SQL_HANDLE_STMT, statement);
  prepared_.clear();
}

bool ODBCConnection::ExecuteBound(const std::string& shape,
                                  const std::vector<sql::BoundValue>& values,
                                  std::string* returned) {
  // Reset before any early return, so a failed call leaves `*returned` empty and RowsAffected at
  // 0.
  if (returned) returned->clear();
  rowsAffected_ = 0;
  if (!connected_) {
    lastError_ = "The database is not open";
    return false;
  }
  SQLHSTMT stmt = SQL_NULL_HSTMT;
  if (auto found = prepared_.find(shape); found != prepared_.end()) {
    stmt = static_cast<SQLHSTMT>(found->second);
  } else {
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, static_cast<SQLHDBC>(dbc_), &stmt))) {
      StoreDiagnostic(SQL_HANDLE_DBC, dbc_);
      return false;
    }
    std::string text = shape;
    if (!SQL_SUCCEEDED(SQLPrepare(stmt, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS))) {
      StoreDiagnostic(SQL_HANDLE_STMT, stmt);
      SQLFreeHandle(SQL_HANDLE_STMT, stmt);
      return false;
    }
    // When 128 shapes are already kept, all of them are freed before the new one is stored. The
    // 129th distinct shape therefore leaves only itself kept. The new handle is not in the map
    // yet, so it survives the drop.
    if (prepared_.size() >= kMostPrepared) DropPrepared();
    prepared_[shape] = stmt;
  }
  // Every value goes as the text it stood as in the statement, of no type:
  // the server reads it as its place asks, as it reads a quoted value.
  std::vector<SQLLEN> lengths(values.size());
  // The driver reads each value and its length at SQLExecute, so `lengths` and the value texts
  // must stay alive until then. An empty text is sent with length 0 and a declared size of 1.
  for (size_t i = 0; i < values.size(); ++i) {
    const sql::BoundValue& value = values[i];
    lengths[i] = static_cast<SQLLEN>(value.text.size());
    SQLBindParameter(stmt, static_cast<SQLUSMALLINT>(i + 1), SQL_PARAM_INPUT, SQL_C_CHAR,
                     SQL_VARCHAR, std::max<SQLULEN>(1, value.text.size()), 0,
                     const_cast<char*>(value.text.c_str()), 0, &lengths[i]);
  }
  const SQLRETURN rc = SQLExecute(stmt);
  const bool ok = Succeeded(rc);
  if (!ok) {
    StoreDiagnostic(SQL_HANDLE_STMT, stmt);
  } else {
    SQLLEN rows = 0;
    // A count the driver cannot give comes back as -1 and leaves rowsAffected_ at 0.
    if (SQL_SUCCEEDED(SQLRowCount(stmt, &rows)) && rows > 0) rowsAffected_ = rows;
    SQLSMALLINT columns = 0;
    // Only the first column of the first row is read, up to 63 characters. This is the value an
    // INSERT ... RETURNING answers with.
    if (returned && SQL_SUCCEEDED(SQLNumResultCols(stmt, &columns)) && columns > 0 &&
        SQL_SUCCEEDED(SQLFetch(stmt))) {
      char value[64] = {0};
      SQLLEN length = 0;
      if (SQL_SUCCEEDED(SQLGetData(stmt, 1, SQL_C_CHAR, value, sizeof value, &length)) &&
          length != SQL_NULL_DATA) {
        *returned = value;
      }
    }
  }
  // Closing the cursor and unbinding the parameters keeps the handle prepared for the next call,
  // without pointers into this call's values.
  SQLFreeStmt(stmt, SQL_CLOSE);
  SQLFreeStmt(stmt, SQL_RESET_PARAMS);
  return ok;
}

// Nothing is cached here: each call allocates its own statement handle and frees it again.
bool ODBCConnection::Execute(const std::string& statement) {
  if (!connected_) {
    lastError_ = "The database is not open";
    return false;
  }
  SQLHSTMT stmt = SQL_NULL_HSTMT;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, static_cast<SQLHDBC>(dbc_), &stmt))) {
    StoreDiagnostic(SQL_HANDLE_DBC, dbc_);
    return false;
  }
  std::string text = statement;
  SQLRETURN rc = SQLExecDirect(stmt, reinterpret_cast<SQLCHAR*>(text.data()), SQL_NTS);
  bool ok = Succeeded(rc);
  rowsAffected_ = 0;
  if (!ok) {
    StoreDiagnostic(SQL_HANDLE_STMT, stmt);
  } else {
    SQLLEN rows = 0;
    if (SQL_SUCCEEDED(SQLRowCount(stmt, &rows)) && rows > 0) rowsAffected_ = rows;
  }
  SQLFreeHandle(SQL_HANDLE_STMT, stmt);
  return ok;
}

bool ODBCConnection::SetAutocommit(bool on) {
  SQLRETURN rc = SQLSetConnectAttr(
      static_cast<SQLHDBC>(dbc_), SQL_ATTR_AUTOCOMMIT,
      reinterpret_cast<SQLPOINTER>(on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF), 0);
  if (!SQL_SUCCEEDED(rc)) {
    StoreDiagnostic(SQL_HANDLE_DBC, dbc_);
    return false;
  }
  return true;
}

// Autocommit is turned back on after both a commit and a rollback, so the next Execute commits on
// its own.
bool ODBCConnection::EndTransaction(bool commit) {
  SQLRETURN rc =
      SQLEndTran(SQL_HANDLE_DBC, static_cast<SQLHDBC>(dbc_), commit ? SQL_COMMIT : SQL_ROLLBACK);
  bool ok = SQL_SUCCEEDED(rc);
  if (!ok) StoreDiagnostic(SQL_HANDLE_DBC, dbc_);
  // Autocommit comes back on whether or not ending the transaction worked.
  bool restored = SetAutocommit(true);
  return ok && restored;
}
