// The one application object: owner of the database for the whole run, holder
// of the folders and of the current login.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/PeopleTables.h"
#include "screens/Session.h"
#include "shell/DatabaseSettings.h"

class wcsDatabase;

class wcsApplication {
 public:
  static wcsApplication& Instance();

  // Reads the settings and creates the owned database with its type; nothing
  // is opened yet.
  void InitDatabase(const std::string& iniPath);
  // Stores the folders and creates (or empties) the application log.
  void SetPaths(const std::string& dataFolder, const std::string& imagesFolder,
                const std::string& iniPath);
  wcsDatabase* GetDatabase() const { return database_.get(); }
  // Reads the settings once more and opens the database with them.
  bool ConnectDatabase(wcsDatabase& database, const std::string& iniPath);
  // Closes and destroys the owned database.
  void ReleaseDatabase();

  // Appends one line "date time: text" to the application log.
  void WriteLog(const std::string& text) const;

  const std::string& DataFolder() const { return dataFolder_; }
  const std::string& ImagesFolder() const { return imagesFolder_; }
  const std::string& IniPath() const { return iniPath_; }
  const std::string& LogPath() const { return logPath_; }
  // The help page, <edition>.html in the data folder (installed there with
  // the images).
  const std::string& HelpPath() const { return helpPath_; }
  // The full path of an image file of the images folder.
  std::string ImagePath(const std::string& fileName) const;
  // The database file used when the ini names none.
  void SetDefaultDatabaseFile(const std::string& path) { defaultDatabaseFile_ = path; }
  const std::string& DefaultDatabaseFile() const { return defaultDatabaseFile_; }

  // Who is logged in: the session's, which every screen reads.
  CurrentLogin& Login() { return wcsSession::Current().Login(); }
  // Work to do after every login with the application database (the card
  // gateway takes its settings from the active PaymentGateway row here).
  void AddLoginHook(std::function<void(wcsDatabase&)> hook) {
    loginHooks_.push_back(std::move(hook));
  }
  void RunLoginHooks(wcsDatabase& db) {
    for (auto& hook : loginHooks_) hook(db);
  }

 private:
  // Sends the session's log lines to the application log.
  wcsApplication();

  std::unique_ptr<wcsDatabase> database_;
  bool ownsDatabase_ = false;
  std::string dataFolder_;
  std::string imagesFolder_;
  std::string iniPath_;
  std::string logPath_;
  std::string helpPath_;
  std::string defaultDatabaseFile_;
  std::vector<std::function<void(wcsDatabase&)>> loginHooks_;
};
