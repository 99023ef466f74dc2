// The commands that look after the database in place: its check, the schema
// upgrade, the repairs of the running figures and the text export.
#include <unistd.h>

#include <filesystem>

#include "cli/Commands.h"
#include "db/Restore.h"
#include "db/wcsDatabase.h"
#include "model/OrderSave.h"
#include "model/RunningFigures.h"
#include "model/UpgradeSchema.h"
#include "shell/App_Software.h"
#include "shell/DatabaseVersion.h"

namespace admin {

namespace {

// A database with no stored version shows as "none".
std::string Shown(const std::string& version) { return version.empty() ? "none" : version; }

std::string NewerText(const std::string& version) {
  return "The database was made by a newer version (" + version +
         ") of the program than this one (" + kProgramVersion + "): update the program.";
}

// The version line and, unless it is the program's own, why that is wrong.
int ReportVersion(Session& session, const std::string& version) {
  // Returns 0 only when the versions are the same. A newer database asks for a program update, and
  // an older one, which falls out of the switch, points to upgrade-schema.
  session.out << "Version: " << Shown(version) << " (this program: " << kProgramVersion << ")\n";
  switch (restore::CompareVersions(version, kProgramVersion)) {
    case restore::VersionOrder::kSame:
      return 0;
    case restore::VersionOrder::kNewer:
      return session.Fail(NewerText(version));
    case restore::VersionOrder::kOlder:
      break;
  }
  return session.Fail(
      "The database is of an older version than this program: run zadividorerav-admin "
      "upgrade-schema (a backup is made first).");
}

// Counted(1, "product", "products") gives "1 product"; Counted(0, ...) gives "0 products".
std::string Counted(int count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

}  // namespace

// A server is opened and only its stored version is compared. An SQLite file is never opened as a
// database here: only the shared lock is taken, so no restore can swap the file during the check.
// Its pages are checked by CheckFile, with the --quick depth, and its version is read from the
// file directly.
int Check(Session& session) {
  if (!session.IsSqlite()) {
    wcsDatabase db;
    FileLock none;
    if (!session.Open(db, none)) return 1;
    session.out << "Connection: ok (" << DescribeDatabase(session.settings) << ")\n";
    return ReportVersion(session, StoredDatabaseVersion(db));
  }
  // The file is only read: nothing is written into a database being checked.
  const std::string& database = session.DatabaseFile();
  if (!folders::FileExists(database)) {
    return session.Fail("The database file " + database + " does not exist");
  }
  FileLock lock;
  if (!session.LockShared(lock)) return 1;
  std::string error, version;
  if (!sqlitebackup::CheckFile(database, error, session.check)) {
    session.out << "Integrity: damaged\n";
    return session.Fail(error +
                        "\nRestore the last good backup with: zadividorerav-admin restore FILE");
  }
  // The label tells a quick check from a full one, so a "ok" never overstates what was checked.
  session.out << (session.check == sqlitebackup::Check::kQuick ? "Integrity: ok (quick check)\n"
                                                               : "Integrity: ok\n");
  // Three outcomes: a version to compare, no DatabaseVersion table at all, or a read error whose
  // text is printed.
  switch (restore::ReadVersion(database, version, error)) {
    case restore::VersionRead::kFound:
      return ReportVersion(session, version);
    case restore::VersionRead::kNoTable:
      session.out << "Version: none (this program: " << kProgramVersion << ")\n";
      return session.Fail(database +
                          " has no DatabaseVersion table: it is not a database of this program, or "
                          "it was never built");
    case restore::VersionRead::kUnreadable:
      break;
  }
  return session.Fail(error);
}

// A newer database is refused before anything is touched. An SQLite file is backed up first, and a
// failed backup stops the upgrade; a server gets no backup here. The global ::UpgradeSchema does
// the schema pass, since the unqualified name here would be this command, and the program's
// version is stored only afterwards.
int UpgradeSchema(Session& session) {
  wcsDatabase db;
  FileLock lock;
  if (!session.Open(db, lock)) return 1;
  const std::string before = StoredDatabaseVersion(db);
  if (restore::CompareVersions(before, kProgramVersion) == restore::VersionOrder::kNewer) {
    return session.Fail(NewerText(before) + "\nNothing was changed.");
  }
  std::string error;
  if (session.IsSqlite()) {
    std::string path;
    if (!backups::Make(db, session.BackupPlace(), path, error, session.hook)) {
      return session.Fail("The database could not be backed up, so its schema was not upgraded: " +
                          error + "\nNothing was changed.");
    }
    session.out << "Backup made: " << path << "\n";
  }
  ::UpgradeSchema(db);
  if (!StoreProgramVersion(db, error)) {
    return session.Fail("The program's version could not be stored in the database: " +
                        session.WithoutPassword(error));
  }
  session.out << "Schema upgraded: the database is at version " << kProgramVersion << " (it was "
              << Shown(before) << ")\n";
  return 0;
}

// Open has just set the stock rule from the settings file, so StockLeavesAtFulfilment() follows
// the shop's settings when the counts are rebuilt.
int RebuildInventory(Session& session) {
  wcsDatabase db;
  FileLock lock;
  if (!session.Open(db, lock)) return 1;
  int products = 0;
  std::string message;
  if (!runningfigures::RebuildInventory(db, StockLeavesAtFulfilment(), products, message)) {
    return session.Fail("The inventory counts were not rebuilt: " +
                        session.WithoutPassword(message) + "\nNothing was changed.");
  }
  session.out << runningfigures::kInventoryRebuilt << " ("
              << Counted(products, "product", "products") << ")\n";
  return 0;
}

int RebuildBalances(Session& session) {
  wcsDatabase db;
  FileLock lock;
  if (!session.Open(db, lock)) return 1;
  int customers = 0;
  std::string message;
  if (!runningfigures::RebuildBalances(db, customers, message)) {
    return session.Fail("The customer balances were not rebuilt: " +
                        session.WithoutPassword(message) + "\nNothing was changed.");
  }
  session.out << runningfigures::kBalancesRebuilt << " ("
              << Counted(customers, "customer", "customers") << ")\n";
  return 0;
}

namespace {

// Why an export could not be written, for the user: where the file was to
// go, else the database's reason.
std::string ExportProblem(wcsDatabase& db, const std::string& file) {
  // Checks in order that the target's folder exists, then that it can be written, and only then
  // falls back to the database's last error, which may be empty.
  const std::string folder = folders::FolderOf(file);
  if (!std::filesystem::is_directory(folder)) return "the folder " + folder + " does not exist";
  if (::access(folder.c_str(), W_OK) != 0) return "the folder " + folder + " cannot be written";
  std::string error;
  db.GetLastError(error);
  return error;
}

}  // namespace

// An existing file is refused before the database is opened.
int ExportText(Session& session, const std::string& file) {
  if (folders::FileExists(file)) {
    return session.Fail(file +
                        " already exists; the export is never written over a file. Name a new "
                        "file.");
  }
  wcsDatabase db;
  FileLock lock;
  if (!session.Open(db, lock)) return 1;
  // Written under a temporary name and then given its own, so that a
  // stopped export leaves no file that looks whole.
  const std::string partial = sqlitebackup::PartialName(file);
  // Clears a leftover partial file from an earlier stopped export, so the export never starts on
  // top of it.
  folders::RemoveFile(partial);
  std::string error;
  // MoveNoReplace also refuses a target that appeared meanwhile. If it fails, its own error is
  // shown; if the export itself failed, `error` is still empty and ExportProblem explains why.
  if (!db.ExportText(partial) || !folders::MoveNoReplace(partial, file, error)) {
    folders::RemoveFile(partial);
    if (error.empty()) error = ExportProblem(db, file);
    return session.Fail("The database could not be exported to " + file +
                        (error.empty() ? std::string() : ": " + error));
  }
  session.out << "Exported the database as text to " << file << "\n";
  return 0;
}

}  // namespace admin
