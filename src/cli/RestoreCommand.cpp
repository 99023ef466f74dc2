// The restore of an SQLite database: alone with the file (the exclusive
// in-use lock), the backup checked, the database as it is kept aside, then a
// checked copy of the backup renamed into its place.
#include <filesystem>
#include <system_error>
#include <vector>

#include "cli/Commands.h"
#include "db/Restore.h"
#include "db/wcsDatabase.h"
#include "model/CatalogueProducts.h"
#include "model/OrderHeaderTables.h"
#include "model/PeopleTables.h"
#include "model/UpgradeSchema.h"
#include "shell/App_Software.h"

namespace admin {

namespace {

bool SameFile(const std::string& a, const std::string& b) {
  std::error_code ec;
  return std::filesystem::equivalent(a, b, ec) && !ec;
}

std::string Joined(const std::vector<std::string>& parts) {
  std::string joined;
  for (const std::string& part : parts) joined += (joined.empty() ? "" : ", ") + part;
  return joined;
}

// Keeps the database as it is before the restore replaces it; what was done,
// for the user, in `note`. A database too damaged for a backup is kept as
// plain copies of its files.
bool KeepCurrent(Session& session, std::string& note, std::string& error) {
  const std::string& database = session.DatabaseFile();
  if (!folders::FileExists(database)) {
    note = "There was no database at " + database + " before.";
    return true;
  }
  std::string damage;
  if (sqlitebackup::CheckFile(database, damage)) {
    wcsDatabase current;
    if (!current.Open(database, "", "", 0, "", "", 0)) {
      current.GetLastError(error);
      error = "The database as it is could not be opened to keep a copy of it: " + error;
      return false;
    }
    std::string kept;
    // The backup being restored may be the oldest one: none goes yet.
    if (!backups::Make(current, session.BackupPlace(), kept, error, session.hook, false)) {
      error = "The database as it is could not be kept aside: " + error;
      return false;
    }
    // Closing puts the log back into the file, so no log is left to remove.
    current.Close();
    note = "The database as it was before is kept in " + kept;
    return true;
  }
  const std::string keptAs = NewBackupPath(session, "-damaged.db");
  std::vector<std::string> kept;
  if (keptAs.empty() || !folders::MakeFolder(session.files.backupsFolder) ||
      !restore::KeepDamaged(database, keptAs, kept, error)) {
    error = "The damaged database could not be kept aside: " +
            (error.empty() ? "the backups folder " + session.files.backupsFolder + " is not usable"
                           : error);
    return false;
  }
  note = "The database as it was before is damaged (" + damage + "); its files are kept as " +
         Joined(kept);
  return true;
}

// The tables a backup of `version` must hold: every table of this program
// when it is of this version, the orders, products and customers when it is
// older (the schema pass adds the others).
std::vector<std::string> TablesNeeded(const std::string& version) {
  std::vector<std::string> names;
  if (restore::CompareVersions(version, kProgramVersion) == restore::VersionOrder::kSame) {
    for (const TableSchema* table : DeclaredTables()) names.push_back(table->table);
  } else {
    for (const TableSchema* table : {static_cast<const TableSchema*>(&OrderHeader::Descriptor()),
                                     static_cast<const TableSchema*>(&OrderDetail::Descriptor()),
                                     static_cast<const TableSchema*>(&Product::Descriptor()),
                                     static_cast<const TableSchema*>(&Customer::Descriptor())}) {
      names.push_back(table->table);
    }
  }
  return names;
}

// The file the database's name stands for: a database reached through a
// symbolic link is restored into the file the link points at, and the link
// stays.
std::string FileBehind(const std::string& database) {
  std::error_code ec;
  if (!std::filesystem::is_symlink(database, ec)) return database;
  const std::filesystem::path target = std::filesystem::weakly_canonical(database, ec);
  return ec ? database : target.string();
}

}  // namespace

int Restore(Session& session, const std::string& file) {
  // A pipe, a device or a folder is refused before anything reads it (a
  // pipe would keep the tool waiting).
  std::error_code ec;
  const auto kind = std::filesystem::status(file, ec);
  if (!ec && std::filesystem::exists(kind) && !std::filesystem::is_regular_file(kind)) {
    return session.Fail(file +
                        " is not a file (a folder, a device or a pipe): name a backup file " +
                        "to restore.\n" + kNothingRestored);
  }
  if (session.IsPostgres()) return RestorePostgres(session, file);
  if (!session.IsSqlite()) return session.Fail(OnlySqliteOrPostgres(session));
  const std::string& database = session.DatabaseFile();
  folders::MakeFolder(folders::FolderOf(database));
  FileLock lock;
  bool busy = false;
  std::string error;
  if (!lock.Take(backups::InUseLockPath(database), FileLock::Kind::kExclusive, busy, error)) {
    return session.Fail(busy ? "The program has the database open. Close it on every till that "
                               "uses " +
                                   database + ", then restore again."
                             : "The database cannot be locked for the restore: " + error);
  }
  session.Stage("locked");
  if (SameFile(file, database)) {
    return session.Fail(file + " is the database itself; name a backup to restore.\n" +
                        kNothingRestored);
  }
  std::string version;
  if (!restore::CheckBackup(file, kProgramVersion, version, error)) {
    return session.Fail(error + "\n" + kNothingRestored);
  }
  std::vector<std::string> missing;
  if (!restore::MissingTables(file, TablesNeeded(version), missing, error)) {
    return session.Fail(error + "\n" + kNothingRestored);
  }
  if (!missing.empty()) {
    return session.Fail(file + " lacks tables of this program (" + Joined(missing) +
                        "): it is not a whole backup of this program's database\n" +
                        kNothingRestored);
  }
  std::string note;
  if (!KeepCurrent(session, note, error)) return session.Fail(error + "\n" + kNothingRestored);
  session.Stage("kept");
  if (!restore::PutInPlace(file, FileBehind(database), error, session.hook)) {
    return session.Fail(error + "\n" + kNothingRestored);
  }
  backups::Prune(session.BackupPlace());
  session.out << "Restored " << file << " (version " << (version.empty() ? "none" : version)
              << ") into " << database << "\n"
              << note << "\n";
  if (restore::CompareVersions(version, kProgramVersion) == restore::VersionOrder::kOlder) {
    session.out << "It is of an older version than this program (" << kProgramVersion
                << "): run zadividorerav-admin upgrade-schema, or start the program, to bring it "
                   "up to date.\n";
  }
  return 0;
}

}  // namespace admin
