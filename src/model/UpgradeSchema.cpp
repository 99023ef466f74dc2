#include "model/UpgradeSchema.h"

#include <vector>

#include "db/wcsDatabase.h"
#include "model/Record.h"
#include "model/SettingsTables.h"

namespace {

int& Runs() {
  static int runs = 0;
  return runs;
}

// Every entity table in the order the schema pass declares them.
std::vector<const TableSchema*> EntityTables() {
  return {
      &DatabaseVersion::Descriptor(),
      &FloorLayoutItem::Descriptor(),
  };
}

// A new database gets a 10 by 10 grid of one-cell restaurant tables named
// "1" to "100"; a layout that has any live item is left alone.
void SeedFloorLayout(wcsDatabase& database) {
  int handle = 0;
  if (!database.RecordsetCreate(handle)) return;
  long long count = -1;
  bool opened = database.RecordsetOpen(handle, FloorLayoutItem::Descriptor().table, "", 1) &&
                database.RecordsetGetCount(handle, count);
  database.RecordsetClose(handle);
  if (!opened || count != 0) return;
  for (int i = 0; i < 100; ++i) {
    FloorLayoutItem item;
    item.Name = std::to_string(i + 1);
    item.ActionName = item.Name;
    item.BackgroundColor = "255,255,255";
    item.ForegroundColor = "0,0,0";
    item.StartRow = i / 10;
    item.StartColumn = i % 10;
    item.RowSpan = 1;
    item.ColumnSpan = 1;
    std::string message;
    record::Save(database, item, message);
  }
}

}  // namespace

int UpgradeSchemaRuns() { return Runs(); }

const std::vector<const TableSchema*>& DeclaredTables() {
  static const std::vector<const TableSchema*> tables = EntityTables();
  return tables;
}

void UpgradeSchema(wcsDatabase& database) {
  ++Runs();
  const bool sqlite = database.GetType() == kDatabaseSQLite;
  // On SQLite the whole pass is one transaction: a crash leaves the schema as
  // it was before the pass.
  if (sqlite) database.BeginTransaction();
  for (const TableSchema* table : DeclaredTables()) DeclareTable(database, *table);
  SeedFloorLayout(database);
  if (sqlite) database.CommitTransaction();
}
