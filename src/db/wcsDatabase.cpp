/*
 * Wraps one database connection, SQLite through a native connection or a server through ODBC,
 * behind a Dialect that supplies each engine's SQL text. Writes go through Run or RunShaped, which
 * ask the test hook first, bind values into a prepared shape where they can, set rowsAffected_,
 * and note failures (message, state and whether a retry may help) for GetLastError and UnitOfWork.
 * The record methods stamp every row with system columns, find rows by wcsuid, and scope searches
 * to locationCode_. Open or Connect must succeed before the other calls, most of which return 0 or
 * nothing while closed.
 */
#include "db/wcsDatabase.h"

#include <sql.h>
#include <sqlext.h>
#include <sqlite3.h>

#include <cstdio>

#include "db/ODBCConnection.h"
#include "db/ReadOnlyCursor.h"
#include "db/RecordsetEntry.h"
#include "db/SqlText.h"
#include "platform/Clock.h"
#include "platform/Folders.h"
#include "platform/Text.h"

namespace {

// Columns the record methods fill themselves; an insert never passes a caller's value for any of
// them, giving seven its own values and leaving NativeID to the engine.
const char* const kSystemColumns[] = {"wcsuid",         "NativeID",       "lastupdatedate",
                                      "lastupdatetime", "updatedatetime", "locationid",
                                      "isactive",       "createddate"};

// Compared without regard to case, so "WCSUID" counts as a system column too.
bool IsSystemColumn(const std::string& column) {
  for (const char* name : kSystemColumns) {
    if (text::EqualsNoCase(column, name)) return true;
  }
  return false;
}

}  // namespace

const char* wcsDatabase::DefaultServerLoginPassword() { return "Wcs!User246"; }

// serverLoginPassword_ starts at the default and is what CreateDatabase hands to the dialect's
// creation statements.
wcsDatabase::wcsDatabase()
    : tempFolder_(folders::TemporaryFolder()),
      odbc_(std::make_unique<ODBCConnection>()),
      serverLoginPassword_(DefaultServerLoginPassword()) {}

wcsDatabase::~wcsDatabase() { Close(); }

// An unknown type still becomes type_ but leaves dialect_ as it was; the engine-specific branches
// below then match neither engine.
void wcsDatabase::SetType(int type) {
  switch (type) {
    case kDatabaseSQLite:
      dialect_ = kDialectSQLite;
      break;
    case kDatabaseMariaDB:
      dialect_ = kDialectMariaDB;
      break;
    case kDatabaseODBC:
      dialect_ = kDialectSqlServer;
      break;
    default:
      break;
  }
  type_ = type;
}

// Without a hook every statement runs; with one, a false answer stops the statement and the hook's
// error becomes the caller's lastError_.
bool wcsDatabase::AllowStatement(std::string_view statement, std::string& error) {
  if (!hook_) return true;
  return hook_(statement, error);
}

// Each call bumps insertCounter_ first, so two keys made in one clock tick still differ in their
// last digits; the counter is cut to 32 bits and read as signed, so 2147483648 is written as
// -2147483648.
std::string wcsDatabase::NewKey(std::string& date, std::string& time) {
  ++insertCounter_;
  wcsDateTime now = wcsClock::Now();
  date = wcsClock::DateText(now);
  time = wcsClock::TimeStampText(now);
  auto counter = static_cast<std::int32_t>(static_cast<std::uint32_t>(insertCounter_));
  return date + time + std::to_string(counter);
}

std::string wcsDatabase::PagingClause(long long start, long long count) const {
  return Dialect().PagingClause(start, count);
}

// retryable_ only ever turns on here and BeginTransaction turns it off, so it tells whether any
// failure since the transaction began looked retryable to the dialect; the SQLite paths pass an
// empty state, leaving that judgement to the message.
void wcsDatabase::NoteFailure(const std::string& message, const std::string& state) {
  lastError_ = message;
  lastState_ = state;
  if (Dialect().IsRetryable(state, message)) retryable_ = true;
}

namespace {
// Only the first six characters after trimming are read, upper-cased: "  drop table T" gives "DROP
// T" and counts, while "INSERT" does not.
bool ChangesSchema(const std::string& statement) {
  std::string head = text::ToUpperAscii(text::TrimSpace(statement).substr(0, 6));
  return head.rfind("ALTER", 0) == 0 || head.rfind("CREATE", 0) == 0 || head.rfind("DROP", 0) == 0;
}
}  // namespace

