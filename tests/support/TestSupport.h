// Shared test helpers: temporary folders, a fixed clock, an ODBC set-up of
// the tests' own, files read and written whole. Tests of windows add
// support/HeadlessTest.h.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Clock.h"

// A fresh folder under the system's temporary folder, removed at the end.
class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  const std::string& Path() const { return path_; }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Makes the program's clock read `t` until the object goes away.
class FixedClock {
 public:
  explicit FixedClock(const wcsDateTime& t);
  ~FixedClock();
  void Set(const wcsDateTime& t) { now_ = t; }
  // Moves the clock forward by some milliseconds.
  void Advance(int milliseconds);

 private:
  wcsDateTime now_;
};

// Points the ODBC driver manager at a configuration of its own that knows
// one driver, "SQLite3", so that results do not depend on the machine's
// ODBC set-up. The old environment comes back at the end.
class IsolatedOdbcConfig {
 public:
  IsolatedOdbcConfig();
  ~IsolatedOdbcConfig();

 private:
  TempFolder folder_;
  std::string oldSys_, oldInst_, oldIni_;
};

std::string ReadFile(const std::string& path);
void WriteFile(const std::string& path, const std::string& content);
