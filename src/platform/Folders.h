// Where the program keeps its files. Everything is derived from one root folder:
// ZADIVIDORERAV_ROOT when set, else the user's data folder ($XDG_DATA_HOME, by
// default ~/.local/share). The root ends with "/" unless it is empty, in which
// case every path is relative.
#pragma once

#include <string>
#include <vector>

struct wcsFileLocations {
  std::string root;
  std::string dataFolder;     // root + application name
  std::string iniFile;        // data folder + "/" + edition + ".ini"
  std::string themeFile;      // data folder + "/AppTheme.ini"
  std::string imagesFolder;   // data folder + "/images"
  std::string databaseFile;   // data folder + "/" + edition + ".db"
  std::string logFile;        // data folder + "/" + edition + "Log.txt"
  std::string helpFile;       // data folder + "/" + edition + ".chm"
  std::string backupsFolder;  // data folder + "/backups"
  std::string keyFile;        // data folder + "/" + edition + ".key": seals the secrets
};

namespace folders {

// The root folder from the environment, as described above.
std::string PlatformRoot();
wcsFileLocations Locations(const std::string& root, const std::string& application,
                           const std::string& edition);
// The system's temporary folder.
std::string TemporaryFolder();
// From now on every file and folder the program makes is for the shop's own
// account only (0600 and 0700), whatever the user's umask: the database,
// its backups, the receipts and the log hold the shop's business.
void MakeNewFilesPrivate();
// Creates the folder and its parents; true when it exists afterwards.
bool MakeFolder(const std::string& path);
bool FileExists(const std::string& path);
// Copies a file over `to` (written under a temporary name first, so that a
// failed copy leaves what was there); true when the copy is in place.
bool CopyFile(const std::string& from, const std::string& to);

// The folder part of a path ("." for a bare name, "/" at the root) and the
// name after the last "/".
std::string FolderOf(const std::string& path);
std::string NameOf(const std::string& path);
// Moves a file to a name that must not exist yet: false (with the reason)
// when something is there, which is then left as it was. The move is whole or
// not at all, also when the program is stopped in the middle.
bool MoveNoReplace(const std::string& from, const std::string& to, std::string& error);
// Writes a folder's entries to the disk, so that a file just moved into it
// is still there after a power cut.
bool SyncFolder(const std::string& path);
// The names of the plain files of a folder (not its subfolders), unsorted;
// empty when the folder is missing.
std::vector<std::string> FileNames(const std::string& folder);
// Removes a file; true when it is gone afterwards.
bool RemoveFile(const std::string& path);
// Seconds since the file was last written; -1 when it cannot be read.
long long SecondsSinceWritten(const std::string& path);

}  // namespace folders