bool wcsDatabase::Run(const std::string& statement) {
  // Forgotten before anything else, even when the connection is closed or the statement later
  // fails, so cached columns never describe a schema that may have changed.
  if (ChangesSchema(statement)) ForgetTableColumns();
  if (!connected_) {
    lastError_ = "The database is not open";
    return false;
  }
  std::string error;
  if (!AllowStatement(statement, error)) {
    lastError_ = error;
    return false;
  }
  // Reset first so that a failed statement leaves 0 behind, not the count of the write before it.
  rowsAffected_ = 0;
  if (type_ == kDatabaseSQLite) {
    // A write of a shape seen before runs its prepared statement with the
    // new values bound: preparing costs more than the write itself.
    std::string shape;
    std::vector<sql::BoundValue> values;
    const bool ran = sql::ParameterizeWrite(statement, shape, values)
                         ? native_.ExecuteBound(statement, shape, values, error)
                         : native_.Execute(statement, error);
    if (ran) {
      rowsAffected_ = native_.RowsAffected();
      return true;
    }
    NoteFailure(error, "");
    return false;
  }
  if (type_ == kDatabaseODBC) {
    std::string shape;
    std::vector<sql::BoundValue> values;
    // A server types the values when it prepares the statement, before it
    // sees them: a number there would stand for a value of no type.
    const bool ran = sql::ParameterizeWrite(statement, shape, values, false)
                         ? odbc_->ExecuteBound(shape, values)
                         : odbc_->Execute(statement);
    if (ran) {
      rowsAffected_ = odbc_->RowsAffected();
      return true;
    }
    NoteFailure(odbc_->LastError(), odbc_->LastState());
    // A failure the dialect reads as the object being there already (a second CREATE) counts as
    // success, although lastError_ and lastState_ keep its message.
    return Dialect().IsAlreadyThere(lastError_);
  }
  // A MariaDB type runs nothing and leaves lastError_ as it was.
  return false;
}

// Every table or column name spliced into SQL text passes here first; a refusal puts the offending
// text into lastError_.
bool wcsDatabase::CheckName(const std::string& name) {
  if (sql::IsPlainName(name)) return true;
  lastError_ = "Invalid name \"" + name + "\"";
  return false;
}

int wcsDatabase::ExecuteSQL(const std::string& statement) { return Run(statement) ? 1 : 0; }

// Always returns 1 and hands back the last recorded failure, which a later success does not clear.
int wcsDatabase::GetLastError(std::string& message) const {
  message = lastError_;
  return 1;
}

// For SQLite this is the sqlite3 handle itself, but for ODBC it is the ODBCConnection object, not
// an ODBC handle; callers must cast according to type_.
void* wcsDatabase::GetNativeHandle() {
  if (type_ == kDatabaseSQLite) return native_.Handle();
  if (type_ == kDatabaseODBC) return odbc_.get();
  return nullptr;
}

std::string wcsDatabase::GetLengthFunction() const { return Dialect().LengthFunction(); }

int wcsDatabase::Connect(const std::string& connectionText) {
  if (connectionText.empty()) {
    lastError_ = "No database name is set";
    return 0;
  }
  if (type_ == kDatabaseSQLite) {
    // The name is remembered before the open is tried, so it stays set even when the open fails.
    databaseName_ = connectionText;
    std::string error;
    if (!native_.Open(connectionText, error)) {
      lastError_ = error;
      return connected_;
    }
    // The result is ignored: SQLite honours an encoding only on a file that holds no content yet,
    // and an older file keeps its own.
    native_.Execute("PRAGMA encoding = \"UTF-8\"", error);
    connected_ = 1;
    UpgradeCompanyTables();
    return 1;
  }
  if (type_ == kDatabaseODBC) {
    if (!odbc_->Connect(connectionText)) {
      lastError_ = odbc_->LastError();
      return 0;
    }
    connected_ = 1;
    return 1;
  }
  return connected_;
}

