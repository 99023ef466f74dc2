/*
 * Makes backups: an SQLite file is copied and verified from the open connection, and a PostgreSQL
 * database is dumped with pg_dump. With no file, SQLite goes through backups::Make and PostgreSQL
 * gets a fresh name from NewBackupPath and is pruned afterwards. A file that already exists is
 * refused before any work starts, and a successful backup reminds the owner of the key file that
 * no backup holds.
 */
#include "cli/Commands.h"
#include "cli/PostgresTools.h"
#include "db/wcsDatabase.h"
#include "model/SealedSecrets.h"
#include "platform/Clock.h"
#include "platform/Process.h"

namespace admin {

namespace {

std::string TakenText(const std::string& file) {
  return file + " already exists; a backup is never written over a file. Name a new file.";
}

// The secrets in the database (the card gateway's key) are sealed under a
// key that no backup holds: the owner keeps a copy of it with the backups.
void TellAboutTheKey(Session& session) {
  // Said only when the key file is there.
  if (!folders::FileExists(secrets::KeyFile())) return;
  session.out << "The secrets in the database are sealed under the key in " << secrets::KeyFile()
              << ", which no backup holds: keep a copy of it with the backups.\n";
}

}  // namespace

std::string OnlySqliteOrPostgres(const Session& session) {
  return "Backup and restore work on an SQLite file or a PostgreSQL database, not on the " +
         DescribeDatabase(session.settings) + " that the settings name";
}

// Tries the plain name first, then "-2" up to "-99": if the plain .dump name is taken, the "-2"
// one is returned; empty once all 99 are taken.
std::string NewBackupPath(const Session& session, const std::string& extension) {
  const backups::Place place = session.BackupPlace();
  const std::string name = backups::FileName(place.edition, wcsClock::Now());
  // The last three characters of the generated file name are cut, and the given extension takes
  // their place.
  const std::string stem = place.folder + "/" + name.substr(0, name.size() - 3);
  for (int number = 1; number <= 99; ++number) {
    const std::string path =
        stem + (number == 1 ? std::string() : "-" + std::to_string(number)) + extension;
    if (!folders::FileExists(path)) return path;
  }
  return {};
}

// Backs up PostgreSQL through pg_dump, and SQLite through the open connection. With no file,
// backups::Make picks the path and fills `path`; with a file, CopyVerified writes exactly there.
// The database is closed before the result is reported, whether the copy worked or not.
int Backup(Session& session, const std::string& file) {
  if (session.IsPostgres()) return BackupPostgres(session, file);
  if (!session.IsSqlite()) {
    return session.Fail(OnlySqliteOrPostgres(session));
  }
  if (!file.empty() && folders::FileExists(file)) return session.Fail(TakenText(file));
  wcsDatabase db;
  FileLock lock;
  if (!session.Open(db, lock)) return 1;
  std::string path = file, error;
  const bool made = file.empty() ? backups::Make(db, session.BackupPlace(), path, error,
                                                 session.hook, true, session.check)
                                 : sqlitebackup::CopyVerified(db.SqliteConnection()->Handle(), file,
                                                              error, session.hook, session.check);
  db.Close();
  if (!made) return session.Fail("The database could not be backed up: " + error);
  session.out << "Backup made: " << path << "\n";
  TellAboutTheKey(session);
  return 0;
}

// pg_dump must be installed. The backups folder is created, and old backups pruned, only when no
// file was named, since a named file lies outside the backups folder's rotation.
int BackupPostgres(Session& session, const std::string& file) {
  if (!process::IsInstalled("pg_dump")) {
    return session.Fail(pgtools::NotInstalledText("pg_dump", "back up a server database"));
  }
  if (!file.empty() && folders::FileExists(file)) return session.Fail(TakenText(file));
  std::string target = file;
  if (target.empty()) {
    if (!folders::MakeFolder(session.files.backupsFolder)) {
      return session.Fail("The backups folder " + session.files.backupsFolder +
                          " cannot be created");
    }
    target = NewBackupPath(session, ".dump");
  }
  pgtools::Connection connection(session.settings);
  std::string error;
  if (!connection.Prepare(error) || !pgtools::Dump(connection, target, error)) {
    return session.Fail("The database could not be backed up: " + session.WithoutPassword(error));
  }
  if (file.empty()) backups::Prune(session.BackupPlace());
  session.out << "Backup made: " << target << "\n";
  TellAboutTheKey(session);
  return 0;
}

}  // namespace admin
