#include "model/UpgradeSchema.h"

#include "db/wcsDatabase.h"

namespace {
int& Runs() {
  static int runs = 0;
  return runs;
}
}  // namespace

int UpgradeSchemaRuns() { return Runs(); }

void UpgradeSchema(wcsDatabase& database) {
  ++Runs();
  const bool sqlite = database.GetType() == kDatabaseSQLite;
  // On SQLite the whole pass is one transaction: a crash leaves the schema as
  // it was before the pass.
  if (sqlite) database.BeginTransaction();
  // The entity tables are declared here, in their fixed order, as the record
  // model grows. The company tables are kept by the database object itself.
  if (sqlite) database.CommitTransaction();
}
