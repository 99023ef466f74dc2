// Recordset costs on a table of 1,000,000 rows: statements per operation, the
// time of a random page read through a recordset against a bare prepared
// statement reading the same 50 rows, and the schema pass on a current
// database.
//
//   build/bench/bench_recordset [rows]
#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "db/wcsDatabase.h"
#include "model/UpgradeSchema.h"

namespace {

using Clock = std::chrono::steady_clock;

double Millis(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void Fill(wcsDatabase& db, long long rows) {
  db.CreateTable("Item");
  db.AddColumn("Item", "Name", "varchar", 80, 40, 0, 0, 0, 0, 0, "");
  db.AddColumn("Item", "Status", "varchar", 80, 10, 0, 0, 0, 0, 0, "");
  db.AddColumn("Item", "Price", "decimal", 80, 0, 0, 0, 0, 0, 0, "");
  db.CreateIndex("Item", "Name", 0);
  auto* handle = static_cast<sqlite3*>(db.GetNativeHandle());
  sqlite3_exec(handle, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* insert = nullptr;
  sqlite3_prepare_v2(handle,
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

}  // namespace

int main(int argc, char** argv) {
  long long rows = argc > 1 ? std::atoll(argv[1]) : 1000000;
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

  db.Close();
  std::filesystem::remove_all(folder);
  return bytes > 0 ? 0 : 1;
}