int wcsDatabase::Open(const std::string& name, const std::string& provider,
                      const std::string& server, int port, const std::string& userName,
                      const std::string& password, int trusted) {
  // Without a name a driver may fall back to a throw-away database; the
  // program must never run its day on one.
  if (name.empty() && (type_ == kDatabaseSQLite || type_ == kDatabaseODBC)) {
    lastError_ = "No database name is set";
    return 0;
  }
  int ok = 0;
  if (type_ == kDatabaseSQLite) {
    ok = Connect(name);
  } else if (type_ == kDatabaseODBC) {
    const std::string text =
        Dialect().ConnectionText(provider, server, port, name, userName, password, trusted != 0);
    // An empty text means the dialect could not build one; 0 is returned without a new lastError_.
    if (text.empty()) return 0;
    ok = Connect(text);
    // For ODBC the database name is kept only once the connection has succeeded.
    if (ok) databaseName_ = name;
  } else {
    if (type_ == kDatabaseMariaDB) lastError_ = "MariaDB databases are not supported";
    return 0;
  }
  if (!ok) return 0;
  UpgradeCompanyTables();
  return 1;
}

// The column cache is forgotten even when nothing is open, and closing an object that is not
// connected returns 1.
int wcsDatabase::Close() {
  ForgetTableColumns();
  if (!connected_) return 1;
  if (type_ == kDatabaseSQLite) {
    native_.Close();
    connected_ = 0;
    return 1;
  }
  if (type_ == kDatabaseODBC) {
    odbc_->Disconnect();
    connected_ = 0;
    return 1;
  }
  return 0;
}

int wcsDatabase::CreateDatabase(const std::string& name, const std::string& provider,
                                const std::string& server, int port, const std::string& userName,
                                const std::string& password, int trusted) {
  if (name.empty()) {
    lastError_ = "No database name is set";
    return 0;
  }
  if (type_ == kDatabaseSQLite) {
    // A separate connection of its own creates the SQLite file, leaving this object's connection
    // untouched.
    NativeConnection file;
    std::string error;
    if (!file.Open(name, error)) {
      lastError_ = error;
      return 0;
    }
    file.Execute("PRAGMA encoding = \"UTF-8\"", error);
    file.Close();
    return 1;
  }
  // A server database is made from the dialect's maintenance database, since the new one is not
  // there yet to connect to.
  const std::string text =
      type_ == kDatabaseODBC
          ? Dialect().ConnectionText(provider, server, port, Dialect().MaintenanceDatabase(),
                                     userName, password, trusted != 0)
          : std::string();
  if (text.empty()) return 0;
  if (!odbc_->Connect(text)) {
    lastError_ = odbc_->LastError();
    return 0;
  }
  // Each step may fail harmlessly when it was done before (the database is
  // there already).
  for (const std::string& statement :
       Dialect().CreateDatabaseStatements(name, serverLoginPassword_)) {
    odbc_->Execute(statement);
  }
  // The statements' results are not checked, so 1 is returned once the maintenance connection was
  // made.
  odbc_->Disconnect();
  return 1;
}

int wcsDatabase::CreateTable(const std::string& table) {
  if (!connected_ || type_ == kDatabaseMariaDB || !CheckName(table)) return 0;
  if (!Run(Dialect().CreateTableStatement(table))) return 0;
  // Because Run counts an ODBC "already there" failure as success, an existing table still gets
  // both indexes asked for; neither index result is checked.
  CreateIndex(table, "wcsuid", 1);
  CreateIndex(table, "lastupdatedate", 0);
  return 1;
}

int wcsDatabase::AddColumn(const std::string& table, const std::string& column,
                           const std::string& type, int displayWidth, int length, int a, int b,
                           int c, int d, int e, const std::string& defaultText) {
  if (!connected_ || type_ == kDatabaseMariaDB) return 0;
  std::string definition;
  // Only decimal, and varchar with a positive length, are built; a varchar of length 0 or any
  // other type returns 0 with no message.
  if (text::EqualsNoCase(type, "decimal")) {
    // The length of a decimal column is the places it keeps (2 when none).
    definition = Dialect().DecimalColumnType(length > 0 ? length : 2);
  } else if (text::EqualsNoCase(type, "varchar") && length > 0) {
    definition = Dialect().TextColumnType(length);
  } else {
    return 0;
  }
  if (!CheckName(table) || !CheckName(column)) return 0;
  return Run(Dialect().AddColumnStatement(table, column, definition)) ? 1 : 0;
}

