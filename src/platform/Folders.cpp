#include "platform/Folders.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace folders {

namespace {
std::string WithSeparator(std::string path) {
  if (!path.empty() && path.back() != '/') path += '/';
  return path;
}
std::string Env(const char* name) {
  const char* v = std::getenv(name);
  return v ? std::string(v) : std::string();
}
}  // namespace

std::string PlatformRoot() {
  std::string root = Env("ZADIVIDORERAV_ROOT");
  if (!root.empty()) return WithSeparator(root);
  std::string xdg = Env("XDG_DATA_HOME");
  if (!xdg.empty()) return WithSeparator(xdg);
  std::string home = Env("HOME");
  if (!home.empty()) return WithSeparator(home) + ".local/share/";
  return {};
}

wcsFileLocations Locations(const std::string& root, const std::string& application,
                           const std::string& edition) {
  wcsFileLocations l;
  l.root = root.empty() ? root : WithSeparator(root);
  l.dataFolder = l.root + application;
  l.iniFile = l.dataFolder + "/" + edition + ".ini";
  l.themeFile = l.dataFolder + "/AppTheme.ini";
  l.imagesFolder = l.dataFolder + "/images";
  l.databaseFile = l.dataFolder + "/" + edition + ".db";
  l.logFile = l.dataFolder + "/" + edition + "Log.txt";
  l.helpFile = l.dataFolder + "/" + edition + ".chm";
  return l;
}

std::string TemporaryFolder() {
  std::error_code ec;
  auto p = std::filesystem::temp_directory_path(ec);
  return ec ? std::string("/tmp") : p.string();
}

bool MakeFolder(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  return std::filesystem::is_directory(path, ec);
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::exists(path, ec);
}

bool CopyFile(const std::string& from, const std::string& to) {
  std::error_code error;
  const std::filesystem::path target(to);
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), error);
  const std::filesystem::path part(to + ".part");
  if (!std::filesystem::copy_file(from, part, std::filesystem::copy_options::overwrite_existing,
                                  error)) {
    std::filesystem::remove(part, error);
    return false;
  }
  std::filesystem::rename(part, target, error);
  if (error) {
    std::filesystem::remove(part, error);
    return false;
  }
  return true;
}

}  // namespace folders
