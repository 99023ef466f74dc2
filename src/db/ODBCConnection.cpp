#include "db/ODBCConnection.h"

#include <sql.h>
#include <sqlext.h>

namespace {
bool Succeeded(SQLRETURN rc) {
  return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO || rc == SQL_NO_DATA;
}
}  // namespace

ODBCConnection::ODBCConnection() {
  SQLHENV env = SQL_NULL_HENV;
  if (SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env))) {
    SQLSetEnvAttr(env, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    env_ = env;
    SQLHDBC dbc = SQL_NULL_HDBC;
    if (SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, env, &dbc))) dbc_ = dbc;
  }
}

ODBCConnection::~ODBCConnection() {
  Disconnect();
  if (dbc_) SQLFreeHandle(SQL_HANDLE_DBC, static_cast<SQLHDBC>(dbc_));
  if (env_) SQLFreeHandle(SQL_HANDLE_ENV, static_cast<SQLHENV>(env_));
}

void ODBCConnection::StoreDiagnostic(short handleType, void* handle) {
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
  if (dbc_) SQLFreeHandle(SQL_HANDLE_DBC, static_cast<SQLHDBC>(dbc_));
  dbc_ = nullptr;
  SQLHDBC dbc = SQL_NULL_HDBC;
  if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, static_cast<SQLHENV>(env_), &dbc))) {
    StoreDiagnostic(SQL_HANDLE_ENV, env_);
    return false;
  }
  dbc_ = dbc;
  SQLSetConnectAttr(dbc, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(30), 0);
  SQLSetConnectAttr(dbc, SQL_ATTR_AUTOCOMMIT, reinterpret_cast<SQLPOINTER>(SQL_AUTOCOMMIT_ON), 0);
  SQLCHAR out[512] = {0};
  SQLSMALLINT outLength = 0;
  std::string in = connectionText;
  SQLRETURN rc = SQLDriverConnect(dbc, nullptr, reinterpret_cast<SQLCHAR*>(in.data()), SQL_NTS, out,
                                  sizeof out, &outLength, SQL_DRIVER_NOPROMPT);
  if (!SQL_SUCCEEDED(rc)) {
    StoreDiagnostic(SQL_HANDLE_DBC, dbc_);
    return false;
  }
  connected_ = true;
  return true;
}

void ODBCConnection::Disconnect() {
  if (connected_ && dbc_) SQLDisconnect(static_cast<SQLHDBC>(dbc_));
  connected_ = false;
}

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

bool ODBCConnection::EndTransaction(bool commit) {
  SQLRETURN rc =
      SQLEndTran(SQL_HANDLE_DBC, static_cast<SQLHDBC>(dbc_), commit ? SQL_COMMIT : SQL_ROLLBACK);
  bool ok = SQL_SUCCEEDED(rc);
  if (!ok) StoreDiagnostic(SQL_HANDLE_DBC, dbc_);
  // Autocommit comes back on whether or not ending the transaction worked.
  bool restored = SetAutocommit(true);
  return ok && restored;
}
