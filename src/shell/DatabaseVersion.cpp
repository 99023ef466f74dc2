#include "shell/DatabaseVersion.h"

#include "model/Record.h"
#include "model/SettingsTables.h"
#include "shell/App_Software.h"

std::string StoredDatabaseVersion(wcsDatabase& database) {
  auto rows = record::LoadAll<DatabaseVersion>(database);
  return rows.empty() ? std::string() : rows.front().VersionNo;
}

bool StoreProgramVersion(wcsDatabase& database, std::string& message) {
  auto rows = record::LoadAll<DatabaseVersion>(database);
  // A failed read is not "no version yet": a second version row would be
  // written beside the first.
  if (rows.Failed()) {
    message = rows.Failure();
    return false;
  }
  DatabaseVersion version = rows.empty() ? DatabaseVersion{} : rows.front();
  version.VersionNo = kProgramVersion;
  return record::Save(database, version, message) != 0;
}
