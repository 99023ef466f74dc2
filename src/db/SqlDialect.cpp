/*
 * Builds the SQL text that differs between SQLite, SQL Server and PostgreSQL. The base class gives
 * the common forms and empty answers, and each engine's class overrides only where its syntax or
 * its error reporting differs. Callers get a dialect from DialectFor by code, then ask it for
 * statements and clauses, or for a judgement on a failed statement's state and message. Table and
 * column names are pasted in as given, while values pass through the sql quoting helpers. The
 * dialect objects hold no state, so one shared object per engine serves every connection.
 */
#include "db/SqlDialect.h"

#include "db/IDatabase.h"
#include "db/SqlText.h"
#include "platform/Text.h"

namespace {

// A plain, case-sensitive substring test, so an error message must match the engine's wording
// exactly.
bool Contains(const std::string& text, const char* part) {
  return text.find(part) != std::string::npos;
}

// The system columns after NativeID, in their order, with the text type of
// the engine.
std::string SystemColumns(const std::string& t) {
  // Returns seven columns and also closes the CREATE TABLE's parenthesis, so callers append it
  // straight after the NativeID column and its comma; NativeID plus these seven make the eight
  // system columns. For t = "VARCHAR" the first reads "wcsuid VARCHAR(40)".
  return "wcsuid " + t + "(40), lastupdatedate " + t + "(20), lastupdatetime " + t +
         "(20),updatedatetime " + t + "(17), locationid " + t + "(20), isactive " + t +
         "(1), CreatedDate " + t + "(10))";
}

// A database name as SQL Server reads it whatever it holds: in brackets,
// closing brackets doubled.
std::string ServerName(const std::string& name) {
  // For the name a]b the result is [a]]b], so a bracket inside the name cannot end the quoted name
  // early.
  std::string quoted = "[";
  for (char c : name) {
    quoted += c;
    if (c == ']') quoted += ']';
  }
  return quoted + "]";
}

}  // namespace

// --- The common forms ------------------------------------------------------

std::string SqlDialect::AddColumnStatement(const std::string& table, const std::string& column,
                                           const std::string& definition) const {
  // The table and column go in as written, so they must already be names the engine accepts; the
  // definition follows after one space.
  return "ALTER TABLE " + table + " add " + column + " " + definition;
}

std::string SqlDialect::CreateIndexStatement(const std::string& table, const std::string& column,
                                             bool unique) const {
  // The index is named table_column: Orders and Code give Orders_Code. Running it a second time
  // fails on the existing index, which a dialect overriding IsAlreadyThere can recognise.
  return std::string("CREATE") + (unique ? " UNIQUE INDEX " : " INDEX ") + table + "_" + column +
         " ON " + table + "(" + column + ")";
}

// An empty answer tells the caller that there is nothing to ask or to widen for this engine.
std::string SqlDialect::DecimalPlacesQuery(const std::string&, const std::string&) const {
  return {};
}

std::string SqlDialect::WidenDecimalStatement(const std::string&, const std::string&, int) const {
  return {};
}

// Unless a dialect overrides it, no failed schema statement counts as harmless.
bool SqlDialect::IsAlreadyThere(const std::string&) const { return false; }

// Rows count from zero: start 40 and count 20 give " LIMIT 20 OFFSET 40", which is rows 41 to 60.
// The leading space lets the clause follow a query directly.
std::string SqlDialect::PagingClause(long long start, long long count) const {
  return " LIMIT " + std::to_string(count) + " OFFSET " + std::to_string(start);
}

std::string SqlDialect::Concat(const std::string& left, const std::string& right) const {
  // || is the standard text operator that SQLite and PostgreSQL share; the parentheses keep the
  // joined expression whole inside a larger one.
  return "(" + left + " || " + right + ")";
}

bool SqlDialect::IsRetryable(const std::string&, const std::string&) const { return false; }

// SQLite opens a file rather than a server, so the base class gives no connection text and no
// creation statements.
std::string SqlDialect::ConnectionText(const std::string&, const std::string&, int,
                                       const std::string&, const std::string&, const std::string&,
                                       bool) const {
  return {};
}

std::vector<std::string> SqlDialect::CreateDatabaseStatements(const std::string&,
                                                              const std::string&) const {
  return {};
}

// --- SQLite ------------------------------------------------------------------

int SqliteDialect::Code() const { return kDialectSQLite; }

// AUTOINCREMENT keeps SQLite from reusing the numbers of deleted rows.
std::string SqliteDialect::CreateTableStatement(const std::string& table) const {
  return "CREATE TABLE " + table + "(NativeID INTEGER PRIMARY KEY AUTOINCREMENT NOT NULL," +
         SystemColumns("VARCHAR");
}

std::string SqliteDialect::TextColumnType(int length) const {
  return "varchar(" + std::to_string(length) + ")";
}

