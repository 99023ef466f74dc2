// The PostgreSQL server kind, on the tests' own server: connecting through
// the ODBC driver, the schema pass, the engine's statement forms and what
// two tills at once must never break.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "db/ReadOnlyCursor.h"
#include "db/SqlText.h"
#include "db/wcsDatabase.h"
#include "model/Record.h"
#include "model/UpgradeSchema.h"
#include "support/PgSupport.h"
#include "support/SchemaSupport.h"
#include "support/TestSupport.h"

namespace {

class PostgresTest : public ::testing::Test {
 protected:
  void SetUp() override {
    name = testsupport::NewPostgresDatabase();
    ASSERT_FALSE(name.empty());
    ASSERT_TRUE(testsupport::OpenPostgres(db, name));
  }
  std::string Error() {
    std::string e;
    db.GetLastError(e);
    return e;
  }
  std::string name;
  wcsDatabase db;
};

// Every table, column and index of the database, one line each.
std::vector<std::string> SchemaLines(wcsDatabase& db) {
  std::vector<std::string> lines =
      Rows(db,
           "SELECT table_name, column_name, data_type, character_maximum_length, "
           "numeric_precision, numeric_scale FROM information_schema.columns WHERE "
           "table_schema=current_schema() ORDER BY table_name, ordinal_position");
  for (const std::string& index :
       Rows(db, "SELECT indexname FROM pg_indexes WHERE schemaname=current_schema() ORDER BY 1")) {
    lines.push_back("index " + index);
  }
  return lines;
}

TEST_F(PostgresTest, TheSchemaPassBuildsEveryTableAndASecondPassChangesNothing) {
  UpgradeSchema(db);
  std::vector<std::string> tables = db.ListTables();
  // The entity tables and the two company tables, in lower case as the
  // server keeps unquoted names.
  EXPECT_EQ(tables.size(), DeclaredTables().size() + 2);
  for (const TableSchema* table : DeclaredTables()) {
    SCOPED_TRACE(table->table);
    auto columns = db.ListColumns(table->table);
    ASSERT_EQ(columns.size(), 8 + table->columns.size());
    EXPECT_EQ(columns[0].name, "nativeid");
    EXPECT_EQ(columns[1].name, "wcsuid");
    EXPECT_EQ(columns[1].type, "varchar");
  }
  const std::vector<std::string> first = SchemaLines(db);
  EXPECT_NE(std::find(first.begin(), first.end(), "index product_wcsuid"), first.end());
  EXPECT_NE(std::find(first.begin(), first.end(), "product|sku|character varying|40||"),
            first.end());
  EXPECT_NE(std::find(first.begin(), first.end(), "product|commissionrate|numeric||30|2"), first.end());
  const std::vector<std::string> rowsBefore =
      Rows(db, "SELECT count(*) FROM FloorLayoutItem UNION ALL SELECT count(*) FROM PaymentMethod");
  EXPECT_EQ(rowsBefore, (std::vector<std::string>{"100", "2"}));

  UpgradeSchema(db);
  EXPECT_EQ(SchemaLines(db), first);
  EXPECT_EQ(
      Rows(db, "SELECT count(*) FROM FloorLayoutItem UNION ALL SELECT count(*) FROM PaymentMethod"),
      rowsBefore);
}

}  // namespace
