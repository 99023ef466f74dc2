/*
 * Backs the shared test helpers: throwaway folders, a clock that tests set by hand, an ODBC set-up
 * kept apart from the machine's, and whole-file reads and writes. Each helper's destructor undoes
 * its change by removing the folder, resetting the clock source or restoring the environment.
 */
#include "support/TestSupport.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "model/Passwords.h"

namespace {
// Tests hash thousands of passwords: at the minimum cost, not the program's
// interactive one. The test that checks the program's own cost sets it back.
const bool kCheapPasswordHashes = [] {
  SetPasswordHashCost(PasswordHashCost::Minimum());
  return true;
}();
}  // namespace

TempFolder::TempFolder() {
  // The process id and a per-process counter keep folders apart between processes running side by
  // side and within one process. The remove_all clears leftovers from an earlier process that had
  // the same id.
  static std::atomic<int> counter{0};
  auto base = std::filesystem::temp_directory_path();
  path_ = (base / ("zado-test-" + std::to_string(::getpid()) + "-" + std::to_string(counter++)))
              .string();
  std::filesystem::remove_all(path_);
  std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

FixedClock::FixedClock(const wcsDateTime& t) : now_(t) {
  // The source reads now_ on each call, so Set and Advance take effect at once.
  wcsClock::SetSource([this] { return now_; });
}

FixedClock::~FixedClock() { wcsClock::SetSource({}); }

void FixedClock::Advance(int milliseconds) {
  // Works on the time of day in milliseconds and wraps at midnight without touching the date:
  // 23:59:59.900 plus 200 gives 00:00:00.100 on the same day.
  long long total = ((now_.hour * 60LL + now_.minute) * 60 + now_.second) * 1000 +
                    now_.millisecond + milliseconds;
  now_.millisecond = static_cast<int>(total % 1000);
  total /= 1000;
  now_.second = static_cast<int>(total % 60);
  total /= 60;
  now_.minute = static_cast<int>(total % 60);
  now_.hour = static_cast<int>((total / 60) % 24);
}

namespace {
std::string GetEnv(const char* name) {
  const char* v = std::getenv(name);
  return v ? v : "";
}
void RestoreEnv(const char* name, const std::string& value) {
  // An empty saved value means unset, so a variable that held an empty string comes back unset.
  if (value.empty()) {
    unsetenv(name);
  } else {
    setenv(name, value.c_str(), 1);
  }
}
}  // namespace

IsolatedOdbcConfig::IsolatedOdbcConfig()
    : oldSys_(GetEnv("ODBCSYSINI")), oldInst_(GetEnv("ODBCINSTINI")), oldIni_(GetEnv("ODBCINI")) {
  std::string driver = "libsqlite3odbc.so";
  // Each directory that exists overrides the one before it, so the last match wins. If none
  // exists, the bare file name stays.
  for (const char* dir : {"/usr/lib/x86_64-linux-gnu/odbc", "/usr/lib/aarch64-linux-gnu/odbc",
                          "/usr/lib/odbc", "/usr/lib64/odbc"}) {
    std::string candidate = std::string(dir) + "/libsqlite3odbc.so";
    if (std::filesystem::exists(candidate)) driver = candidate;
  }
  WriteFile(folder_.File("odbcinst.ini"),
            "[SQLite3]\nDescription=SQLite3 ODBC Driver\nDriver=" + driver + "\n");
  WriteFile(folder_.File("odbc.ini"), "");
  setenv("ODBCSYSINI", folder_.Path().c_str(), 1);
  setenv("ODBCINSTINI", "odbcinst.ini", 1);
  setenv("ODBCINI", folder_.File("odbc.ini").c_str(), 1);
}

IsolatedOdbcConfig::~IsolatedOdbcConfig() {
  RestoreEnv("ODBCSYSINI", oldSys_);
  RestoreEnv("ODBCINSTINI", oldInst_);
  RestoreEnv("ODBCINI", oldIni_);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  return buffer.str();
}

void WriteFile(const std::string& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
}