std::string SqliteDialect::ListTablesQuery() const {
  // Reads SQLite's schema table directly, so the list also includes SQLite's own tables, such as
  // sqlite_sequence, which AUTOINCREMENT creates.
  return "SELECT name FROM sqlite_master WHERE type='table' ORDER BY name";
}

bool SqliteDialect::IsDuplicateKey(const std::string&, const std::string& message) const {
  // The state is ignored, and the message alone decides, as in "UNIQUE constraint failed:
  // Orders.Code".
  return Contains(message, "UNIQUE constraint failed");
}

// --- SQL Server --------------------------------------------------------------

int SqlServerDialect::Code() const { return kDialectSqlServer; }

std::string SqlServerDialect::CreateTableStatement(const std::string& table) const {
  // IDENTITY(1,1) numbers rows from 1 upward in steps of 1. Here the system columns use NCHAR, a
  // fixed-width type that pads values with spaces.
  return "CREATE TABLE " + table + "(NativeID INT IDENTITY(1,1) NOT NULL," + SystemColumns("NCHAR");
}

std::string SqlServerDialect::TextColumnType(int length) const {
  return "NVARCHAR(" + std::to_string(length) + ")";
}

std::string SqlServerDialect::DecimalPlacesQuery(const std::string& table,
                                                 const std::string& column) const {
  // The table and column go in as quoted values rather than as names. A missing column returns no
  // row at all.
  return "SELECT NUMERIC_SCALE FROM INFORMATION_SCHEMA.COLUMNS WHERE TABLE_NAME=" +
         sql::Quote(table) + " AND COLUMN_NAME=" + sql::Quote(column);
}

std::string SqlServerDialect::WidenDecimalStatement(const std::string& table,
                                                    const std::string& column, int places) const {
  // SQL Server writes the new type directly after the column name, with no TYPE keyword.
  return "ALTER TABLE " + table + " ALTER COLUMN " + column + " " + DecimalColumnType(places);
}

bool SqlServerDialect::IsAlreadyThere(const std::string& message) const {
  // Each case needs both the kind of statement and the server's wording. A CREATE that fails for
  // some other reason is therefore not taken as already done.
  return (Contains(message, "Error executing : ALTER TABLE") &&
          Contains(message, "Column names in each table must be unique")) ||
         (Contains(message, "Error executing : CREATE") &&
          Contains(message, "already exists on table"));
}

std::string SqlServerDialect::PagingClause(long long start, long long count) const {
  // OFFSET … FETCH is only valid after an ORDER BY. Start 40 and count 20 give rows 41 to 60.
  return " OFFSET " + std::to_string(start) + " ROWS FETCH NEXT " + std::to_string(count) +
         " ROWS ONLY";
}

std::string SqlServerDialect::Concat(const std::string& left, const std::string& right) const {
  return "(" + left + " + " + right + ")";
}

bool SqlServerDialect::IsDuplicateKey(const std::string& state, const std::string& message) const {
  // 23000 is the general integrity-constraint state, shared with other constraint failures, so the
  // message must also mention a duplicate key or UNIQUE.
  return state == "23000" && (Contains(message, "duplicate key") || Contains(message, "UNIQUE"));
}

bool SqlServerDialect::IsRetryable(const std::string& state, const std::string&) const {
  return state == "40001";  // chosen as a deadlock victim
}

std::string SqlServerDialect::ConnectionText(const std::string& provider, const std::string& server,
                                             int, const std::string& database,
                                             const std::string& userName,
                                             const std::string& password, bool trusted) const {
  // Every value goes through ConnectionValue, so a semicolon or brace inside one cannot begin a
  // new key.
  std::string text = "Driver=" + sql::ConnectionDriver(provider) +
                     ";Server=" + sql::ConnectionValue(server) +
                     ";Database=" + sql::ConnectionValue(database) + ";";
  // A trusted connection uses the Windows login, so no user name or password is written.
  if (trusted) return text + "Trusted_Connection=1;";
  return text + "Uid=" + sql::ConnectionValue(userName) + ";Pwd=" + sql::ConnectionValue(password) +
         ";";
}

// Runs in order: from master, create the database and switch into it. Then create the login, map
// it to a database user, make it db_owner and make the new database its default. Database names
// are bracketed by ServerName, and the password goes in as a quoted string.
std::vector<std::string> SqlServerDialect::CreateDatabaseStatements(
    const std::string& name, const std::string& loginPassword) const {
  // The program's own login owns the new database.
  return {"USE master;",
          "CREATE DATABASE " + ServerName(name),
          "USE " + ServerName(name),
          "sp_addlogin 'wcsuser' , " + sql::Quote(loginPassword) + ";",
          "sp_grantdbaccess 'wcsuser' , 'wcsuser';",
          "sp_addrolemember 'db_owner', 'wcsuser';",
          "sp_defaultdb 'wcsuser' , " + sql::Quote(name)};
}

// --- PostgreSQL --------------------------------------------------------------