int wcsDatabase::WidenDecimalColumn(const std::string& table, const std::string& column,
                                    int places) {
  if (!connected_ || !CheckName(table) || !CheckName(column)) return 0;
  // A dialect with no such query cannot report the places, so the column is left as it is and 1
  // returned.
  const std::string query = Dialect().DecimalPlacesQuery(table, column);
  if (query.empty()) return 1;
  std::string kept;
  {
    // The cursor lives in its own block so that it is closed before the widening statement runs on
    // the same connection.
    ReadOnlyCursor cursor(*this, query);
    const bool found = cursor.Open() && cursor.Next();
    if (!cursor.Error().empty()) {
      lastError_ = cursor.Error();
      return 0;
    }
    if (!found) return 1;  // no such column: adding it gives it its places
    kept = cursor.Get(size_t{0});
  }
  // Only ever widens: with 4 places asked, a kept "2" leads to the statement, a kept "4" or "6"
  // returns 1, and an empty answer widens too.
  if (!kept.empty() && text::ToInteger(kept) >= places) return 1;
  return Run(Dialect().WidenDecimalStatement(table, column, places)) ? 1 : 0;
}

int wcsDatabase::CreateIndex(const std::string& table, const std::string& column, int unique) {
  if (!connected_ || type_ == kDatabaseMariaDB) return 0;
  if (!CheckName(table) || !CheckName(column)) return 0;
  return Run(Dialect().CreateIndexStatement(table, column, unique != 0)) ? 1 : 0;
}

// Runs on every open: each table and column is asked for again and the failures of ones that exist
// are ignored, so repeating the call is harmless.
void wcsDatabase::UpgradeCompanyTables() {
  struct Column {
    const char* name;
    int length;
  };
  static const Column kProfile[] = {
      {"locationnumber", 20},   {"companyname", 200},     {"companyaddress", 200},
      {"companyaddress2", 200}, {"companycity", 60},      {"companystate", 30},
      {"companyzipcode", 30},   {"companytelephone", 30}, {"companyfax", 30},
      {"companyemail", 200},    {"companywebsite", 200}};
  static const Column kLocation[] = {{"code", 200},     {"address", 200}, {"address2", 200},
                                     {"telephone", 30}, {"fax", 30},      {"email", 200}};
  // A file open for reading only is read as it is.
  if (IsReadOnly()) return;
  CreateTable("BusinessProfile");
  for (const Column& column : kProfile) {
    AddColumn("BusinessProfile", column.name, "varchar", 100, column.length, 0, 0, 0, 0, 0, "");
  }
  CreateTable("BusinessLocation");
  for (const Column& column : kLocation) {
    AddColumn("BusinessLocation", column.name, "varchar", 100, column.length, 0, 0, 0, 0, 0, "");
  }
}

int wcsDatabase::BeginTransaction() {
  if (!connected_) return 0;
  // Cleared at the start so that a retryable failure from before this transaction cannot make
  // RunRetrying repeat this one.
  retryable_ = false;
  // A write transaction takes the write lock at once: a second till then
  // waits for the busy timeout instead of failing later with "database is
  // locked" when its first write finds the lock taken.
  if (type_ == kDatabaseSQLite) return Run("BEGIN IMMEDIATE TRANSACTION") ? 1 : 0;
  if (type_ == kDatabaseODBC) {
    // Turning autocommit off is what opens the ODBC transaction, and odbcTransaction_ is the only
    // record of it that InTransaction reads.
    if (odbc_->SetAutocommit(false)) {
      odbcTransaction_ = true;
      return 1;
    }
    NoteFailure(odbc_->LastError(), odbc_->LastState());
    return 0;
  }
  return 1;  // MariaDB: nothing to begin
}

bool wcsDatabase::InTransaction() const {
  if (!connected_) return false;
  if (type_ == kDatabaseSQLite) {
    // SQLite is asked directly, so a transaction begun by a raw BEGIN through ExecuteSQL counts
    // too, and one the engine has ended itself does not.
    sqlite3* handle = native_.Handle();
    return handle && sqlite3_get_autocommit(handle) == 0;
  }
  return type_ == kDatabaseODBC && odbcTransaction_;
}

int wcsDatabase::CommitTransaction() {
  if (!connected_) return 0;
  // Goes through Run, so the test hook sees the commit and a failure is noted for a retry.
  if (type_ == kDatabaseSQLite) return Run("COMMIT TRANSACTION") ? 1 : 0;
  if (type_ == kDatabaseODBC) {
    odbcTransaction_ = false;  // autocommit is back on whatever the outcome
    if (odbc_->EndTransaction(true)) return 1;
    NoteFailure(odbc_->LastError(), odbc_->LastState());
    return 0;
  }
  return 0;
}

