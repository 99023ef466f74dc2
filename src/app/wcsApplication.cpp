/*
 * The single application object behind Instance holds the database, the folders and paths, the log
 * and the login hooks. SetPaths must run before WriteLog writes anything, since an empty log path
 * makes WriteLog do nothing. InitDatabase only creates the database object; ConnectDatabase opens
 * it with the settings read again.
 */
#include "app/wcsApplication.h"

#include <cstdio>

#include "cash/CashDrawer.h"
#include "db/IDatabase.h"
#include "db/wcsDatabase.h"
#include "platform/Clock.h"
#include "platform/Text.h"
#include "printing/wcsPrinterRecordManager.h"
#include "shell/App_Software.h"
#include "ui/wcsToolkit.h"

wcsApplication::wcsApplication() {
  // Each line the session logs goes through WriteLog.
  wcsSession::Current().SetLog([this](const std::string& line) { WriteLog(line); });
}

wcsApplication& wcsApplication::Instance() {
  static wcsApplication application;
  return application;
}

void wcsApplication::InitDatabase(const std::string& iniPath) {
  // Closes and drops any earlier database before a new one is made.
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
  wcsSession::Current().SetImagesFolder(imagesFolder);
  wcsSession::Current().SetDataFolder(dataFolder);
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
  // Example: with no images folder, "logout.gif" comes back as "logout.gif".
  return imagesFolder_.empty() ? fileName : imagesFolder_ + "/" + fileName;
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
  // The file is opened and closed for each line, so each line is closed in the file as soon as it
  // is written.
  FILE* log = std::fopen(logPath_.c_str(), "at+");
  if (!log) return;
  wcsDateTime now = wcsClock::Now();
  std::fprintf(log, "%s%s: %s\n", wcsClock::DisplayDateText(now).c_str(),
               wcsClock::DisplayTimeText(now).c_str(), text.c_str());
  std::fclose(log);
}
