/*
 * Derives the program's file paths from one root and wraps the file and folder operations the
 * program needs, over std::filesystem with error codes or plain POSIX calls. PlatformRoot picks
 * the root, Locations builds every path from it, and the other helpers act on those paths. Each
 * reports failure through its result (false, an empty list, -1) rather than by throwing a
 * filesystem error.
 */
#include "platform/Folders.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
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

// The first non-empty variable wins: ZADIVIDORERAV_ROOT, then XDG_DATA_HOME, then HOME plus
// ".local/share/". With none of them set, the root is empty and every path becomes relative.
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
  // An empty root stays empty rather than becoming "/", which would put every file at the file
  // system's root.
  l.root = root.empty() ? root : WithSeparator(root);
  l.dataFolder = l.root + application;
  l.iniFile = l.dataFolder + "/" + edition + ".ini";
  l.themeFile = l.dataFolder + "/AppTheme.ini";
  l.imagesFolder = l.dataFolder + "/images";
  l.databaseFile = l.dataFolder + "/" + edition + ".db";
  l.logFile = l.dataFolder + "/" + edition + "Log.txt";
  l.helpFile = l.dataFolder + "/" + edition + ".chm";
  l.backupsFolder = l.dataFolder + "/backups";
  l.keyFile = l.dataFolder + "/" + edition + ".key";
  return l;
}

std::string TemporaryFolder() {
  std::error_code ec;
  auto p = std::filesystem::temp_directory_path(ec);
  // Falls back to "/tmp" when the system cannot name its temporary folder.
  return ec ? std::string("/tmp") : p.string();
}

// Clearing the group and other bits turns the usual 0666 and 0777 modes into 0600 and 0700, for
// the whole process and every file made after the call.
void MakeNewFilesPrivate() { ::umask(S_IRWXG | S_IRWXO); }

bool MakeFolder(const std::string& path) {
  if (path.empty()) return false;
  std::error_code ec;
  std::filesystem::create_directories(path, ec);
  // Success is judged by the folder being there afterwards, so a folder that already existed
  // counts as made, and a plain file of that name does not.
  return std::filesystem::is_directory(path, ec);
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::exists(path, ec);
}

bool CopyFile(const std::string& from, const std::string& to) {
  std::error_code error;
  const std::filesystem::path target(to);
  // A parent that cannot be made shows up as a failed copy below.
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), error);
  // Example: a copy to "a/b.db" is first written as "a/b.db.part", and only a complete copy is
  // renamed over "a/b.db"; a leftover ".part" from an earlier run is overwritten.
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

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  // Examples: "a/b/c" gives "a/b", "/c" gives "/", and "c" gives ".".
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool MoveNoReplace(const std::string& from, const std::string& to, std::string& error) {
  // A second name made for the file fails when the name is taken (no window
  // in which another program could put a file there), then the first goes.
  if (::link(from.c_str(), to.c_str()) == 0) {
    ::unlink(from.c_str());
    return true;
  }
  // errno is saved at once, before the checks below make further calls.
  const int linkError = errno;
  if (linkError == EEXIST) {
    error = to + " already exists";
    return false;
  }
  // A file system without second names (FAT, some network shares): a plain
  // rename, checked first.
  if (linkError == EPERM || linkError == ENOTSUP || linkError == EOPNOTSUPP || linkError == EXDEV) {
    // Only these link errors reach the fallback; any other, a missing source for one, is reported
    // with its reason below.
    if (FileExists(to)) {
      error = to + " already exists";
      return false;
    }
    if (std::rename(from.c_str(), to.c_str()) == 0) return true;
  }
  error = std::strerror(errno);
  return false;
}

bool SyncFolder(const std::string& path) {
  // Opening the folder itself with O_DIRECTORY lets fsync flush its entries; a path that is not a
  // folder fails here.
  const int fd = ::open(path.c_str(), O_RDONLY | O_DIRECTORY);
  if (fd < 0) return false;
  const bool ok = ::fsync(fd) == 0;
  ::close(fd);
  return ok;
}

std::vector<std::string> FileNames(const std::string& folder) {
  std::vector<std::string> names;
  std::error_code ec;
  // An error on the folder or on any entry ends the listing, and the names gathered so far are
  // returned.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    if (it->is_regular_file(ec)) names.push_back(it->path().filename().string());
  }
  return names;
}

bool RemoveFile(const std::string& path) {
  std::error_code ec;
  std::filesystem::remove(path, ec);
  // A file that was never there also counts as removed.
  return !std::filesystem::exists(path, ec);
}

long long SecondsSinceWritten(const std::string& path) {
  std::error_code ec;
  const auto written = std::filesystem::last_write_time(path, ec);
  if (ec) return -1;
  // The age is measured on the same clock that gave the file's time stamp, so no clock conversion
  // is needed.
  const auto age = std::filesystem::file_time_type::clock::now() - written;
  return std::chrono::duration_cast<std::chrono::seconds>(age).count();
}

}  // namespace folders
