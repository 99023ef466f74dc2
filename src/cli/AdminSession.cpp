/*
 * Session helpers that the commands share. The database kind comes from the settings' dialect, and
 * backups go to the backups folder under the edition's name with the retention count from the
 * settings file. Open checks an SQLite file exists and takes the shared in-use lock before it
 * installs the shop's pricing and stock rules and opens the database. Every failure prints its
 * reason and returns 1.
 */
#include "cli/AdminSession.h"

#include <utility>

#include "db/IDatabase.h"
#include "db/wcsDatabase.h"
#include "model/OrderSave.h"
#include "model/OrderTotals.h"
#include "shell/App_Software.h"

namespace admin {

bool Session::IsSqlite() const {
  return DatabaseTypeFromDialect(settings.dialect) == kDatabaseSQLite;
}

// Only an ODBC connection whose dialect is PostgreSQL counts; other ODBC servers are neither
// SQLite nor PostgreSQL.
bool Session::IsPostgres() const {
  return DatabaseTypeFromDialect(settings.dialect) == kDatabaseODBC &&
         DialectFromSetting(settings.dialect) == kDialectPostgreSQL;
}

backups::Place Session::BackupPlace() const {
  return {files.backupsFolder, edition, LoadBackupsKept(files.iniFile)};
}

// Without a hook, a stage passes unheard.
void Session::Stage(std::string_view stage) const {
  if (hook) hook(stage);
}

// Servers take no lock and always succeed, with `lock` left untaken.
bool Session::LockShared(FileLock& lock) {
  if (!IsSqlite()) return true;
  bool busy = false;
  std::string error;
  if (lock.Take(backups::InUseLockPath(DatabaseFile()), FileLock::Kind::kShared, busy, error)) {
    return true;
  }
  // `busy` means the lock is held so that a shared take cannot get it, which is reported as a
  // running restore; any other failure gives the lock's own error.
  Fail(busy ? std::string(kRestoreRunning) : "The database cannot be used: " + error);
  return false;
}

// Order matters: the database kind is set, a missing SQLite file is reported before the lock is
// taken, and the pricing and stock rules are set before the open, so the commands that follow
// compute with the shop's rules.
bool Session::Open(wcsDatabase& db, FileLock& lock) {
  ChooseDatabaseKind(db, settings.dialect);
  if (IsSqlite() && !folders::FileExists(DatabaseFile())) {
    Fail("The database file " + DatabaseFile() + " does not exist");
    return false;
  }
  if (!LockShared(lock)) return false;
  // The repairs price stand-alone returns by the shop's own tax rule.
  SetPricingRule(LoadPricingRule(files.iniFile));
  // ... and count stock where the shop's orders move it.
  SetStockLeavesAtFulfilment(LoadStockAtFulfilment(files.iniFile));
  // On failure the database's last error is shown with the settings' password cut out of it.
  if (OpenWithSettings(db, settings)) return true;
  std::string error;
  db.GetLastError(error);
  Fail("The database could not be opened (" + DescribeDatabase(settings) +
       "): " + WithoutPassword(error));
  return false;
}

// Returns 1, the value of kAdminFailed.
int Session::Fail(const std::string& reason) const {
  err << reason << "\n";
  return 1;
}

std::string Session::WithoutPassword(std::string text) const {
  return ::WithoutPassword(std::move(text), settings.password);
}

}  // namespace admin
