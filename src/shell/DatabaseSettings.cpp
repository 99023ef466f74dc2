/*
 * Reads the connection settings, backup count, pricing and stock switches from the edition ini
 * file, and turns SqlDialect text into database type and dialect codes. LoadDatabaseSettings fills
 * a DatabaseSettings and also stores the parsed port in the process-wide DatabasePort.
 * OpenWithSettings later checks the port text and hands DatabasePort to the database's Open, after
 * ChooseDatabaseKind has set the kind. Each loader opens the ini afresh, so none depends on
 * another having run.
 */
#include "shell/DatabaseSettings.h"

#include <algorithm>

#include "db/Backups.h"
#include "db/IDatabase.h"
#include "db/wcsDatabase.h"
#include "platform/Flags.h"
#include "platform/Text.h"
#include "shell/wcsIniFile.h"

namespace {

// Treats an empty setting as absent; the ini reader has already stripped surrounding spaces, so a
// value of only spaces arrives empty too.
std::string OrDefault(const std::string& value, const std::string& fallback) {
  return value.empty() ? fallback : value;
}

}  // namespace

// A function-local static: it is 0 until the first LoadDatabaseSettings that reads a file, and
// each such load overwrites it.
int& DatabasePort() {
  static int port = 0;
  return port;
}

bool LoadDatabaseSettings(const std::string& iniPath, const std::string& defaultDatabaseFile,
                          DatabaseSettings& settings) {
  wcsIniFile ini;
  // Returning true on an unreadable file lets callers carry on with whatever values `settings`
  // already held.
  if (!ini.Load(iniPath)) return true;
  settings.dialect = ini.GetValue("CONNECTIONTYPE", "SqlDialect");
  settings.rebuild = flag::IsSwitchOn(ini.GetValue("CONNECTIONTYPE", "RebuildDatabase"));
  // These assignments must keep their order: the provider fallback below is derived from
  // settings.dialect, assigned above.
  settings.databaseName =
      OrDefault(ini.GetValue("Connection", "DatabaseName"), defaultDatabaseFile);
  // The ODBC driver of the server kind; SQL Server's when the kind has none.
  settings.provider =
      OrDefault(ini.GetValue("Connection", "Provider"),
                OrDefault(DialectFor(DialectFromSetting(settings.dialect)).DefaultProvider(),
                          "{SQL Server}"));
  settings.server = OrDefault(ini.GetValue("Connection", "Server"), "127.0.0.1");
  settings.port = ini.GetValue("Connection", "Port");
  // Text that is not a number gives 0; e.g. Port "abc" stays "abc" in settings.port for
  // OpenWithSettings to refuse, while DatabasePort becomes 0.
  DatabasePort() = static_cast<int>(text::ToInteger(settings.port, 0));
  settings.trusted = flag::IsSwitchOn(ini.GetValue("Connection", "WindowsAuthentication"));
  settings.userName = ini.GetValue("Connection", "UserName");
  settings.password = ini.GetValue("Connection", "Password");
  settings.serverLoginPassword = OrDefault(ini.GetValue("Connection", "ServerLoginPassword"),
                                           wcsDatabase::DefaultServerLoginPassword());
  return true;
}

std::string WithoutPassword(std::string text, const std::string& password) {
  if (password.empty()) return text;
  // Each search resumes three characters past the match, i.e. just after the inserted "***", so
  // the loop always moves forward; e.g. "pw=ab;ab" with password "ab" becomes "pw=***;***".
  for (size_t at = text.find(password); at != std::string::npos; at = text.find(password, at + 3)) {
    text.replace(at, password.size(), "***");
  }
  return text;
}

int LoadBackupsKept(const std::string& iniPath) {
  wcsIniFile ini;
  if (!ini.Load(iniPath)) return backups::kDefaultKeep;
  const std::string value = text::TrimSpace(ini.GetValue("BACKUP", "KeepBackups"));
  const long long kept = text::ToInteger(value, 0);
  // The value must read exactly as its decimal form: "7" gives 7, while "07", "+7", "7 days", "0"
  // or "-3" give kDefaultKeep; values above 100000 are capped at 100000.
  if (kept < 1 || std::to_string(kept) != value) return backups::kDefaultKeep;
  return static_cast<int>(std::min<long long>(kept, 100000));
}

