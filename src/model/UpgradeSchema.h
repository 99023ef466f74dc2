// The schema pass: declares every entity table, adds missing columns and
// indexes, and seeds the default rows. The schema only grows.
#pragma once

#include <vector>

class wcsDatabase;
struct TableSchema;

void UpgradeSchema(wcsDatabase& database);
// How many schema passes this process has run (for the start-up checks).
int UpgradeSchemaRuns();

// The entity tables in declaration order.
const std::vector<const TableSchema*>& DeclaredTables();