int wcsDatabase::RollbackTransaction() {
  if (!connected_) return 0;
  if (type_ == kDatabaseSQLite) return Run("ROLLBACK TRANSACTION") ? 1 : 0;
  if (type_ == kDatabaseODBC) {
    odbcTransaction_ = false;
    if (odbc_->EndTransaction(false)) return 1;
    // Only the message is set, not lastState_ or retryable_, so the failure that made the unit
    // roll back stays the one judged for a retry.
    lastError_ = odbc_->LastError();
    return 0;
  }
  return 0;
}

// A cached shape matches on the table and on the exact order of the caller's column names; the
// same columns in another order build a new shape.
const wcsDatabase::InsertShape* wcsDatabase::ShapeOfInsert(
    const std::string& table, const std::vector<wcsColumnValue>& pairs) {
  for (const InsertShape& shape : insertShapes_) {
    if (shape.table != table || shape.given.size() != pairs.size()) continue;
    bool same = true;
    for (size_t i = 0; i < pairs.size() && same; ++i) same = shape.given[i] == pairs[i].column;
    if (same) return &shape;
  }
  // Names are checked only when a shape is built; a cached shape was checked when it was made.
  if (!CheckName(table)) return nullptr;
  InsertShape shape;
  shape.table = table;
  std::string columns =
      "wcsuid, lastupdatedate,lastupdatetime,updatedatetime,locationid,"
      "isactive,createddate";
  std::string marks = "?,?,?,?,?,?,?";
  for (size_t i = 0; i < pairs.size(); ++i) {
    shape.given.push_back(pairs[i].column);
    // given keeps every column so a later match compares whole lists, while written keeps only the
    // positions of the non-system columns whose values are bound.
    if (IsSystemColumn(pairs[i].column)) continue;
    if (!CheckName(pairs[i].column)) return nullptr;
    columns += ",";
    columns += pairs[i].column;
    marks += ",?";
    shape.written.push_back(i);
  }
  // For table Item with pairs (code, isactive, price) the head lists the seven system columns plus
  // ",code,price" with nine marks, and written holds 0 and 2.
  shape.head = "INSERT INTO " + table + "(" + columns + ") VALUES(" + marks + ")";
  // A few tables' column lists at a time: a long-running program that wrote
  // many kinds of rows starts the list again rather than keep every one.
  if (insertShapes_.size() >= 32) insertShapes_.clear();
  insertShapes_.push_back(std::move(shape));
  // The pointer stays valid only until the next call clears or grows the list.
  return &insertShapes_.back();
}

int wcsDatabase::InsertRecord(const std::string& table, const std::vector<wcsColumnValue>& pairs,
                              std::string& wcsuid, std::string& nativeId) {
  const InsertShape* shape = ShapeOfInsert(table, pairs);
  if (!shape) return 0;
  const std::string head = shape->head;  // the list of shapes may change below
  // The system columns' values first, filled in for each attempt.
  std::vector<sql::BoundValue> values(7);
  values.reserve(7 + shape->written.size());
  // Caller values are bound as text in written order after the seven system slots, matching the
  // column order of the head.
  for (size_t i : shape->written) values.push_back({pairs[i].value, false});
  // Two tills (or two windows on one file) that insert in the same
  // millisecond with the same counter make the same key: the row that comes
  // second takes the next key instead of failing the save.
  const std::string skip = Dialect().SkipDuplicateClause();
  const std::string returning = Dialect().ReturnRowNumberClause();
  std::string key, id;
  bool inserted = false;
  // Each attempt makes a fresh key and fresh stamps, since NewKey advances the counter every time.
  for (int attempt = 1; attempt <= kKeyAttempts && !inserted; ++attempt) {
    std::string date, time;
    key = NewKey(date, time);
    // Same order as the head's columns: the key, the date, the time, date and time joined, the
    // location, the live mark and the creation date.
    const std::string system[] = {key, date, time, date + time, locationCode_, "Y", date};
    for (size_t i = 0; i < 7; ++i) values[i].text = system[i];
    // The last attempt runs without the skipping clause, so that a row
    // refused for another reason (another unique column) says why.
    const bool last = attempt == kKeyAttempts;
    const std::string tried = last ? head : head + skip;
    if (!returning.empty()) {
      // A skipped row answers with no row number.
      if (!RunShaped(tried + returning, values, &id)) return 0;
      inserted = !id.empty();
      continue;
    }
    if (RunShaped(tried, values, nullptr)) {
      // With a skipping clause, before the last attempt, a success that touched no row means the
      // key was taken; without one, any success is an insert.
      inserted = !skip.empty() && !last ? rowsAffected_ > 0 : true;
      continue;
    }
    // Only a duplicate-key failure before the last attempt tries again; any other failure returns
    // 0 with its reason already noted.
    if (last || !Dialect().IsDuplicateKey(lastState_, lastError_)) return 0;
  }
  if (!inserted) return 0;
  if (returning.empty() && type_ == kDatabaseSQLite) {
    // NativeID is the row number SQLite gives every row.
    id = std::to_string(native_.LastInsertRowId());
  } else if (returning.empty()) {
    // Without a returning clause on a server, the row number is read back by the key just written.
    ReadOnlyCursor cursor(*this,
                          "SELECT NativeID FROM " + table + " WHERE wcsuid=" + sql::Quote(key));
    if (!cursor.Open()) {
      lastError_ = cursor.Error();
      return 0;
    }
    // When no row is found the id is left empty and the insert still reports success.
    id = cursor.Next() ? cursor.Get(size_t{0}) : std::string();
  }
  // The outputs change only on success; every early return leaves the caller's strings as they
  // were.
  wcsuid = key;
  nativeId = id;
  return 1;
}