int DatabaseTypeFromDialect(const std::string& dialect) {
  // Only SQLITE and MARIADB, in any case, select their own types; every other text, empty and
  // POSTGRESQL included, is an ODBC database.
  if (text::EqualsNoCase(dialect, "SQLITE")) return kDatabaseSQLite;
  if (text::EqualsNoCase(dialect, "MARIADB")) return kDatabaseMariaDB;
  return kDatabaseODBC;
}

int DialectFromSetting(const std::string& dialect) {
  switch (DatabaseTypeFromDialect(dialect)) {
    case kDatabaseSQLite:
      return kDialectSQLite;
    case kDatabaseMariaDB:
      return kDialectMariaDB;
    default:
      // Among ODBC servers only POSTGRESQL is told apart; an empty or unknown dialect lands on SQL
      // Server.
      return text::EqualsNoCase(dialect, "POSTGRESQL") ? kDialectPostgreSQL : kDialectSqlServer;
  }
}

void ChooseDatabaseKind(wcsDatabase& database, const std::string& dialect) {
  database.SetType(DatabaseTypeFromDialect(dialect));
  database.SetDialect(DialectFromSetting(dialect));
}

std::string DescribeDatabase(const DatabaseSettings& settings) {
  // userName and password are never read here, so the result can go to the log as it is.
  std::string name = settings.databaseName.empty() ? "(no name)" : settings.databaseName;
  switch (DatabaseTypeFromDialect(settings.dialect)) {
    case kDatabaseSQLite:
      return "SQLite file " + name;
    case kDatabaseMariaDB:
      return "MariaDB database " + name;
    default: {
      std::string text = "ODBC database " + name;
      if (!settings.server.empty()) {
        text += " on server " + settings.server;
        // The port is shown only together with a server, and as written in the ini, not as the
        // parsed number.
        if (!settings.port.empty()) text += ":" + settings.port;
      }
      if (!settings.provider.empty()) text += " (" + settings.provider + ")";
      return text;
    }
  }
}

bool SaveRebuildFlag(const std::string& iniPath, bool rebuild) {
  wcsIniFile ini;
  // An ini that cannot be loaded is not created; only an existing file gets the flag.
  if (!ini.Load(iniPath)) return false;
  ini.SetValue("CONNECTIONTYPE", "RebuildDatabase", flag::Text(rebuild));
  return ini.Save();
}

PricingRule LoadPricingRule(const std::string& iniPath) {
  PricingRule rule;
  wcsIniFile ini;
  // Without a readable ini the rule keeps PricingRule's own default.
  if (ini.Load(iniPath)) {
    rule.taxDiscountedPrice =
        flag::IsSwitchOn(ini.GetValue("Pricing", "ChargeTaxesOnDiscountedPrice"));
  }
  return rule;
}

bool LoadStockAtFulfilment(const std::string& iniPath) {
  wcsIniFile ini;
  // Short-circuits: a missing or unreadable ini gives false without any lookup.
  return ini.Load(iniPath) && flag::IsSwitchOn(ini.GetValue("Stock", "LeavesAtFulfilment"));
}

bool OpenWithSettings(wcsDatabase& database, const DatabaseSettings& settings) {
  // A server's port that is not one is said, never quietly replaced by the
  // driver's own.
  const long long port = text::ToInteger(settings.port, 0);
  // Applies only to ODBC, and an empty Port passes; e.g. "1433" is accepted, while "0", "70000" or
  // "01433" are refused before any connection is tried.
  if (DatabaseTypeFromDialect(settings.dialect) == kDatabaseODBC && !settings.port.empty() &&
      (port < 1 || port > 65535 || std::to_string(port) != settings.port)) {
    database.SetLastError("The Port setting \"" + settings.port +
                          "\" is not a port number (1 to 65535)");
    return false;
  }
  // An empty value leaves whatever login password the database already holds.
  if (!settings.serverLoginPassword.empty()) {
    database.SetServerLoginPassword(settings.serverLoginPassword);
  }
  // The port passed is DatabasePort(), set by the last LoadDatabaseSettings, not a fresh parse of
  // settings.port; a nonzero result from Open counts as success.
  return database.Open(settings.databaseName, settings.provider, settings.server, DatabasePort(),
                       settings.userName, settings.password, settings.trusted ? 1 : 0) != 0;
}
