// The schema version the database holds, and the program's own written into
// it (after a schema pass).
#pragma once

#include <string>

class wcsDatabase;

// The version text stored in the database, empty when there is none.
std::string StoredDatabaseVersion(wcsDatabase& database);
// Writes the program's version into the database's one DatabaseVersion row;
// false with the reason when it cannot be stored.
bool StoreProgramVersion(wcsDatabase& database, std::string& message);