int PostgresDialect::Code() const { return kDialectPostgreSQL; }

// Schema statements name only what is missing: a failed statement would
// spoil the transaction it runs in.
std::string PostgresDialect::CreateTableStatement(const std::string& table) const {
  // GENERATED BY DEFAULT lets an insert give NativeID explicitly, while rows without one are
  // numbered by the identity.
  return "CREATE TABLE IF NOT EXISTS " + table +
         "(NativeID INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY," +
         SystemColumns("VARCHAR");
}

std::string PostgresDialect::TextColumnType(int length) const {
  return "varchar(" + std::to_string(length) + ")";
}

std::string PostgresDialect::AddColumnStatement(const std::string& table, const std::string& column,
                                                const std::string& definition) const {
  // A column that is already there draws only a notice, not an error.
  return "ALTER TABLE " + table + " ADD COLUMN IF NOT EXISTS " + column + " " + definition;
}

// The catalogue keeps names written without quotes in lower case.
std::string PostgresDialect::DecimalPlacesQuery(const std::string& table,
                                                const std::string& column) const {
  // For table Orders and column Code, this looks for orders and code in the current schema only,
  // so a table of that name in another schema is not read.
  return "SELECT numeric_scale FROM information_schema.columns WHERE "
         "table_schema=current_schema() AND table_name=" +
         sql::Quote(CatalogueName(table)) +
         " AND column_name=" + sql::Quote(text::ToLowerAscii(column));
}

std::string PostgresDialect::WidenDecimalStatement(const std::string& table,
                                                   const std::string& column, int places) const {
  // PostgreSQL needs TYPE before the new type and converts the existing values to the wider scale.
  return "ALTER TABLE " + table + " ALTER COLUMN " + column + " TYPE " + DecimalColumnType(places);
}

std::string PostgresDialect::CreateIndexStatement(const std::string& table,
                                                  const std::string& column, bool unique) const {
  // The index gets the same table_column name as in the base form, so both forms name the same
  // index.
  return std::string("CREATE") + (unique ? " UNIQUE INDEX" : " INDEX") + " IF NOT EXISTS " + table +
         "_" + column + " ON " + table + "(" + column + ")";
}

// Names written without quotes are kept in lower case.
std::string PostgresDialect::CatalogueName(const std::string& table) const {
  return text::ToLowerAscii(table);
}

std::string PostgresDialect::ListTablesQuery() const {
  // Returns only ordinary tables of the current schema; the BASE TABLE test leaves views out.
  return "SELECT table_name FROM information_schema.tables WHERE table_schema=current_schema() "
         "AND table_type='BASE TABLE' ORDER BY table_name";
}

bool PostgresDialect::IsDuplicateKey(const std::string& state, const std::string&) const {
  // 23505 is PostgreSQL's own unique-violation state, so the message is not needed.
  return state == "23505";
}

bool PostgresDialect::IsRetryable(const std::string& state, const std::string&) const {
  return state == "40001" || state == "40P01";  // serialization failure, deadlock
}

std::string PostgresDialect::ConnectionText(const std::string& provider, const std::string& server,
                                            int port, const std::string& database,
                                            const std::string& userName,
                                            const std::string& password, bool trusted) const {
  // A port of 0 or less means the default, 5432. An empty user name writes no Uid key, and a
  // trusted connection writes no Pwd key. Unlike SQL Server, trusted keeps the user name.
  std::string text = "Driver=" + sql::ConnectionDriver(provider) +
                     ";Server=" + sql::ConnectionValue(server) +
                     ";Port=" + std::to_string(port > 0 ? port : DefaultPort()) +
                     ";Database=" + sql::ConnectionValue(database) + ";";
  if (!userName.empty()) text += "Uid=" + sql::ConnectionValue(userName) + ";";
  if (!trusted) text += "Pwd=" + sql::ConnectionValue(password) + ";";
  return text;
}

std::vector<std::string> PostgresDialect::CreateDatabaseStatements(const std::string& name,
                                                                   const std::string&) const {
  // TEMPLATE template0 allows UTF8 whatever encoding template1 has. The name is double-quoted so
  // that its case is kept.
  return {"CREATE DATABASE " + sql::QuoteName(name) + " TEMPLATE template0 ENCODING 'UTF8'"};
}

// Any other code, an unknown one included, gets the SQLite dialect. The function-local statics are
// built once, on the first call, and C++11 makes that first initialisation thread-safe.
const SqlDialect& DialectFor(int code) {
  // Never destroyed: a database closed at exit still speaks its dialect.
  static const SqlDialect* const sqlite = new SqliteDialect;
  static const SqlDialect* const server = new SqlServerDialect;
  static const SqlDialect* const postgres = new PostgresDialect;
  switch (code) {
    case kDialectSqlServer:
      return *server;
    case kDialectPostgreSQL:
      return *postgres;
    default:
      return *sqlite;
  }
}