int wcsDatabase::UpdateRecord(const std::string& table, const std::vector<wcsColumnValue>& pairs,
                              const std::string& wcsuid) {
  // No extra condition here: the row is found by wcsuid alone, in any location and whether live or
  // not.
  return Update(table, pairs, wcsuid, {}, {}, {}) ? 1 : 0;
}

int wcsDatabase::UpdateLiveRecord(const std::string& table,
                                  const std::vector<wcsColumnValue>& pairs,
                                  const std::string& wcsuid, const std::string& stamp) {
  // The location is bound right after the wcsuid; a row of another location or one soft-deleted
  // matches nothing, and the call still returns 1 with rowsAffected_ at 0.
  return Update(table, pairs, wcsuid, " AND locationid=? AND " + sql::LiveRow(),
                {{locationCode_, false}}, stamp)
             ? 1
             : 0;
}

bool wcsDatabase::Update(const std::string& table, const std::vector<wcsColumnValue>& pairs,
                         const std::string& wcsuid, const std::string& condition,
                         const std::vector<sql::BoundValue>& conditionValues,
                         const std::string& stamp) {
  if (!CheckName(table)) return false;
  const wcsDateTime now = wcsClock::Now();
  // Only a 17-character stamp is used, split into its first 8 characters for the date and the
  // remaining 9 for the time; any other length, empty included, takes the clock.
  const bool given = stamp.size() == 17;
  const std::string date = given ? stamp.substr(0, 8) : wcsClock::DateText(now);
  const std::string time = given ? stamp.substr(8) : wcsClock::TimeStampText(now);
  std::string shape = "UPDATE " + table + " SET lastupdatedate=?,lastupdatetime=?,updatedatetime=?";
  std::vector<sql::BoundValue> values{{date, false}, {time, false}, {date + time, false}};
  values.reserve(pairs.size() + 4 + conditionValues.size());
  for (const wcsColumnValue& pair : pairs) {
    const std::string& c = pair.column;
    // Identity and stamp columns never take the caller's value; locationid, isactive and
    // createddate can be changed.
    if (text::EqualsNoCase(c, "wcsuid") || text::EqualsNoCase(c, "NativeID") ||
        text::EqualsNoCase(c, "lastupdatetime") || text::EqualsNoCase(c, "updatedatetime") ||
        text::EqualsNoCase(c, "lastupdatedate")) {
      continue;
    }
    if (!CheckName(c)) return false;
    shape += "," + c + "=?";
    values.push_back({pair.value, false});
  }
  // The values follow the marks in order: the three stamps, the set columns, the wcsuid, then the
  // condition's values.
  shape += " WHERE wcsuid= ?" + condition;
  values.push_back({wcsuid, false});
  values.insert(values.end(), conditionValues.begin(), conditionValues.end());
  return RunShaped(shape, values, nullptr);
}

