// The statement forms that differ between database engines. Every piece of
// SQL whose text depends on the engine comes from the connection's dialect
// object; nothing else in the program asks which engine it talks to.
#pragma once

#include <string>
#include <vector>

class SqlDialect {
 public:
  virtual ~SqlDialect() = default;

  // The dialect code (wcsSqlDialect) and the engine's name for messages.
  virtual int Code() const = 0;
  virtual std::string Name() const = 0;

  // --- Schema -------------------------------------------------------------
  // The CREATE TABLE statement with the eight system columns.
  virtual std::string CreateTableStatement(const std::string& table) const = 0;
  // The column types of declared text and decimal columns.
  virtual std::string TextColumnType(int length) const = 0;
  // A decimal column keeps `places` places (2 for money, more for a rate).
  virtual std::string DecimalColumnType(int places = 2) const {
    return "decimal(30," + std::to_string(places) + ")";
  }
  // The query answering the places a decimal column keeps now (one row, one
  // number, none when there is no such column), and the statement that lets
  // it keep `places`; both empty where the declared places never limit what
  // is stored (SQLite keeps every figure as it was written).
  virtual std::string DecimalPlacesQuery(const std::string& table, const std::string& column) const;
  virtual std::string WidenDecimalStatement(const std::string& table, const std::string& column,
                                            int places) const;
  virtual std::string AddColumnStatement(const std::string& table, const std::string& column,
                                         const std::string& definition) const;
  virtual std::string CreateIndexStatement(const std::string& table, const std::string& column,
                                           bool unique) const;
  // True when a failed schema statement only found its table, column or
  // index already there.
  virtual bool IsAlreadyThere(const std::string& message) const;
  // True when the whole schema pass runs as one transaction (an engine whose
  // failed statement spoils the rest of the transaction runs it statement by
  // statement).
  virtual bool SchemaPassInOneTransaction() const { return false; }

  // --- Queries ------------------------------------------------------------
  // The clause that limits a query to one page of rows.
  virtual std::string PagingClause(long long start, long long count) const;
  // The SQL function for the length of a text.
  virtual std::string LengthFunction() const { return "LENGTH"; }
  // Two text expressions joined into one.
  virtual std::string Concat(const std::string& left, const std::string& right) const;
  // A table name as the driver's catalogue calls want it.
  virtual std::string CatalogueName(const std::string& table) const { return table; }
  // The query listing the tables; empty when the driver's catalogue call
  // lists them.
  virtual std::string ListTablesQuery() const { return {}; }

  // --- Inserts and failures -------------------------------------------------
  // Added to an INSERT so that a row whose key is taken is skipped (no row
  // inserted) instead of failing the statement; empty where the engine has no
  // such clause and reports the duplicate as an error.
  virtual std::string SkipDuplicateClause() const { return {}; }
  // Added last to an INSERT so that it answers with the new row's number
  // (one round trip instead of an INSERT and a SELECT); empty where the
  // number is read with a SELECT after the insert.
  virtual std::string ReturnRowNumberClause() const { return {}; }
  // True when a failed statement only broke a unique key.
  virtual bool IsDuplicateKey(const std::string& state, const std::string& message) const = 0;
  // True when a transaction failed only because another connection's
  // transaction got in its way (a serialization failure or a deadlock): run
  // again, it may well succeed.
  virtual bool IsRetryable(const std::string& state, const std::string& message) const;

  // --- Connections and databases --------------------------------------------
  virtual std::string DefaultProvider() const { return {}; }
  virtual int DefaultPort() const { return 0; }
  // The ODBC connection text for a server database; every value goes
  // through the connection-value quoting.
  virtual std::string ConnectionText(const std::string& provider, const std::string& server,
                                     int port, const std::string& database,
                                     const std::string& userName, const std::string& password,
                                     bool trusted) const;
  // The server's own database, connected to while a database is created.
  virtual std::string MaintenanceDatabase() const { return {}; }
  // The statements that create a database when it is missing (each may fail
  // harmlessly when it was done before).
  virtual std::vector<std::string> CreateDatabaseStatements(const std::string& name,
                                                            const std::string& loginPassword) const;
};

class SqliteDialect : public SqlDialect {
 public:
  int Code() const override;
  std::string Name() const override { return "SQLite"; }
  std::string CreateTableStatement(const std::string& table) const override;
  std::string TextColumnType(int length) const override;
  bool SchemaPassInOneTransaction() const override { return true; }
  std::string ListTablesQuery() const override;
  bool IsDuplicateKey(const std::string& state, const std::string& message) const override;
};

class SqlServerDialect : public SqlDialect {
 public:
  int Code() const override;
  std::string Name() const override { return "SQL Server"; }
  std::string CreateTableStatement(const std::string& table) const override;
  std::string TextColumnType(int length) const override;
  std::string DecimalPlacesQuery(const std::string& table,
                                 const std::string& column) const override;
  std::string WidenDecimalStatement(const std::string& table, const std::string& column,
                                    int places) const override;
  bool IsAlreadyThere(const std::string& message) const override;
  std::string PagingClause(long long start, long long count) const override;
  std::string LengthFunction() const override { return "LEN"; }
  std::string Concat(const std::string& left, const std::string& right) const override;
  bool IsDuplicateKey(const std::string& state, const std::string& message) const override;
  bool IsRetryable(const std::string& state, const std::string& message) const override;
  std::string DefaultProvider() const override { return "{SQL Server}"; }
  int DefaultPort() const override { return 1433; }
  std::string ConnectionText(const std::string& provider, const std::string& server, int port,
                             const std::string& database, const std::string& userName,
                             const std::string& password, bool trusted) const override;
  std::string MaintenanceDatabase() const override { return "master"; }
  std::vector<std::string> CreateDatabaseStatements(
      const std::string& name, const std::string& loginPassword) const override;
};

class PostgresDialect : public SqlDialect {
 public:
  int Code() const override;
  std::string Name() const override { return "PostgreSQL"; }
  std::string CreateTableStatement(const std::string& table) const override;
  std::string TextColumnType(int length) const override;
  std::string AddColumnStatement(const std::string& table, const std::string& column,
                                 const std::string& definition) const override;
  std::string DecimalPlacesQuery(const std::string& table,
                                 const std::string& column) const override;
  std::string WidenDecimalStatement(const std::string& table, const std::string& column,
                                    int places) const override;
  std::string CreateIndexStatement(const std::string& table, const std::string& column,
                                   bool unique) const override;
  std::string CatalogueName(const std::string& table) const override;
  std::string ListTablesQuery() const override;
  std::string SkipDuplicateClause() const override { return " ON CONFLICT DO NOTHING"; }
  std::string ReturnRowNumberClause() const override { return " RETURNING NativeID"; }
  bool IsDuplicateKey(const std::string& state, const std::string& message) const override;
  bool IsRetryable(const std::string& state, const std::string& message) const override;
  std::string DefaultProvider() const override { return "{PostgreSQL Unicode}"; }
  int DefaultPort() const override { return 5432; }
  std::string ConnectionText(const std::string& provider, const std::string& server, int port,
                             const std::string& database, const std::string& userName,
                             const std::string& password, bool trusted) const override;
  std::string MaintenanceDatabase() const override { return "postgres"; }
  std::vector<std::string> CreateDatabaseStatements(
      const std::string& name, const std::string& loginPassword) const override;
};

// The dialect object of a dialect code; the SQLite one for a code without
// statement forms of its own (MariaDB, which never connects).
const SqlDialect& DialectFor(int code);
