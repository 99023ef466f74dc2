// The backups of the embedded database: where they go, what they are called,
// how many are kept, and the automatic ones the program makes (at the first
// start of a day, before the schema is upgraded, when a shift closes).
//
// A backup is a whole, checked copy of the database named
// "<edition>-YYYYMMDD-HHMMSS.db" in the backups folder of the data folder
// (with "-2", "-3"... when two are made in the same second; a server
// database's dump ends in ".dump" instead). The newest ones are kept, the
// older ones removed.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "db/SqliteBackup.h"
#include "platform/Clock.h"

class wcsDatabase;

namespace backups {

// How many backups are kept when the settings say nothing.
inline constexpr int kDefaultKeep = 30;
inline constexpr const char* kTitle = "Backup";

struct Place {
  std::string folder;   // the backups folder
  std::string edition;  // the first part of every name
  int keep = kDefaultKeep;
};

// "<edition>-YYYYMMDD-HHMMSS.db" for the moment `t`.
std::string FileName(const std::string& edition, const wcsDateTime& t);
// Whether `name` is a backup's name for the edition; its date ("YYYYMMDD")
// in `date` when it is.
bool IsBackupName(const std::string& edition, const std::string& name, std::string* date = nullptr);
// The backups of the place, oldest first, as full paths.
std::vector<std::string> List(const Place& place);
// Whether a backup was made on the date ("YYYYMMDD").
bool MadeOn(const Place& place, const std::string& date);
// Removes the oldest backups beyond the number kept, and temporary files
// that a copy stopped part way left behind.
void Prune(const Place& place);

// Makes a backup of the open SQLite database now; its path in `path`. False
// with the reason when it cannot be made (nothing is left behind then, and
// no backup is removed). The oldest backups beyond the number kept go
// afterwards, unless `prune` is false (a restore keeps the one it restores
// from until it is done). Not for a server database.
bool Make(wcsDatabase& db, const Place& place, std::string& path, std::string& error,
          const sqlitebackup::StageHook& hook = {}, bool prune = true,
          sqlitebackup::Check check = sqlitebackup::Check::kFull);
// The same from the open SQLite connection `source` (any thread's own).
bool MakeFrom(sqlite3* source, const Place& place, std::string& path, std::string& error,
              const sqlitebackup::StageHook& hook = {}, bool prune = true,
              sqlitebackup::Check check = sqlitebackup::Check::kFull);

// The file every program that uses the database file holds a shared lock on
// while it runs, and that a restore holds alone ("<database>.inuse").
std::string InUseLockPath(const std::string& databaseFile);

// ---- the automatic backups of the running program
//
// They are checked with the quick check (see sqlitebackup::Check). The one
// made before the schema is upgraded is made at once; the others (the first
// start of a day, a shift closed) are made behind the window, one after the
// other, each through a connection of its own that reads the database as it
// was when its copy began, while the till goes on selling.

struct Automatic {
  Place place;
  // Where a line for the application log goes (from any thread).
  std::function<void(const std::string&)> log;
  // How a failure is shown to the user (text, title), on the window's thread.
  std::function<void(const std::string&, const std::string&)> show;
};

// Turns the automatic backups on (an empty folder turns them off). Waits
// for the backups still being made under the settings before.
void Configure(const Automatic& automatic);
// Called between the steps of every automatic copy, on the thread that
// makes it, whatever the settings say (tests hold a copy there).
void SetStageHook(sqlitebackup::StageHook hook);
// The message shown when an automatic backup failed.
std::string FailureText(const std::string& error, const std::string& folder);

// Makes an automatic backup of an SQLite database now, giving `reason` in the
// log, after the backups being made behind the window. A failure is logged
// every time and shown once in a run. Nothing for a server database or when
// not configured (false then).
bool MakeAutomatic(wcsDatabase& db, const std::string& reason);
// Asks for an automatic backup made behind the window; true when one was
// asked for. Its outcome is logged when it is done; a failure is shown by
// DeliverFinished.
bool StartAutomatic(wcsDatabase& db, const std::string& reason);
// At start-up: a backup behind the window when none was made today yet.
bool StartFirstOfDay(wcsDatabase& db);
// True while a backup is being made behind the window (or waits its turn).
bool Running();
// A line about the backups behind the window for a corner of the window:
// "Backing up the database..." while one is made, then when the last was
// made or that it failed; empty before the first.
std::string ProgressText();
// On the window's thread: shows the first failure of the finished backups
// that was not shown yet (once in a run, as MakeAutomatic does).
void DeliverFinished();
// Waits until the backups asked for are made (closing the program waits for
// them), then delivers their failures.
void WaitForBackups();

}  // namespace backups
