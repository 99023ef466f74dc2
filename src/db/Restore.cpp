/*
 * Checks SQLite backup files and puts them in place of the live database. CheckBackup requires a
 * readable file that passes sqlitebackup::CheckFile, has a DatabaseVersion table, stores a version
 * of the form digits-dot-digits, and is not newer than the program. MissingTables lists required
 * tables the file lacks. KeepDamaged copies the current database and its non-empty -wal aside
 * first. PutInPlace copies the backup to a hidden ".restoring.<pid>" file beside the database,
 * removes the old -wal, -shm and -journal files, then renames the copy over the database, syncing
 * the folder after each step so the disk keeps that order; the hook hears "cleared" and
 * "restored".
 */
#include "db/Restore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "db/SqlDialect.h"
#include "db/SqlText.h"
#include "platform/Folders.h"
#include "platform/Text.h"

namespace restore {

namespace {

// Versions closer than this are the same version.
constexpr double kSameVersion = 0.009;

// A file's bytes under a new name that must not exist: written under a
// temporary name, flushed to the disk, then given its name.
bool CopyBytes(const std::string& from, const std::string& to, std::string& error) {
  // With default options std::filesystem::copy_file fails when the target exists, so a partial
  // copy left by an earlier run is removed first.
  const std::string partial = sqlitebackup::PartialName(to);
  std::error_code ec;
  std::filesystem::remove(partial, ec);
  if (!std::filesystem::copy_file(from, partial, ec)) {
    error = from + " could not be copied to " + folders::FolderOf(to) + ": " + ec.message();
    std::filesystem::remove(partial, ec);
    return false;
  }
  // The copy is opened read-only only so fsync can flush its data before it is given its final
  // name; a failed open counts as not synced.
  const int fd = ::open(partial.c_str(), O_RDONLY | O_CLOEXEC);
  const bool synced = fd >= 0 && ::fsync(fd) == 0;
  if (fd >= 0) ::close(fd);
  // MoveNoReplace fails when `to` already exists and then leaves its own message in error. Every
  // failure path removes the partial copy.
  if (!synced || !folders::MoveNoReplace(partial, to, error)) {
    if (!synced) error = from + " could not be written to the disk in " + folders::FolderOf(to);
    folders::RemoveFile(partial);
    return false;
  }
  return true;
}

// The copies a restore stopped midway left beside the database.
void RemoveLeftovers(const std::string& databaseFile) {
  // Matches the names IncomingName makes for any process id. For "/d/app.db",
  // ".app.db.restoring.4242" is removed. A name must have at least one leading dot followed by
  // other characters.
  const std::string folder = folders::FolderOf(databaseFile);
  const std::string start = folders::NameOf(databaseFile) + ".restoring.";
  for (const std::string& name : folders::FileNames(folder)) {
    const size_t dots = name.find_first_not_of('.');
    if (dots == 0 || dots == std::string::npos) continue;
    if (name.compare(dots, start.size(), start) == 0) folders::RemoveFile(folder + "/" + name);
  }
}

}  // namespace

// Versions are compared as numbers. Stored "2.46" against program "2.45" differ by about 0.01,
// which is above 0.009, so the result is kNewer. "2.450" against "2.45" is kSame.
VersionOrder CompareVersions(const std::string& stored, const std::string& program) {
  const double difference = text::ToDouble(stored) - text::ToDouble(program);
  if (difference > kSameVersion) return VersionOrder::kNewer;
  if (difference < -kSameVersion) return VersionOrder::kOlder;
  return VersionOrder::kSame;
}

VersionRead ReadVersion(const std::string& path, std::string& version, std::string& error) {
  version.clear();
  sqlite3* db = nullptr;
  // sqlite3_open_v2 can hand back a handle even when it fails, so the handle is closed on that
  // path too; closing a null handle does nothing.
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    error = path + " cannot be read: " + (db ? sqlite3_errmsg(db) : "out of memory");
    sqlite3_close(db);
    return VersionRead::kUnreadable;
  }
  // Waits up to 5000 ms for locks held by other connections before a query gives up.
  sqlite3_busy_timeout(db, 5000);
  std::string tables, reason;
  VersionRead read = VersionRead::kUnreadable;
  // kUnreadable is kept unless a query succeeds. A missing table gives kNoTable, and the earliest
  // live row by updatedatetime then NativeID gives kFound.
  if (sqlitebackup::QueryText(
          db,
          "SELECT count(*) FROM sqlite_master WHERE type=" + sql::Quote("table") +
              " AND name=" + sql::Quote("DatabaseVersion") + " COLLATE NOCASE",
          tables, reason)) {
    if (tables == "0") {
      read = VersionRead::kNoTable;
    } else if (sqlitebackup::QueryText(db,
                                       "SELECT VersionNo FROM DatabaseVersion WHERE " +
                                           sql::LiveRow() +
                                           " ORDER BY updatedatetime ASC, NativeID ASC" +
                                           SqliteDialect().PagingClause(0, 1),
                                       version, reason)) {
      read = VersionRead::kFound;
    }
  }
  if (read == VersionRead::kUnreadable) error = path + " cannot be read: " + reason;
  sqlite3_close(db);
  return read;
}

