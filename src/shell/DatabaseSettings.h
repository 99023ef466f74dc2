// The settings of the edition ini file: the database's, the backups kept
// and how lines are taxed.
#pragma once

#include <string>

#include "model/OrderTotals.h"

struct DatabaseSettings {
  std::string dialect;       // [CONNECTIONTYPE] SqlDialect
  bool rebuild = false;      // [CONNECTIONTYPE] RebuildDatabase
  std::string databaseName;  // [Connection] DatabaseName
  std::string provider;      // [Connection] Provider
  std::string server;        // [Connection] Server
  std::string port;          // [Connection] Port
  bool trusted = false;      // [Connection] WindowsAuthentication
  std::string userName;      // [Connection] UserName
  std::string password;      // [Connection] Password
  // [Connection] ServerLoginPassword: the password CreateDatabase gives the
  // program's own SQL Server login.
  std::string serverLoginPassword;
};

// The database port read by the last LoadDatabaseSettings (0 when not a number).
int& DatabasePort();

// Fills `settings` from the ini. When the file cannot be loaded every output
// stays as passed in; the result is true either way. `defaultDatabaseFile`
// stands in for an absent DatabaseName.
bool LoadDatabaseSettings(const std::string& iniPath, const std::string& defaultDatabaseFile,
                          DatabaseSettings& settings);

class wcsDatabase;

// The database type a SqlDialect value selects.
int DatabaseTypeFromDialect(const std::string& dialect);
// The SQL a SqlDialect value selects: "SQLITE", "MARIADB", "POSTGRESQL" (an
// ODBC database on a PostgreSQL server), anything else SQL Server; letter
// case does not matter.
int DialectFromSetting(const std::string& dialect);
// Sets the database's type and dialect from a SqlDialect value.
void ChooseDatabaseKind(wcsDatabase& database, const std::string& dialect);
// Opens `database` with the connection values of `settings` (its kind
// chosen already).
bool OpenWithSettings(wcsDatabase& database, const DatabaseSettings& settings);

// The database the settings name, for the application log: the kind and the
// file, or the server and database name. Never the login or its password.
std::string DescribeDatabase(const DatabaseSettings& settings);

// [BACKUP] KeepBackups: how many backups are kept; the default when it is
// missing or not a whole number of at least 1.
int LoadBackupsKept(const std::string& iniPath);

// A text from the database or a driver, which may echo what it was given,
// with every occurrence of the password replaced by "***": fit for the log
// or the screen.
std::string WithoutPassword(std::string text, const std::string& password);

// How lines are taxed, from the ini file's [Pricing] section: the switch
// ChargeTaxesOnDiscountedPrice ("Y" or "true") takes every line's taxes on
// its amount after the discount; without it (or without an ini) taxes are
// taken on the amount before the discount.
PricingRule LoadPricingRule(const std::string& iniPath);

// Where the stock of an order leaves the shop, from the ini file's [Stock]
// section: the switch LeavesAtFulfilment ("Y" or "true") moves it when the
// order's lines are shipped; without it (or without an ini) the order's save
// moves it.
bool LoadStockAtFulfilment(const std::string& iniPath);

// Sets RebuildDatabase to "Y" or "N" and saves the ini in place.
bool SaveRebuildFlag(const std::string& iniPath, bool rebuild);
