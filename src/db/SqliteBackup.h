// Verified copies of an SQLite database, made with SQLite's online backup:
// the copy is read from a consistent moment of the database while the
// program goes on selling, written under a temporary name, checked, and only
// then given its name. A copy that fails anywhere leaves no file behind, and
// a file with a backup's name is always a whole, checked database.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct sqlite3;

namespace sqlitebackup {

// How a copy (or a file) is checked before it is called whole.
enum class Check {
  // PRAGMA integrity_check: every page and every record, and every index
  // entry against the row of its table. On a big file most of its time goes
  // to the indexes (about ten times the copy itself).
  kFull,
  // PRAGMA quick_check, and for a copy the row count of every table against
  // the database at the moment it was copied: every page and every record
  // is read and its structure checked (a file cut short, a page written
  // wrong or lost, a record that does not fit its table), and no table lost
  // or gained a row. An index that disagrees with its table is not seen.
  kQuick,
};

// Called between the steps of a copy ("copied", "checked", "placed"), so that
// a test can stop the program there.
using StageHook = std::function<void(std::string_view stage)>;

// The temporary name a copy to `target` is written under while it is made:
// beside it, hidden, with the process number ("<folder>/.<name>.<pid>.partial").
std::string PartialName(const std::string& target);
// Whether a file name is such a temporary name, or the name of the journal
// or log SQLite keeps beside one.
bool IsPartialName(std::string_view name);

// Copies the main database of the open connection `source` into the new
// file `target` (which must not exist), as one plain file without a log.
// False with the reason when the copy cannot be written, fails its check,
// or `target` is taken; nothing is left behind then.
bool CopyVerified(sqlite3* source, const std::string& target, std::string& error,
                  const StageHook& hook = {}, Check check = Check::kFull);
// Opens a database file for reading only, waiting a little for another
// program's write; null with SQLite's reason when it cannot. Close it with
// sqlite3_close.
sqlite3* OpenReadOnly(const std::string& path, std::string& error);
// The same from a database file, opened read only.
bool CopyFileVerified(const std::string& source, const std::string& target, std::string& error,
                      const StageHook& hook = {}, Check check = Check::kFull);
// Opens the file read only and checks it; false with a reason a person can
// act on when it is not a whole SQLite database.
bool CheckFile(const std::string& path, std::string& error, Check check = Check::kFull);
// The first column of the first row of a query on an open connection (empty
// without a row); false with SQLite's message when it cannot run.
bool QueryText(sqlite3* db, const std::string& query, std::string& value, std::string& error);
// The answer of PRAGMA integrity_check (or quick_check) on an open
// connection ("ok" when whole).
std::string IntegrityCheck(sqlite3* db, Check check = Check::kFull);
// The row count of every table of an open connection, by name; false with
// SQLite's message when one cannot be counted.
bool CountRows(sqlite3* db, std::vector<std::pair<std::string, long long>>& counts,
               std::string& error);

}  // namespace sqlitebackup
