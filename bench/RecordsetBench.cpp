// Recordset costs on a table of 1,000,000 rows: statements per operation, the
// time of a random page read through a recordset against a bare prepared
// statement reading the same 50 rows, and the schema pass on a current
// database. Then one row looked up by its key on a table of 200,000 rows:
// through a recordset filter on wcsuid (and on a column ending in "ID"),
// beside the old statement form that wrapped both sides in UPPER() and so
// read the whole table.
//
//   build/bench/bench_recordset [rows] [lookup rows]
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "db/ReadOnlyCursor.h"
#include "db/SqlText.h"
#include "db/wcsDatabase.h"
#include "model/UpgradeSchema.h"

namespace {

using namespace bench;

std::string TicketKey(long long i) { return "20261212120000000" + std::to_string(i + 1); }
std::string CustomerKey(long long i) { return "20261101090000000" + std::to_string(i + 1); }
std::string TicketName(long long i) { return "Ticket " + std::to_string(i); }

void Fill(wcsDatabase& db, long long rows) {
  db.CreateTable("Item");
  db.AddColumn("Item", "Name", "varchar", 80, 40, 0, 0, 0, 0, 0, "");
  db.AddColumn("Item", "Status", "varchar", 80, 10, 0, 0, 0, 0, 0, "");
  db.AddColumn("Item", "Price", "decimal", 80, 0, 0, 0, 0, 0, 0, "");
  db.CreateIndex("Item", "Name", 0);
  auto* handle = static_cast<sqlite3*>(db.GetNativeHandle());
  sqlite3_exec(handle, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(
      handle,
      "INSERT INTO Item(wcsuid,lastupdatedate,lastupdatetime,updatedatetime,"
      "locationid,isactive,CreatedDate,Name,Status,Price) "
      "VALUES(?,'20261212','120000000','20261212120000000','1','Y','20261212',?,?,?)",
      -1, &insert, nullptr);
  char name[32], key[32];
  for (long long i = 0; i < rows; ++i) {
    std::snprintf(key, sizeof key, "k%lld", i);
    std::snprintf(name, sizeof name, "Item %08lld", (i * 7919) % rows);
    sqlite3_bind_text(insert, 1, key, -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 2, name, -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 3, i % 10 == 0 ? "B" : "A", -1, SQLITE_STATIC);
    sqlite3_bind_double(insert, 4, static_cast<double>(i % 1000) / 4);
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr);
}

// A lookup table as the schema makes one: CreateTable gives wcsuid its unique
// index, and the reference column CustomerID gets an index of its own. Keys
// look like the program's (date, time and a counter, all digits).
void FillLookup(wcsDatabase& db, long long rows) {
  db.CreateTable("Ticket");
  db.AddColumn("Ticket", "Name", "varchar", 80, 40, 0, 0, 0, 0, 0, "");
  db.AddColumn("Ticket", "CustomerID", "varchar", 80, 40, 0, 0, 0, 0, 0, "");
  db.CreateIndex("Ticket", "CustomerID", 0);
  auto* handle = static_cast<sqlite3*>(db.GetNativeHandle());
  sqlite3_exec(handle, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(handle,
                     "INSERT INTO Ticket(wcsuid,lastupdatedate,lastupdatetime,updatedatetime,"
                     "locationid,isactive,CreatedDate,Name,CustomerID) "
                     "VALUES(?,'20261212','120000000','20261212120000000','1','Y','20261212',?,?)",
                     -1, &insert, nullptr);
  for (long long i = 0; i < rows; ++i) {
    std::string key = TicketKey(i), name = TicketName(i), customer = CustomerKey(i);
    sqlite3_bind_text(insert, 1, key.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 2, name.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 3, customer.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_step(insert);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  sqlite3_exec(handle, "COMMIT", nullptr, nullptr, nullptr);
}

// How SQLite runs a statement: "SCAN Ticket" reads every row, "SEARCH Ticket
// USING INDEX ..." goes straight to the key.
std::string Plan(wcsDatabase& db, const std::string& statement) {
  auto* handle = static_cast<sqlite3*>(db.GetNativeHandle());
  sqlite3_stmt* explain = nullptr;
  std::string plan;
  if (sqlite3_prepare_v2(handle, ("EXPLAIN QUERY PLAN " + statement).c_str(), -1, &explain,
                         nullptr) != SQLITE_OK) {
    return sqlite3_errmsg(handle);
  }
  while (sqlite3_step(explain) == SQLITE_ROW) {
    const unsigned char* detail = sqlite3_column_text(explain, 3);
    if (!detail) continue;
    if (!plan.empty()) plan += "; ";
    plan += reinterpret_cast<const char*>(detail);
  }
  sqlite3_finalize(explain);
  return plan;
}

std::string Duration(double ms) {
  char text[32];
  if (ms < 1) {
    std::snprintf(text, sizeof text, "%.0f us", ms * 1000);
  } else {
    std::snprintf(text, sizeof text, "%.2f ms", ms);
  }
  return text;
}

// One row by one key column, both ways; the timings are medians over a
// number of random keys, and every lookup must find its row.
bool LookupBy(wcsDatabase& db, const char* column, long long rows,
              std::string (*keyOf)(long long)) {
  std::mt19937_64 random(4242);
  const int kLookups = 25;
  std::vector<long long> picks;
  for (int i = 0; i < kLookups; ++i) picks.push_back(static_cast<long long>(random() % rows));

  // The recordset's own statements for one lookup, and how they run.
  std::vector<std::string> statements;
  db.SetStatementHook([&](std::string_view s, std::string&) {
    statements.emplace_back(s);
    return true;
  });
  std::vector<double> after, before;
  bool found = true;
  for (long long i : picks) {
    statements.clear();
    auto start = Clock::now();
    int handle = 0;
    db.RecordsetCreate(handle);
    db.RecordsetAddFilterColumn(handle, column, "=", keyOf(i));
    db.RecordsetOpen(handle, "Ticket", "", 1);
    std::string name;
    db.RecordsetGetValue(handle, "Name", name);
    db.RecordsetClose(handle);
    after.push_back(Millis(Clock::now() - start));
    found = found && name == TicketName(i);
  }
  std::vector<std::string> recordsetStatements = statements;
  db.SetStatementHook({});

  std::string upperForm;
  for (long long i : picks) {
    upperForm = "SELECT * FROM Ticket WHERE UPPER(" + std::string(column) + ")=UPPER(" +
                sql::Quote(keyOf(i)) + ")";
    auto start = Clock::now();
    ReadOnlyCursor cursor(db, upperForm);
    std::string name;
    if (cursor.Open() && cursor.Next()) name = cursor.Get("Name");
    before.push_back(Millis(Clock::now() - start));
    found = found && name == TicketName(i);
  }

  double ratio = Median(before) / Median(after);
  std::printf("lookup by %s: before (UPPER form) %s, after (recordset) %s, %.1fx %s%s\n", column,
              Duration(Median(before)).c_str(), Duration(Median(after)).c_str(),
              ratio >= 1 ? ratio : 1 / ratio, ratio >= 1 ? "faster" : "slower",
              found ? "" : "  ROWS NOT FOUND");
  std::printf("  before: %s\n          plan: %s\n", upperForm.c_str(), Plan(db, upperForm).c_str());
  for (const std::string& s : recordsetStatements) {
    std::printf("  after:  %s\n          plan: %s\n", s.c_str(), Plan(db, s).c_str());
  }
  return found;
}

}  // namespace

int main(int argc, char** argv) {
  long long rows = argc > 1 ? std::atoll(argv[1]) : 1000000;
  long long lookupRows = argc > 2 ? std::atoll(argv[2]) : 200000;
  auto folder = std::filesystem::temp_directory_path() / "zado-bench-recordset";
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  std::string path = (folder / "bench.db").string();

  wcsDatabase db;
  if (!db.Open(path, "", "", 0, "", "", 0)) {
    std::fprintf(stderr, "cannot open %s\n", path.c_str());
    return 1;
  }
  auto start = Clock::now();
  Fill(db, rows);
  std::printf("table of %lld rows filled in %.0f ms\n", rows, Millis(Clock::now() - start));

  long long statements = 0;
  std::string lastStatement;
  db.SetStatementHook([&](std::string_view s, std::string&) {
    ++statements;
    lastStatement = s;
    return true;
  });

  // Opening: one count, no rows.
  int handle = 0;
  db.RecordsetCreate(handle);
  db.RecordsetAddFilterColumn(handle, "Status", "=", "A");
  db.TableColumns("Item");
  statements = 0;
  start = Clock::now();
  db.RecordsetOpen(handle, "Item", "Name", 1);
  double openMs = Millis(Clock::now() - start);
  long long total = 0;
  db.RecordsetGetCount(handle, total);
  std::printf("open filtered, sorted recordset: %lld statement(s), %.1f ms, %lld matching rows\n",
              statements, openMs, total);

  // Random pages: each read outside the cache costs exactly one page query.
  std::mt19937_64 random(12345);
  const int kPages = 40;
  std::vector<long long> targets;
  for (int i = 0; i < kPages; ++i) targets.push_back(static_cast<long long>(random() % total));
  statements = 0;
  std::string value;
  start = Clock::now();
  for (long long row : targets) {
    db.RecordsetMove(handle, row);
    db.RecordsetGetValue(handle, "Name", value);
  }
  double recordsetMs = Millis(Clock::now() - start);
  std::printf("%d random page reads: %lld statement(s)\n", kPages, statements);
  std::string pageQuery = lastStatement;
  statements = 0;
  for (long long row = targets.back(); row < targets.back() + 40 && row < total; ++row) {
    db.RecordsetMove(handle, row);
  }
  std::printf("moves inside the cached page: %lld statement(s)\n", statements);
  db.RecordsetClose(handle);
  db.SetStatementHook({});

  // The same 50-row pages through one bare prepared statement.
  auto* native = static_cast<sqlite3*>(db.GetNativeHandle());
  std::string bare = pageQuery.substr(0, pageQuery.rfind(" LIMIT")) + " LIMIT 50 OFFSET ?";
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(native, bare.c_str(), -1, &stmt, nullptr);
  size_t bytes = 0;
  start = Clock::now();
  for (long long row : targets) {
    long long pageStart = row + 50 > total ? total - 50 : row;
    sqlite3_bind_int64(stmt, 1, pageStart < 0 ? 0 : pageStart);
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
        const unsigned char* t = sqlite3_column_text(stmt, c);
        bytes += t ? std::strlen(reinterpret_cast<const char*>(t)) : 0;
      }
    }
    sqlite3_reset(stmt);
  }
  double bareMs = Millis(Clock::now() - start);
  sqlite3_finalize(stmt);
  std::printf("random page: recordset %.2f ms, bare statement %.2f ms, ratio %.2f (goal < 1.5)\n",
              recordsetMs / kPages, bareMs / kPages, recordsetMs / bareMs);

  // The schema pass on a database that is already current.
  UpgradeSchema(db);
  start = Clock::now();
  UpgradeSchema(db);
  std::printf("schema pass on a current database: %.1f ms (goal < 100 ms)\n",
              Millis(Clock::now() - start));

  // One row by its key.
  start = Clock::now();
  FillLookup(db, lookupRows);
  std::printf("lookup table of %lld rows filled in %.0f ms\n", lookupRows,
              Millis(Clock::now() - start));
  bool found = LookupBy(db, "wcsuid", lookupRows, TicketKey);
  found = LookupBy(db, "CustomerID", lookupRows, CustomerKey) && found;

  db.Close();
  std::filesystem::remove_all(folder);
  return bytes > 0 && found ? 0 : 1;
}
