// What every command of the administration tool works with: the files of the
// data folder, the database settings of the ini, where its words go, and the
// way it opens the database (an SQLite file held with the in-use lock that
// the program and a restore share).
#pragma once

#include <ostream>
#include <string>
#include <string_view>

#include "db/Backups.h"
#include "db/SqliteBackup.h"
#include "platform/FileLock.h"
#include "platform/Folders.h"
#include "shell/App_Software.h"
#include "shell/DatabaseSettings.h"

class wcsDatabase;

namespace admin {

// Printed when a command finds a restore holding the database.
inline constexpr const char* kRestoreRunning =
    "A restore of the database is running; try again when it has finished.";

struct Session {
  Session(std::ostream& outStream, std::ostream& errStream) : out(outStream), err(errStream) {}

  // The edition the data folder runs as, which names its files.
  std::string edition = kStartEdition;
  wcsFileLocations files;
  DatabaseSettings settings;
  std::ostream& out;
  std::ostream& err;
  // Between the steps of a backup and of a restore (tests stop the tool there).
  sqlitebackup::StageHook hook;
  // How backup and check check a file: in full, or quickly (--quick).
  sqlitebackup::Check check = sqlitebackup::Check::kFull;

  bool IsSqlite() const;
  bool IsPostgres() const;
  const std::string& DatabaseFile() const { return settings.databaseName; }
  backups::Place BackupPlace() const;
  void Stage(std::string_view stage) const;

  // Opens the database of the settings. An SQLite file must exist already
  // and is held with the shared in-use lock while `lock` lives. False (the
  // reason printed) when it cannot be opened.
  bool Open(wcsDatabase& db, FileLock& lock);
  // Takes the shared in-use lock of an SQLite database (nothing for a
  // server); false with the reason printed.
  bool LockShared(FileLock& lock);
  // Prints the reason on the error stream; the exit code of a failure.
  int Fail(const std::string& reason) const;
  // A text from the database or a driver, without the settings' password.
  std::string WithoutPassword(std::string text) const;
};

}  // namespace admin
