// The check of the database's schema version against the program's, run as
// the main frame starts, and the rebuild command it may lead to.
#pragma once

#include <string>

class wcsDatabase;

enum class VersionCheckResult { kCurrent, kRebuilt, kNewerDatabase };

// The version text stored in the database, empty when there is none.
std::string StoredDatabaseVersion(wcsDatabase& database);
VersionCheckResult CheckDatabaseVersion(wcsDatabase& database);
// Writes the program's version into the database's one DatabaseVersion row;
// false with the reason when it cannot be stored.
bool StoreProgramVersion(wcsDatabase& database, std::string& message);
// Runs the schema pass on the database and writes the program's version.
void RebuildDatabaseCommand(wcsDatabase& database);
