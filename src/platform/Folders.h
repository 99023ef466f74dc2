// Where the program keeps its files. Everything is derived from one root folder:
// ZADIVIDORERAV_ROOT when set, else the user's data folder ($XDG_DATA_HOME, by
// default ~/.local/share). The root ends with "/" unless it is empty, in which
// case every path is relative.
#pragma once

#include <string>

struct wcsFileLocations {
  std::string root;
  std::string dataFolder;    // root + application name
  std::string iniFile;       // data folder + "/" + edition + ".ini"
  std::string themeFile;     // data folder + "/AppTheme.ini"
  std::string imagesFolder;  // data folder + "/images"
  std::string databaseFile;  // data folder + "/" + edition + ".db"
  std::string logFile;       // data folder + "/" + edition + "Log.txt"
  std::string helpFile;      // data folder + "/" + edition + ".chm"
};

namespace folders {

// The root folder from the environment, as described above.
std::string PlatformRoot();
wcsFileLocations Locations(const std::string& root, const std::string& application,
                           const std::string& edition);
// The system's temporary folder.
std::string TemporaryFolder();
// Creates the folder and its parents; true when it exists afterwards.
bool MakeFolder(const std::string& path);
bool FileExists(const std::string& path);
// Copies a file over `to` (written under a temporary name first, so that a
// failed copy leaves what was there); true when the copy is in place.
bool CopyFile(const std::string& from, const std::string& to);

}  // namespace folders
