// The tests' own PostgreSQL server (started by tests/pg/pg_server.sh before
// the tests that need it): the settings to reach it, and fresh databases on
// it for each test.
#pragma once

#include <functional>
#include <string>

class wcsDatabase;

namespace testsupport {

struct PgServer {
  std::string port;
  std::string user;
  std::string password;
};

// True when this test program runs its database tests on the PostgreSQL
// server instead of SQLite files (ZADO_TEST_ENGINE=postgresql).
bool UsingPostgres();
// The running server's settings; false (with a test failure) when no server
// was started.
bool PostgresServer(PgServer& server);
// Opens `db` (type and dialect set here) on database `name` of the server.
bool OpenPostgres(wcsDatabase& db, const std::string& name);
// A new, empty database of the server that is dropped when the program
// ends; its name comes back.
std::string NewPostgresDatabase();
// A new database copied from the template `name`, which `declare` builds the
// first time any test program asks for it (under a server-wide lock, so that
// programs running side by side build it once).
std::string NewPostgresDatabaseFrom(const std::string& name,
                                    const std::function<void(wcsDatabase&)>& declare);

}  // namespace testsupport
