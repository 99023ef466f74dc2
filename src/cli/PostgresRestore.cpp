// The restore of a PostgreSQL database: refused while anyone else is
// connected to it; the archive checked with pg_restore; the database as it
// is dumped aside; then pg_restore replaces the tables in one transaction.
#include "cli/Commands.h"
#include "cli/PostgresTools.h"
#include "db/ReadOnlyCursor.h"
#include "db/Restore.h"
#include "db/wcsDatabase.h"
#include "platform/Process.h"
#include "platform/Text.h"
#include "shell/App_Software.h"

namespace admin {

namespace {

// The other sessions on the database; -1 (the reason printed) when the
// server cannot be asked.
long long OtherConnections(Session& session) {
  // Opens through Session::Open, which takes no lock for a server. The query leaves out this
  // connection's own backend, so 0 means nobody else is connected.
  wcsDatabase db;
  FileLock none;
  if (!session.Open(db, none)) return -1;
  ReadOnlyCursor cursor(db,
                        "SELECT count(*) FROM pg_stat_activity WHERE datname=current_database() "
                        "AND pid<>pg_backend_pid()");
  if (!cursor.Open() || !cursor.Next()) {
    session.Fail("The server cannot tell who is connected to the database: " +
                 session.WithoutPassword(cursor.Error()));
    return -1;
  }
  // A count that cannot be read as a number gives -1.
  return text::ToInteger(cursor.Get(size_t{0}), -1);
}

}  // namespace

// Every check comes before the database is touched: both client programs (pg_dump keeps the
// current data aside), no other connections, the file exists, pg_restore can list it, and its
// DatabaseVersion is readable and not newer. Only then is the current database dumped aside, the
// archive restored, and old backups pruned.
int RestorePostgres(Session& session, const std::string& file) {
  for (const char* program : {"pg_restore", "pg_dump"}) {
    if (!process::IsInstalled(program)) {
      return session.Fail(pgtools::NotInstalledText(program, "restore a server database"));
    }
  }
  const std::string& database = session.DatabaseFile();
  // A negative count has already had its reason printed.
  const long long others = OtherConnections(session);
  if (others < 0) return 1;
  if (others > 0) {
    return session.Fail("The program has the database open (" + std::to_string(others) +
                        (others == 1 ? " other connection" : " other connections") + " to " +
                        database + "). Close it on every till that uses " + database +
                        ", then restore again.");
  }
  if (!folders::FileExists(file)) {
    return session.Fail(file + " does not exist\n" + kNothingRestored);
  }
  std::string error, version;
  if (!pgtools::CheckArchive(file, error)) {
    return session.Fail(file + " is not a backup made by pg_dump (" + error + ")\n" +
                        kNothingRestored);
  }
  bool hasTable = false;
  // False with an empty error means the archive was read but has no DatabaseVersion table with a
  // versionno column.
  if (!pgtools::ArchiveVersion(file, version, hasTable, error)) {
    return session.Fail((error.empty()
                             ? file + " is not a backup of this program's database (it has no "
                                      "DatabaseVersion table)"
                             : file + " cannot be read: " + error) +
                        "\n" + kNothingRestored);
  }
  if (restore::CompareVersions(version, kProgramVersion) == restore::VersionOrder::kNewer) {
    return session.Fail(file + " was made by a newer version (" + version +
                        ") of the program than this one (" + kProgramVersion +
                        "); update the program before restoring it\n" + kNothingRestored);
  }
  // An empty name (all 99 numbers taken) fails before any dump. The same prepared connection, with
  // its password file, is used for the dump aside and for the restore.
  const std::string aside = NewBackupPath(session, ".dump");
  pgtools::Connection connection(session.settings);
  if (aside.empty() || !folders::MakeFolder(session.files.backupsFolder) ||
      !connection.Prepare(error) || !pgtools::Dump(connection, aside, error)) {
    return session.Fail("The database as it is could not be kept aside: " +
                        session.WithoutPassword(error) + "\n" + kNothingRestored);
  }
  // Heard after the current database is safely aside, and before it is replaced.
  session.Stage("kept");
  // pg_restore runs in a single transaction, so a failure leaves the database as it was, and the
  // aside copy stays as a second guard.
  if (!pgtools::Restore(connection, file, error)) {
    return session.Fail("The restore failed:\n" + session.WithoutPassword(error) + "\n" +
                        kNothingRestored + "\nThe backup made of it first is kept in " + aside);
  }
  // Pruning comes only after success, so the aside dump is counted among the kept backups.
  backups::Prune(session.BackupPlace());
  session.out << "Restored " << file << " (version " << (version.empty() ? "none" : version)
              << ") into the database " << database << " on " << session.settings.server << "\n"
              << "The database as it was before is kept in " << aside << "\n";
  return 0;
}

}  // namespace admin
