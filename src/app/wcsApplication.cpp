#include "app/wcsApplication.h"

#include <cstdio>

#include "app/App_Software.h"
#include "cash/CashDrawer.h"
#include "db/IDatabase.h"
#include "db/wcsDatabase.h"
#include "platform/Clock.h"
#include "platform/Text.h"
#include "printing/wcsPrinterRecordManager.h"
#include "ui/wcsToolkit.h"

wcsApplication& wcsApplication::Instance() {
  static wcsApplication application;
  return application;
}

void wcsApplication::InitDatabase(const std::string& iniPath) {
  ReleaseDatabase();
  DatabaseSettings settings;
  LoadDatabaseSettings(iniPath, defaultDatabaseFile_, settings);
  database_ = std::make_unique<wcsDatabase>();
  ChooseDatabaseKind(*database_, settings.dialect);
  ownsDatabase_ = true;
}

void wcsApplication::ReleaseDatabase() {
  if (database_) database_->Close();
  database_.reset();
  ownsDatabase_ = false;
}

void wcsApplication::SetPaths(const std::string& dataFolder, const std::string& imagesFolder,
                              const std::string& iniPath) {
  dataFolder_ = dataFolder;
  imagesFolder_ = imagesFolder;
  iniPath_ = iniPath;
  wcsToolkit::SetImagesFolder(imagesFolder);
  wcsToolkit::SetPrintFolder(dataFolder + "/receipts");
  SetPrintersFile(dataFolder + "/wcsPrinters.dat");
  SetCashFolder(dataFolder);
  logPath_ = dataFolder + "/" + App_Software::Instance().edition + "Log.txt";
  helpPath_ = dataFolder + "/" + App_Software::Instance().edition + ".html";
  // A log that cannot be created is no reason to stop the program.
  if (FILE* log = std::fopen(logPath_.c_str(), "wt+")) std::fclose(log);
}

std::string wcsApplication::ImagePath(const std::string& fileName) const {
  return imagesFolder_.empty() ? fileName : imagesFolder_ + "/" + fileName;
}

bool OpenWithSettings(wcsDatabase& database, const DatabaseSettings& settings) {
  // A server's port that is not one is said, never quietly replaced by the
  // driver's own.
  const long long port = text::ToInteger(settings.port, 0);
  if (DatabaseTypeFromDialect(settings.dialect) == kDatabaseODBC && !settings.port.empty() &&
      (port < 1 || port > 65535 || std::to_string(port) != settings.port)) {
    database.SetLastError("The Port setting \"" + settings.port +
                          "\" is not a port number (1 to 65535)");
    return false;
  }
  if (!settings.serverLoginPassword.empty()) {
    database.SetServerLoginPassword(settings.serverLoginPassword);
  }
  return database.Open(settings.databaseName, settings.provider, settings.server, DatabasePort(),
                       settings.userName, settings.password, settings.trusted ? 1 : 0) != 0;
}

bool wcsApplication::ConnectDatabase(wcsDatabase& database, const std::string& iniPath) {
  DatabaseSettings settings;
  LoadDatabaseSettings(iniPath, defaultDatabaseFile_, settings);
  return OpenWithSettings(database, settings);
}

void wcsApplication::WriteLog(const std::string& line) const {
  std::string text = line;
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  if (text.empty() || logPath_.empty()) return;
  FILE* log = std::fopen(logPath_.c_str(), "at+");
  if (!log) return;
  wcsDateTime now = wcsClock::Now();
  std::fprintf(log, "%s%s: %s\n", wcsClock::DisplayDateText(now).c_str(),
               wcsClock::DisplayTimeText(now).c_str(), text.c_str());
  std::fclose(log);
}
