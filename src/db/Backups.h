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
          const sqlitebackup::StageHook& hook = {}, bool prune = true);

// The file every program that uses the database file holds a shared lock on
// while it runs, and that a restore holds alone ("<database>.inuse").
std::string InUseLockPath(const std::string& databaseFile);

// ---- the automatic backups of the running program

struct Automatic {
  Place place;
  // Where a line for the application log goes.
  std::function<void(const std::string&)> log;
  // How a failure is shown to the user (text, title).
  std::function<void(const std::string&, const std::string&)> show;
};

// Turns the automatic backups on (an empty folder turns them off).
void Configure(const Automatic& automatic);
// The message shown when an automatic backup failed.
std::string FailureText(const std::string& error, const std::string& folder);

// Makes an automatic backup of an SQLite database, giving `reason` in the
// log. A failure is logged every time and shown once in a run. Nothing for
// a server database or when not configured (false then).
bool MakeAutomatic(wcsDatabase& db, const std::string& reason);
// At start-up: a backup when none was made today yet.
bool MakeFirstOfDay(wcsDatabase& db);

}  // namespace backups
