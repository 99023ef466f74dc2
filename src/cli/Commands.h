// The commands of the administration tool, one function each: the exit code
// comes back (0 done, 1 failed), what they did goes to the session's output
// stream and why they failed to its error stream.
#pragma once

#include <string>

#include "cli/AdminSession.h"

namespace admin {

// A verified backup into the backups folder, or into `file` (empty: the
// backups folder) when given; never over an existing file.
int Backup(Session& session, const std::string& file);
// Puts the backup `file` in place of the database; the current one is kept.
int Restore(Session& session, const std::string& file);
// Whether the database is whole and of this program's version.
int Check(Session& session);
// The schema pass and this program's version, after a backup.
int UpgradeSchema(Session& session);
int RebuildInventory(Session& session);
int RebuildBalances(Session& session);
// Every table as text into `file`, which must not exist yet.
int ExportText(Session& session, const std::string& file);

// The same for a PostgreSQL server database.
int BackupPostgres(Session& session, const std::string& file);
int RestorePostgres(Session& session, const std::string& file);

// "<edition>-YYYYMMDD-HHMMSS<extension>" in the backups folder, not taken
// yet ("-2", "-3"... when it is); empty when every number is taken.
std::string NewBackupPath(const Session& session, const std::string& extension);
// Why a database of another kind is not backed up or restored here.
std::string OnlySqliteOrPostgres(const Session& session);
// The line after a refused restore.
inline constexpr const char* kNothingRestored = "Nothing was restored; the database is as it was.";

}  // namespace admin