bool CheckBackup(const std::string& path, const std::string& programVersion, std::string& version,
                 std::string& error) {
  // A file that cannot be read says so with the system's reason (the
  // database library would only say that it cannot open it).
  const int probe = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (probe < 0 && errno != ENOENT) {
    error = path + " cannot be read: " + std::strerror(errno);
    return false;
  }
  if (probe >= 0) ::close(probe);
  if (!sqlitebackup::CheckFile(path, error)) return false;
  switch (ReadVersion(path, version, error)) {
    case VersionRead::kFound:
      break;
    case VersionRead::kNoTable:
      error =
          path + " is not a backup of this program's database (it has no DatabaseVersion table)";
      return false;
    case VersionRead::kUnreadable:
      return false;
  }
  // A version is a number such as 2.46; anything else was not written by
  // this program.
  const size_t dot = version.find('.');
  // "2.46" passes. "2", ".5", "2." and "2.4.6" fail. An empty version skips this check and goes
  // straight to the comparison.
  const bool number = dot != std::string::npos && dot > 0 && dot + 1 < version.size() &&
                      version.find_first_not_of("0123456789.") == std::string::npos &&
                      version.find('.', dot + 1) == std::string::npos;
  if (!version.empty() && !number) {
    error = path + " holds a version this program does not know (" + version +
            "): it is not a backup of this program's database";
    return false;
  }
  if (CompareVersions(version, programVersion) == VersionOrder::kNewer) {
    error = path + " was made by a newer version (" + version + ") of the program than this one (" +
            programVersion + "); update the program before restoring it";
    return false;
  }
  return true;
}

// Returns false only when the file cannot be opened or a query fails. On a query failure, missing
// holds only the tables checked before it.
bool MissingTables(const std::string& path, const std::vector<std::string>& tables,
                   std::vector<std::string>& missing, std::string& error) {
  missing.clear();
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    error = path + " cannot be read: " + (db ? sqlite3_errmsg(db) : "out of memory");
    sqlite3_close(db);
    return false;
  }
  sqlite3_busy_timeout(db, 5000);
  bool read = true;
  for (const std::string& table : tables) {
    std::string count, reason;
    read = sqlitebackup::QueryText(
        db,
        "SELECT count(*) FROM sqlite_master WHERE type=" + sql::Quote("table") +
            " AND name=" + sql::Quote(table) + " COLLATE NOCASE",
        count, reason);
    if (!read) {
      error = path + " cannot be read: " + reason;
      break;
    }
    if (count == "0") missing.push_back(table);
  }
  sqlite3_close(db);
  return read;
}

bool KeepDamaged(const std::string& databaseFile, const std::string& keptAs,
                 std::vector<std::string>& kept, std::string& error) {
  kept.clear();
  // The main file always comes first. The log is skipped when it is absent or holds zero bytes.
  for (const char* suffix : {"", "-wal"}) {
    const std::string from = databaseFile + suffix;
    std::error_code ec;
    // An empty log holds nothing (opening a damaged file may leave one).
    if (!folders::FileExists(from) || (*suffix && std::filesystem::file_size(from, ec) == 0)) {
      continue;
    }
    const std::string to = keptAs + suffix;
    // If any copy fails, the copies already made are removed, so nothing is kept half-done.
    if (!CopyBytes(from, to, error)) {
      for (const std::string& done : kept) folders::RemoveFile(done);
      kept.clear();
      return false;
    }
    kept.push_back(to);
  }
  // Syncing the folder makes the new names durable, not only the file contents.
  folders::SyncFolder(folders::FolderOf(keptAs));
  return true;
}

std::string IncomingName(const std::string& databaseFile) {
  // The process id keeps concurrent restores of the same database from sharing an incoming file.
  return folders::FolderOf(databaseFile) + "/." + folders::NameOf(databaseFile) + ".restoring." +
         std::to_string(::getpid());
}

bool PutInPlace(const std::string& backup, const std::string& databaseFile, std::string& error,
                const sqlitebackup::StageHook& hook) {
  // Clears incoming copies of earlier, interrupted restores before a new one is made.
  RemoveLeftovers(databaseFile);
  const std::string incoming = IncomingName(databaseFile);
  // The backup is copied and verified before anything of the live database is touched, so a failed
  // copy leaves the live database as it was.
  if (!sqlitebackup::CopyFileVerified(backup, incoming, error, hook)) return false;
  // The old database's log must never meet the restored file: SQLite would
  // play its pages into it. It goes first, and stays gone on the disk
  // before the rename.
  for (const char* suffix : {"-wal", "-shm", "-journal"}) {
    if (!folders::RemoveFile(databaseFile + suffix)) {
      error = databaseFile + suffix + " cannot be removed";
      folders::RemoveFile(incoming);
      return false;
    }
  }
  const std::string folder = folders::FolderOf(databaseFile);
  folders::SyncFolder(folder);
  if (hook) hook("cleared");
  // std::rename replaces the existing database file in one step on POSIX. If it fails, the
  // incoming copy is removed, but the old log files are already gone.
  if (std::rename(incoming.c_str(), databaseFile.c_str()) != 0) {
    std::error_code ec(errno, std::generic_category());
    error = "The restored copy could not be put in place of " + databaseFile + ": " + ec.message();
    folders::RemoveFile(incoming);
    return false;
  }
  folders::SyncFolder(folder);
  if (hook) hook("restored");
  return true;
}

}  // namespace restore
