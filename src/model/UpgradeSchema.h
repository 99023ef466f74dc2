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

// Adds the login tables' columns that a database of the same version may
// lack (the password hashes), so that a password is never saved into a
// table that cannot hold it. Run on every start; existing columns stay.
void UpgradeLoginColumns(wcsDatabase& database);