bool wcsDatabase::RunShaped(const std::string& shape, const std::vector<sql::BoundValue>& values,
                            std::string* returned) {
  // Cleared first so that a failure never leaves an earlier id behind; only the ODBC path fills
  // it.
  if (returned) returned->clear();
  if (!connected_) {
    lastError_ = "The database is not open";
    return false;
  }
  // The hook (tests) sees the statement written out, as it would run.
  std::string error;
  // Writing the statement out costs a copy, so it is built only when a hook is there to see it.
  if (hook_ && !AllowStatement(sql::WrittenOut(shape, values), error)) {
    lastError_ = error;
    return false;
  }
  rowsAffected_ = 0;
  if (type_ == kDatabaseSQLite) {
    if (native_.ExecuteBound({}, shape, values, error)) {
      rowsAffected_ = native_.RowsAffected();
      return true;
    }
    NoteFailure(error, "");
    return false;
  }
  if (type_ == kDatabaseODBC) {
    if (odbc_->ExecuteBound(shape, values, returned)) {
      rowsAffected_ = odbc_->RowsAffected();
      return true;
    }
    NoteFailure(odbc_->LastError(), odbc_->LastState());
    return false;
  }
  // MariaDB runs nothing and reports the connection as not open.
  lastError_ = "The database is not open";
  return false;
}

int wcsDatabase::LoadRecord(const std::string& table, const std::string& wcsuid,
                            std::vector<wcsColumnValue>& pairs) {
  // An empty request returns 0 before any query, and a missing row returns 0 without touching
  // lastError_; no location or live filter applies here.
  if (pairs.empty() || !CheckName(table)) return 0;
  ReadOnlyCursor cursor(*this, "select * from " + table + " where wcsuid=" + sql::Quote(wcsuid));
  if (!cursor.Open()) {
    lastError_ = cursor.Error();
    return 0;
  }
  if (!cursor.Next()) return 0;
  // Only the requested columns are read, each by its name, into the caller's pairs.
  for (wcsColumnValue& pair : pairs) pair.value = cursor.Get(pair.column);
  return 1;
}

int wcsDatabase::FindRecord(const std::string& table, const std::vector<std::string>& columns,
                            const std::vector<std::string>& values) {
  if (columns.empty() || columns.size() != values.size() || !CheckName(table)) return 0;
  std::string statement = "select * from " + table + " where ";
  bool namesActive = false;
  for (size_t i = 0; i < columns.size(); ++i) {
    if (!CheckName(columns[i])) return 0;
    if (i > 0) statement += " AND ";
    statement += columns[i] + "=" + sql::Quote(values[i]);
    // A caller that names isactive chooses its own filter; otherwise only live rows match.
    if (text::EqualsNoCase(columns[i], "isactive")) namesActive = true;
  }
  if (!namesActive) statement += " AND " + sql::LiveRow();
  // Columns {code} with values {A'1} give "select * from T where code='A''1' AND <live condition>
  // AND locationid='<location>'".
  statement += " AND locationid=" + sql::Quote(locationCode_);
  ReadOnlyCursor cursor(*this, statement);
  if (!cursor.Open()) {
    lastError_ = cursor.Error();
    return 0;
  }
  // 1 when at least one row matches; the rows are not counted.
  return cursor.Next() ? 1 : 0;
}

int wcsDatabase::DeleteRecord(const std::string& table, const std::string& wcsuid) {
  if (!CheckName(table)) return 0;
  // A hard delete by wcsuid with no location filter, sent through ExecuteSQL so that Run may bind
  // it as a prepared write.
  return ExecuteSQL("DELETE FROM " + table + " WHERE wcsuid=" + sql::Quote(wcsuid));
}

std::vector<std::string> wcsDatabase::ListTables() {
  std::vector<std::string> tables;
  if (!connected_) return tables;
  // The dialect's query is preferred; an empty one sends a server to the ODBC catalogue instead.
  if (const std::string query = Dialect().ListTablesQuery(); !query.empty()) {
    ReadOnlyCursor cursor(*this, query);
    if (!cursor.Open()) {
      lastError_ = cursor.Error();
      return tables;
    }
    while (cursor.Next()) tables.push_back(cursor.Get(size_t{0}));
    return tables;
  }
  if (type_ == kDatabaseODBC) {
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    auto dbc = static_cast<SQLHDBC>(odbc_->Connection());
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt))) return tables;
    SQLCHAR kind[] = "TABLE";
    // Column 3 of the SQLTables result is the table name; a NULL name is skipped.
    if (SQL_SUCCEEDED(SQLTables(stmt, nullptr, 0, nullptr, 0, nullptr, 0, kind, SQL_NTS))) {
      while (SQL_SUCCEEDED(SQLFetch(stmt))) {
        // A fresh zeroed buffer for each row, so every name ends with a terminator.
        SQLCHAR name[256] = {0};
        SQLLEN length = 0;
        if (SQL_SUCCEEDED(SQLGetData(stmt, 3, SQL_C_CHAR, name, sizeof name, &length)) &&
            length != SQL_NULL_DATA) {
          tables.emplace_back(reinterpret_cast<char*>(name));
        }
      }
    } else {
      odbc_->StoreDiagnostic(SQL_HANDLE_STMT, stmt);
      lastError_ = odbc_->LastError();
    }
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
  }
  return tables;
}

