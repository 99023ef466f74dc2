/*
 * Names, lists, makes and prunes the backups of the embedded database. Parse splits a backup's
 * name into its stamp and its same-second number, and List sorts by those two fields. Make and
 * MakeFrom pick the next free name and copy through sqlitebackup::CopyVerified. The copy then
 * calls Prune, which uses List to remove the oldest backups and also removes stale partial files.
 */
#include "db/Backups.h"

#include <algorithm>
#include <cstdio>
#include <tuple>

#include "db/wcsDatabase.h"
#include "platform/Folders.h"

namespace backups {

namespace {

// A stopped copy's temporary file older than this is left over for good.
constexpr long long kStaleSeconds = 3600;

bool AllDigits(const std::string& text) {
  return !text.empty() &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The parts of a backup's name that order it: stamp, then the number added
// for a second backup of the same second.
struct Parsed {
  std::string stamp;
  int number = 1;
};

// Accepts "<edition>-" followed by 15 characters "YYYYMMDD-HHMMSS" and ".db" or ".dump". An
// optional "-N" may come before the ending. With the number, the middle has 17 to 20 characters,
// so N has at most four digits, matching Make's 9999 limit and keeping std::stoi in range.
bool Parse(const std::string& edition, const std::string& name, Parsed& parsed) {
  const std::string head = edition + "-";
  // A copy of the embedded database, or a dump of a server database.
  const auto endsWith = [&](const std::string& end) {
    return name.size() >= end.size() &&
           name.compare(name.size() - end.size(), end.size(), end) == 0;
  };
  const std::string tail = endsWith(".dump") ? ".dump" : ".db";
  // The length test comes first, so the substr calls and the read of middle[8] below stay inside
  // the string.
  if (name.size() < head.size() + 15 + tail.size() || name.compare(0, head.size(), head) != 0 ||
      !endsWith(tail)) {
    return false;
  }
  const std::string middle = name.substr(head.size(), name.size() - head.size() - tail.size());
  const std::string date = middle.substr(0, 8), time = middle.substr(9, 6);
  if (!AllDigits(date) || middle[8] != '-' || !AllDigits(time)) return false;
  parsed.stamp = date + time;
  // Exactly 15 characters means no number was added, so the default of 1 stays.
  if (middle.size() == 15) return true;
  if (middle[15] != '-' || !AllDigits(middle.substr(16)) || middle.size() > 20) return false;
  parsed.number = std::stoi(middle.substr(16));
  // "-1" and "-0" are refused: the first backup of a second never carries a number, so each backup
  // has only one valid name.
  return parsed.number >= 2;
}

}  // namespace

std::string FileName(const std::string& edition, const wcsDateTime& t) {
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d", t.year % 10000, t.month % 100,
                t.day % 100, t.hour % 100, t.minute % 100, t.second % 100);
  return edition + "-" + stamp + ".db";
}

bool IsBackupName(const std::string& edition, const std::string& name, std::string* date) {
  Parsed parsed;
  if (!Parse(edition, name, parsed)) return false;
  if (date) *date = parsed.stamp.substr(0, 8);
  return true;
}

std::vector<std::string> List(const Place& place) {
  std::vector<std::pair<Parsed, std::string>> found;
  for (const std::string& name : folders::FileNames(place.folder)) {
    Parsed parsed;
    if (Parse(place.edition, name, parsed)) found.emplace_back(parsed, name);
  }
  // The stamp is 14 digits of fixed width, so comparing the strings orders the backups by time.
  // The number then orders backups made in the same second.
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    return std::tie(a.first.stamp, a.first.number) < std::tie(b.first.stamp, b.first.number);
  });
  std::vector<std::string> paths;
  for (const auto& entry : found) paths.push_back(place.folder + "/" + entry.second);
  return paths;
}

bool MadeOn(const Place& place, const std::string& date) {
  for (const std::string& name : folders::FileNames(place.folder)) {
    std::string made;
    if (IsBackupName(place.edition, name, &made) && made == date) return true;
  }
  return false;
}

void Prune(const Place& place) {
  const std::vector<std::string> all = List(place);
  // At least one backup is always kept, even when keep is zero or negative. With keep 30 and 32
  // backups, indexes 0 and 1 (the two oldest) are removed.
  const size_t keep = static_cast<size_t>(std::max(1, place.keep));
  for (size_t i = 0; i + keep < all.size(); ++i) folders::RemoveFile(all[i]);
  for (const std::string& name : folders::FileNames(place.folder)) {
    if (!sqlitebackup::IsPartialName(name)) continue;
    const std::string path = place.folder + "/" + name;
    // Only partial files untouched for over an hour go, so a copy that is still being written is
    // not removed.
    if (folders::SecondsSinceWritten(path) > kStaleSeconds) folders::RemoveFile(path);
  }
}

bool Make(wcsDatabase& db, const Place& place, std::string& path, std::string& error,
          const sqlitebackup::StageHook& hook, bool prune, sqlitebackup::Check check) {
  NativeConnection* native = db.SqliteConnection();
  if (!native) {
    error = "Only the embedded database is backed up this way";
    return false;
  }
  return MakeFrom(native->Handle(), place, path, error, hook, prune, check);
}

bool MakeFrom(sqlite3* source, const Place& place, std::string& path, std::string& error,
              const sqlitebackup::StageHook& hook, bool prune, sqlitebackup::Check check) {
  if (!folders::MakeFolder(place.folder)) {
    error = "The backups folder " + place.folder + " cannot be created";
    return false;
  }
  const std::string name = FileName(place.edition, wcsClock::Now());
  // The stem drops ".db" (3 characters); it is the prefix shared by every name made in this
  // second.
  const std::string stem = name.substr(0, name.size() - 3);
  // A second backup in the same second is numbered after the highest one
  // there, so that the newest always sorts last.
  int number = 1;
  for (const std::string& existing : folders::FileNames(place.folder)) {
    Parsed parsed;
    if (Parse(place.edition, existing, parsed) && existing.compare(0, stem.size(), stem) == 0) {
      number = std::max(number, parsed.number + 1);
    }
  }
  // If the copy fails and the file is absent, the failure was the copy's own. If the file exists,
  // another program took that name, so the next number is tried.
  for (; number <= 9999; ++number) {
    path = place.folder + "/" + (number == 1 ? name : stem + "-" + std::to_string(number) + ".db");
    if (sqlitebackup::CopyVerified(source, path, error, hook, check)) {
      if (prune) Prune(place);
      return true;
    }
    // Another program took the name in the same moment: the next number.
    if (!folders::FileExists(path)) return false;
  }
  error = "Too many backups were made in the same second";
  return false;
}

std::string InUseLockPath(const std::string& databaseFile) { return databaseFile + ".inuse"; }

}  // namespace backups
