// The check of the database's schema version against the program's, run as
// the main frame starts, and the rebuild command it may lead to.
#pragma once

#include <string>

#include "shell/DatabaseVersion.h"

class wcsDatabase;

enum class VersionCheckResult { kCurrent, kRebuilt, kNewerDatabase };

VersionCheckResult CheckDatabaseVersion(wcsDatabase& database);
// Runs the schema pass on the database and writes the program's version.
void RebuildDatabaseCommand(wcsDatabase& database);