std::vector<wcsColumnInfo> wcsDatabase::ListColumns(const std::string& table) {
  std::vector<wcsColumnInfo> columns;
  if (!connected_ || !CheckName(table)) return columns;
  if (type_ == kDatabaseSQLite) {
    ReadOnlyCursor cursor(*this, "PRAGMA table_info(" + table + ")");
    if (!cursor.Open()) {
      lastError_ = cursor.Error();
      return columns;
    }
    while (cursor.Next()) {
      columns.push_back({cursor.Get("name"), cursor.Get("type"),
                         static_cast<int>(text::ToInteger(cursor.Get("notnull")))});
    }
    return columns;
  }
  if (type_ == kDatabaseODBC) {
    SQLHSTMT stmt = SQL_NULL_HSTMT;
    auto dbc = static_cast<SQLHDBC>(odbc_->Connection());
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, dbc, &stmt))) return columns;
    // CatalogueName gives the dialect's form of the table name for the catalogue call.
    std::string name = Dialect().CatalogueName(table);
    if (SQL_SUCCEEDED(SQLColumns(stmt, nullptr, 0, nullptr, 0,
                                 reinterpret_cast<SQLCHAR*>(name.data()), SQL_NTS, nullptr, 0))) {
      while (SQL_SUCCEEDED(SQLFetch(stmt))) {
        SQLCHAR column[256] = {0}, type[128] = {0};
        SQLSMALLINT nullable = SQL_NULLABLE;
        SQLLEN l1 = 0, l2 = 0, l3 = 0;
        // Columns 4, 6 and 11 of the SQLColumns result are the column name, the type name and the
        // nullable flag; nullable starts as SQL_NULLABLE, so a failed read reports 0.
        SQLGetData(stmt, 4, SQL_C_CHAR, column, sizeof column, &l1);
        SQLGetData(stmt, 6, SQL_C_CHAR, type, sizeof type, &l2);
        SQLGetData(stmt, 11, SQL_C_SSHORT, &nullable, 0, &l3);
        columns.push_back({reinterpret_cast<char*>(column), reinterpret_cast<char*>(type),
                           nullable == SQL_NO_NULLS ? 1 : 0});
      }
    } else {
      odbc_->StoreDiagnostic(SQL_HANDLE_STMT, stmt);
      lastError_ = odbc_->LastError();
    }
    SQLFreeHandle(SQL_HANDLE_STMT, stmt);
  }
  return columns;
}

int wcsDatabase::ExportText(const std::string& path) {
  // An existing path is refused, so an export never overwrites a file.
  if (!connected_ || path.empty() || folders::FileExists(path)) return 0;
  FILE* file = std::fopen(path.c_str(), "wt");
  if (!file) return 0;
  // Each table writes a table line, a columns line, one line per row and two blank lines, with
  // values as the cursor gives them.
  for (const std::string& table : ListTables()) {
    std::fprintf(file, "{Type:Table,TableName:%s}\n", table.c_str());
    std::vector<wcsColumnInfo> columns = ListColumns(table);
    std::fprintf(file, "{Type:Columns,TableName:%s", table.c_str());
    std::string names;
    for (const wcsColumnInfo& column : columns) {
      std::fprintf(file, ",ColumnName:%s", column.name.c_str());
      if (!names.empty()) names += ",";
      names += column.name;
    }
    std::fprintf(file, "}\n");
    ReadOnlyCursor cursor(*this, "SELECT " + names + " FROM " + table);
    // A table with no listed columns skips the query: its cursor is made but never opened.
    if (!names.empty() && cursor.Open()) {
      while (cursor.Next()) {
        std::fprintf(file, "{Type:RowValues,TableName:%s", table.c_str());
        for (size_t i = 0; i < columns.size(); ++i) {
          std::fprintf(file, ",%s:%s", columns[i].name.c_str(), cursor.Get(i).c_str());
        }
        std::fprintf(file, "}\n");
      }
    }
    std::fprintf(file, "\n\n");
  }
  // 1 only when the close succeeds, which also reports buffered writes that could not be flushed;
  // a table list that fails still gives 1 with an empty file.
  return std::fclose(file) == 0 ? 1 : 0;
}
