// Runs the record model and order save tests, the recordset getters and the
// database version check under a comma-decimal locale, applied the way the
// desktop program applies it: the Qt backend starts first, and QApplication
// takes the locale from the environment (setlocale(LC_ALL, "")). From then on
// printf writes "12,50" and strtod stops at a dot, so any number that reaches
// SQL, a file or a comparison through the C library's locale-aware functions
// shows up here as a failure.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "ui/qt/QtToolkit.h"

namespace {

constexpr const char* kLocale = "de_DE.UTF-8";

// Empty when the process now writes and reads numbers the German way; else
// what is wrong, so that a machine without the locale fails instead of
// quietly running everything under "C" again.
std::string CheckCommaDecimals() {
  const char* point = std::localeconv()->decimal_point;
  char written[32];
  std::snprintf(written, sizeof written, "%.2f", 12.5);
  char* end = nullptr;
  double read = std::strtod("12.50", &end);
  if (std::strcmp(point, ",") == 0 && std::strcmp(written, "12,50") == 0 && read == 12.0) {
    return "";
  }
  const char* current = std::setlocale(LC_NUMERIC, nullptr);
  return std::string("the locale ") + kLocale + " did not take effect after the Qt backend " +
         "started (LC_NUMERIC is \"" + (current ? current : "?") + "\", decimal point \"" + point +
         "\", 12.5 printed as \"" + written + "\").\n" +
         "Generate it with scripts/setup (or: localedef -i de_DE -f UTF-8 de_DE.UTF-8); " +
         "`locale -a` must list de_DE.utf8.";
}

}  // namespace

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  // Listing the tests (the build does it to register them) needs no window
  // system and no locale.
  if (GTEST_FLAG_GET(list_tests)) return RUN_ALL_TESTS();

  setenv("LANG", kLocale, 1);
  setenv("LC_ALL", kLocale, 1);
  setenv("QT_QPA_PLATFORM", "offscreen", 1);

  // The program's own Qt start-up; the tests themselves script the headless
  // toolkit, as the folders' own test programs do.
  int qtArgc = 1;
  char name[] = "locale_tests";
  char* qtArgv[] = {name, nullptr};
  QtToolkit toolkit(qtArgc, qtArgv);

  std::string problem = CheckCommaDecimals();
  if (!problem.empty()) {
    std::fprintf(stderr, "locale_tests: %s\n", problem.c_str());
    return 1;
  }
  return RUN_ALL_TESTS();
}
