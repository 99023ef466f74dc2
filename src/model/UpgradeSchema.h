// The schema pass: declares every entity table, adds missing columns and
// indexes, and seeds the default rows. The schema only grows.
#pragma once

class wcsDatabase;

void UpgradeSchema(wcsDatabase& database);
// How many schema passes this process has run (for the start-up checks).
int UpgradeSchemaRuns();
