/*
 * Gives tests PostgreSQL databases of their own on a server started outside the program, whose
 * port, user and password are read from files in a state folder. Each name is unique to the
 * process and remembered, and every remembered name is dropped after the last test. A database
 * with a schema is copied from a shared template, built once per server under an advisory lock.
 */
#include "support/PgSupport.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <vector>

#include "db/IDatabase.h"
#include "db/ReadOnlyCursor.h"
#include "db/SqlText.h"
#include "db/wcsDatabase.h"
#include "platform/Text.h"
#include "support/TestSupport.h"

#ifndef ZADO_PG_STATE
#define ZADO_PG_STATE ""
#endif

namespace testsupport {
namespace {

// The environment variable wins when set and not empty; otherwise the compiled-in folder is used.
std::string StateFolder() {
  const char* state = std::getenv("ZADO_PG_STATE");
  return state && *state ? state : ZADO_PG_STATE;
}

// Drops only trailing line ends, so "5432\n" becomes "5432".
std::string Trimmed(const std::string& s) {
  std::string out = s;
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

// Runs statements on the server's own database.
bool Administer(const std::vector<std::string>& statements) {
  // Stops at the first failing statement, reports it and leaves the rest unrun.
  wcsDatabase admin;
  if (!OpenPostgres(admin, "postgres")) return false;
  for (const std::string& statement : statements) {
    if (!admin.ExecuteSQL(statement)) {
      std::string error;
      admin.GetLastError(error);
      ADD_FAILURE() << statement << ": " << error;
      return false;
    }
  }
  return true;
}

std::vector<std::string>& Created() {
  static std::vector<std::string> names;
  return names;
}

void DropCreated() {
  if (Created().empty()) return;
  wcsDatabase admin;
  if (!OpenPostgres(admin, "postgres")) return;
  for (const std::string& name : Created()) {
    // WITH (FORCE) lets the drop go ahead even if a connection is still open.
    if (!admin.ExecuteSQL("DROP DATABASE IF EXISTS " + sql::QuoteName(name) + " WITH (FORCE)")) {
      std::string error;
      admin.GetLastError(error);
      ADD_FAILURE() << "Database " << name << " was not dropped: " << error;
    }
  }
  // Cleared so a second call has nothing left to drop.
  Created().clear();
}

class DropAtEnd : public ::testing::Environment {
 public:
  void TearDown() override { DropCreated(); }
};

std::string FreshName() {
  static int counter = 0;
  // The pid keeps names apart between programs sharing the server, and the counter keeps them
  // apart within one, e.g. t4121_1, t4121_2.
  std::string name = "t" + std::to_string(::getpid()) + "_" + std::to_string(++counter);
  // Dropped when the last test of the program is done (while the driver's
  // libraries are all still there, unlike at exit).
  static std::once_flag once;
  // The environment is registered only once, however many databases are made.
  std::call_once(once, [] { ::testing::AddGlobalTestEnvironment(new DropAtEnd); });
  Created().push_back(name);
  return name;
}

}  // namespace

bool UsingPostgres() {
  const char* engine = std::getenv("ZADO_TEST_ENGINE");
  return engine && text::EqualsNoCase(engine, "postgresql");
}

bool PostgresServer(PgServer& server) {
  const std::string state = StateFolder();
  server.port = Trimmed(ReadFile(state + "/port"));
  server.user = Trimmed(ReadFile(state + "/user"));
  server.password = ReadFile(state + "/password");
  // Only the port is checked: an empty port means no server state was found.
  if (server.port.empty()) {
    ADD_FAILURE() << "No PostgreSQL server was started for the tests (" << state << ")";
    return false;
  }
  return true;
}

bool OpenPostgres(wcsDatabase& db, const std::string& name) {
  PgServer server;
  if (!PostgresServer(server)) return false;
  db.SetType(kDatabaseODBC);
  db.SetDialect(kDialectPostgreSQL);
  if (db.Open(name, "{PostgreSQL Unicode}", "127.0.0.1", std::stoi(server.port), server.user,
              server.password, 0)) {
    return true;
  }
  std::string error;
  db.GetLastError(error);
  ADD_FAILURE() << "Cannot open PostgreSQL database " << name << ": " << error;
  return false;
}

std::string NewPostgresDatabase() {
  const std::string name = FreshName();
  // An empty name tells the caller that the database was not created.
  if (!Administer({"CREATE DATABASE " + sql::QuoteName(name)})) return {};
  return name;
}

std::string NewPostgresDatabaseFrom(const std::string& name,
                                    const std::function<void(wcsDatabase&)>& declare) {
  // One template per schema name, shared by every program using this server.
  const std::string templateName = "template_" + text::ToLowerAscii(name);
  {
    wcsDatabase admin;
    if (!OpenPostgres(admin, "postgres")) return {};
    // One lock for the whole server: the first program builds the template
    // under a name of its own and renames it when complete; the others wait.
    ReadOnlyCursor lock(admin, "SELECT pg_advisory_lock(74123)");
    // Blocks until no other program holds the lock, so only one can see the template missing and
    // build it.
    if (!lock.Open() || !lock.Next()) return {};
    ReadOnlyCursor there(admin,
                         "SELECT 1 FROM pg_database WHERE datname=" + sql::Quote(templateName));
    const bool built = there.Open() && there.Next();
    if (!built) {
      // The pid in the name keeps a half-built copy from being taken for the template.
      const std::string building = templateName + "_" + std::to_string(::getpid());
      admin.ExecuteSQL("DROP DATABASE IF EXISTS " + sql::QuoteName(building));
      admin.ExecuteSQL("CREATE DATABASE " + sql::QuoteName(building));
      {
        wcsDatabase builder;
        if (!OpenPostgres(builder, building)) return {};
        // The whole schema is declared in one transaction and committed before the rename.
        builder.BeginTransaction();
        declare(builder);
        if (!builder.CommitTransaction()) {
          std::string error;
          builder.GetLastError(error);
          ADD_FAILURE() << "The template " << templateName << " was not built: " << error;
          return {};
        }
      }
      // Only after the rename does the template exist under its own name, so a copy never starts
      // from a partial one.
      admin.ExecuteSQL("ALTER DATABASE " + sql::QuoteName(building) + " RENAME TO " +
                       sql::QuoteName(templateName));
    }
    // Released before copying, so other programs can make their own copies at the same time.
    ReadOnlyCursor unlock(admin, "SELECT pg_advisory_unlock(74123)");
    unlock.Open();
    unlock.Next();
  }
  const std::string fresh = FreshName();
  if (!Administer({"CREATE DATABASE " + sql::QuoteName(fresh) + " TEMPLATE " +
                   sql::QuoteName(templateName)})) {
    return {};
  }
  return fresh;
}

}  // namespace testsupport
