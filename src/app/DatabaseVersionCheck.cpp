/*
 * Compares the version stored in the database with the program's. An older database is announced
 * and rebuilt, while a newer one only brings a warning and is left as it is. The rebuild takes an
 * automatic backup, upgrades the schema, stores the program's version, and logs and reports the
 * outcome.
 */
#include "app/DatabaseVersionCheck.h"

#include "app/wcsApplication.h"
#include "db/Backups.h"
#include "db/Restore.h"
#include "db/wcsDatabase.h"
#include "model/Record.h"
#include "model/SettingsTables.h"
#include "model/UpgradeSchema.h"
#include "shell/App_Software.h"
#include "ui/wcsToolkit.h"

VersionCheckResult CheckDatabaseVersion(wcsDatabase& database) {
  const restore::VersionOrder order =
      restore::CompareVersions(StoredDatabaseVersion(database), kProgramVersion);
  if (order == restore::VersionOrder::kOlder) {
    wcsMessageBox("Your database is outdated. Click OK to rebuild the database.", "Warning",
                  wcsMB_OK, wcsICON_EXCLAMATION);
    RebuildDatabaseCommand(database);
    return VersionCheckResult::kRebuilt;
  }
  // The database is not changed here; the caller gets kNewerDatabase and decides what follows.
  if (order == restore::VersionOrder::kNewer) {
    wcsMessageBox(
        "You are using an older version of the software, please download the latest update "
        "from\nour website at " +
            App_Software::Instance().webAddress,
        "You are running an older version of the software", wcsMB_OK, wcsICON_EXCLAMATION);
    return VersionCheckResult::kNewerDatabase;
  }
  return VersionCheckResult::kCurrent;
}

void RebuildDatabaseCommand(wcsDatabase& database) {
  const wcsApplication& app = wcsApplication::Instance();
  wcsMessageBox("Rebuilding the Database, Please wait", "Rebuild Database", wcsMB_OK,
                wcsICON_INFORMATION);
  app.WriteLog("Rebuild Database started");
  // The backup is taken before the schema pass changes any table.
  backups::MakeAutomatic(database, "before the schema upgrade");
  UpgradeSchema(database);
  std::string message;
  // By this point the schema pass has already run. A failure to store the version is logged and
  // shown, and the success message is skipped.
  if (!StoreProgramVersion(database, message)) {
    app.WriteLog("Rebuild Database failed: " + message);
    wcsMessageBox(message, "Database Error", wcsMB_OK, wcsICON_ERROR);
    return;
  }
  app.WriteLog(std::string("Rebuild Database finished; database version ") + kProgramVersion);
  wcsMessageBox("Rebuilding the database completed successfully", "Rebuild Database", wcsMB_OK,
                wcsICON_INFORMATION);
}
