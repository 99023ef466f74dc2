// The start of the day on a shop-sized database (100,000 orders of 10 lines
// by default), and its automatic backup, each beside a bare baseline in the
// same run, on a disk and on tmpfs (/dev/shm):
//   - the first start of a day, which asks for the day's backup, to the login
//     window (and to the backup finished behind it), beside the next start
//     of the same day, which asks for none;
//   - the automatic backup (a copy checked with the quick check) beside
//     SQLite's online backup alone (what the shell's ".backup" does), and the
//     admin tool's backup (the full check, once) beside the same.
// The program runs in this process with the headless toolkit, from its own
// start-up function, on a data folder of its own. The shop database is made
// once in /var/tmp/zado-bench and copied.
//
//   build/bench/bench_first_start [orders] [runs]
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "ShopDatabase.h"
#include "app/Startup.h"
#include "db/Backups.h"
#include "ui/headless/HeadlessToolkit.h"

namespace {

using namespace bench;
namespace fs = std::filesystem;

struct Figures {
  double firstLogin, firstDone, nextLogin;
  double automatic, bare, full;
};

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// One start of the program, to its login window and to its end (which waits
// for the backups behind the window); the frame closes at once.
void Start(HeadlessToolkit& toolkit, const std::string& root, double& login, double& done) {
  const auto start = Clock::now();
  Clock::time_point shown{};
  toolkit.OnFrame([&](HeadlessScreen&) { shown = Clock::now(); });
  Check(RunZaDividOrErav(root) == 0, "start");
  done = Seconds(Clock::now() - start);
  Check(shown != Clock::time_point{}, "the login window", "did not show");
  login = Seconds(shown - start);
}

// SQLite's online backup of the file into a new file, and nothing else.
void BareBackup(const std::string& from, const std::string& to) {
  sqlite3 *source = nullptr, *target = nullptr;
  Check(sqlite3_open_v2(from.c_str(), &source, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK, "open",
        from);
  Check(sqlite3_open(to.c_str(), &target) == SQLITE_OK, "open", to);
  sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main");
  Check(backup && sqlite3_backup_step(backup, -1) == SQLITE_DONE, "backup");
  sqlite3_backup_finish(backup);
  sqlite3_close(target);
  sqlite3_close(source);
}

// A backup as the program makes one: from a connection of its own.
void ProgramBackup(const std::string& from, const backups::Place& place,
                   sqlitebackup::Check check) {
  sqlite3* source = nullptr;
  Check(sqlite3_open_v2(from.c_str(), &source, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK, "open",
        from);
  std::string path, error;
  Check(backups::MakeFrom(source, place, path, error, {}, true, check), "backup", error);
  sqlite3_close(source);
}

Figures Measure(HeadlessToolkit& toolkit, const std::string& shop, const std::string& root,
                int runs) {
  fs::remove_all(root);
  const std::string data = root + "/ZaDividOrErav";
  fs::create_directories(data);
  const std::string database = data + "/VuDadezad.db";
  fs::copy_file(shop, database);
  std::ofstream(data + "/VuDadezad.ini") << "[CONNECTIONTYPE]\nSqlDialect=SQLITE\n";
  const std::string backupsFolder = data + "/backups";

  std::vector<double> firstLogin, firstDone, nextLogin, automatic, bare, full;
  for (int run = 0; run < runs; ++run) {
    double login = 0, done = 0;
    fs::remove_all(backupsFolder);
    ::sync();
    Start(toolkit, root, login, done);
    Check(!backups::List({backupsFolder, "VuDadezad", 30}).empty(), "the day's backup",
          "was not made");
    firstLogin.push_back(login);
    firstDone.push_back(done);
    Start(toolkit, root, login, done);  // the day's backup is there now
    nextLogin.push_back(login);

    const backups::Place place{root + "/copies", "VuDadezad", 1};
    fs::remove_all(place.folder);
    // Each copy starts with nothing of the one before still being written out.
    ::sync();
    auto start = Clock::now();
    ProgramBackup(database, place, sqlitebackup::Check::kQuick);
    automatic.push_back(Seconds(Clock::now() - start));
    fs::remove_all(place.folder);
    if (run == 0) {  // a long one, once
      ::sync();
      start = Clock::now();
      ProgramBackup(database, place, sqlitebackup::Check::kFull);
      full.push_back(Seconds(Clock::now() - start));
      fs::remove_all(place.folder);
    }
    fs::create_directories(place.folder);
    ::sync();
    start = Clock::now();
    BareBackup(database, place.folder + "/bare.db");
    bare.push_back(Seconds(Clock::now() - start));
    fs::remove_all(place.folder);
  }
  fs::remove_all(root);
  return {Median(firstLogin), Median(firstDone), Median(nextLogin),
          Median(automatic),  Median(bare),      Median(full)};
}

void Row(const char* what, const char* medium, double program, double baseline, const char* goal) {
  std::printf("%-38s %-6s %9.3f s %9.3f s %7.1fx  %s\n", what, medium, program, baseline,
              program / baseline, goal);
}

}  // namespace

int main(int argc, char** argv) {
  ShopSize size;
  if (argc > 1) size.orders = std::max(100, std::atoi(argv[1]));
  const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
  const std::string shop = ShopDatabase("/var/tmp/zado-bench", size);

  HeadlessToolkit toolkit;
  wcsToolkit::SetCurrent(&toolkit);
  struct Medium {
    const char* name;
    std::string root;
  } media[] = {{"disk", "/var/tmp/zado-bench-start"}, {"tmpfs", "/dev/shm/zado-bench-start"}};
  std::vector<Figures> figures;
  for (const Medium& medium : media) figures.push_back(Measure(toolkit, shop, medium.root, runs));
  wcsToolkit::SetCurrent(nullptr);

  std::printf("A shop of %d orders of %d lines (%.0f MB), medians of %d runs.\n", size.orders,
              size.linesPerOrder, static_cast<double>(fs::file_size(shop)) / 1e6, runs);
  std::printf("%-38s %-6s %11s %11s %8s  %s\n", "", "", "program", "baseline", "ratio", "goal");
  for (size_t m = 0; m < figures.size(); ++m) {
    const Figures& f = figures[m];
    const char* medium = media[m].name;
    Row("first start of the day: login window", medium, f.firstLogin, f.nextLogin,
        f.firstLogin < 0.5 ? "under 0.5 s: met" : "under 0.5 s: NOT MET");
    Row("first start: its backup done behind it", medium, f.firstDone, f.nextLogin, "");
    // The goal is the disk's, where a shop keeps its backups; on tmpfs the
    // copy costs no writing at all and the check's reading shows alone.
    const bool onDisk = m == 0;
    Row("automatic backup (quick check)", medium, f.automatic, f.bare,
        !onDisk                     ? ""
        : f.automatic <= 2 * f.bare ? "at most 2x .backup: met"
                                    : "at most 2x .backup: NOT MET");
    Row("admin backup (full check)", medium, f.full, f.bare, "");
  }
  std::printf(
      "\nbaselines: the next start of the same day (no backup asked for); SQLite's online\n"
      "backup of the file alone, as the shell's .backup makes it.\n");
  return 0;
}
