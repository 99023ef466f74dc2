// The working session of this till for the run: who is logged in, where the
// program's log lines go, where its pictures and its data folder are. Every screen reads it;
// the application fills it.
#pragma once

#include <functional>
#include <string>

#include "screens/Login.h"

class wcsSession {
 public:
  static wcsSession& Current();

  CurrentLogin& Login() { return login_; }
  const CurrentLogin& Login() const { return login_; }

  // Where the log lines go; none: nowhere.
  void SetLog(std::function<void(const std::string&)> log) { log_ = std::move(log); }
  void WriteLog(const std::string& line) const {
    if (log_) log_(line);
  }
  // Writes to the log of this session, for the screens that take a log.
  std::function<void(const std::string&)> Log() const {
    return [this](const std::string& line) { WriteLog(line); };
  }

  void SetImagesFolder(std::string folder) { imagesFolder_ = std::move(folder); }
  const std::string& ImagesFolder() const { return imagesFolder_; }
  // The program's data folder, where the documents it writes go.
  void SetDataFolder(std::string folder) { dataFolder_ = std::move(folder); }
  const std::string& DataFolder() const { return dataFolder_; }

 private:
  wcsSession() = default;

  CurrentLogin login_;
  std::function<void(const std::string&)> log_;
  std::string imagesFolder_;
  std::string dataFolder_;
};
