// Restoring the embedded database from a backup file: the file is checked
// first (a whole SQLite database of this program, of a version the program
// can run), then a checked copy of it takes the place of the database file
// in one rename, so that a restore stopped at any moment leaves either the
// database as it was or the restored one, never a mix of the two.
//
// Everything here runs while the caller holds the database's in-use lock
// alone (backups::InUseLockPath), so that no program has the file open.
#pragma once

#include <string>
#include <vector>

#include "db/SqliteBackup.h"

namespace restore {

enum class VersionOrder { kOlder, kSame, kNewer };

// How a database's version compares with the program's, as the program
// compares them at start: as numbers, a difference of less than 0.01 being
// the same version. No version at all counts as 0.
VersionOrder CompareVersions(const std::string& stored, const std::string& program);

// Reads the version stored in a database file (opened read only). A table
// without a row gives an empty version; a file that cannot be read gives the
// reason in `error`.
enum class VersionRead { kFound, kNoTable, kUnreadable };
VersionRead ReadVersion(const std::string& path, std::string& version, std::string& error);

// Checks that `path` can be restored by this program: a whole SQLite
// database with a DatabaseVersion table, holding a version this program
// knows (a number such as 2.46, or none), no newer than `programVersion`.
// Its version in `version`; false with a reason that names the file.
bool CheckBackup(const std::string& path, const std::string& programVersion, std::string& version,
                 std::string& error);

// The tables of `tables` that the database file lacks (names compared
// without regard to case); false with the reason when it cannot be read.
bool MissingTables(const std::string& path, const std::vector<std::string>& tables,
                   std::vector<std::string>& missing, std::string& error);

// Keeps a plain copy of the database's files (the file, and its log when
// there and not empty) under the names `keptAs` and `keptAs`-wal, for a
// database too damaged for a backup. The -shm file is not kept: it only
// indexes the log and is made anew from it. The names must not exist. The
// files kept come back in `kept`.
bool KeepDamaged(const std::string& databaseFile, const std::string& keptAs,
                 std::vector<std::string>& kept, std::string& error);

// Puts a checked copy of the backup in place of `databaseFile` (which need
// not exist). The copy is written beside the database under a temporary
// name, the database's log files go, and the copy is renamed over the
// database. False with the reason when the copy cannot be made; the database
// is as it was then. `hook` hears "copied", "checked", "placed" (of the
// copy), "cleared" (the logs gone) and "restored" (renamed into place).
bool PutInPlace(const std::string& backup, const std::string& databaseFile, std::string& error,
                const sqlitebackup::StageHook& hook = {});

// The temporary name of the copy PutInPlace writes for `databaseFile`.
std::string IncomingName(const std::string& databaseFile);

}  // namespace restore
