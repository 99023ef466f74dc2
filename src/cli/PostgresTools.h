// The PostgreSQL client programs behind the backup and restore of a server
// database: pg_dump writes a backup in its own archive format, pg_restore
// reads one back. They reach the server named in the settings through
// environment variables and a password file of their own (never the
// password on a command line, where other users of the machine can read it).
#pragma once

#include <string>
#include <vector>

#include "platform/Process.h"
#include "shell/DatabaseSettings.h"

namespace pgtools {

// The text for a client program that is not installed; `purpose` ends the
// sentence ("back up a server database").
std::string NotInstalledText(const std::string& program, const std::string& purpose);

// One line of a password file: the fields with ":" and "\" escaped.
std::string PasswordLine(const std::string& database, const std::string& user,
                         const std::string& password);
// A connection string naming only the database, quoted so that any name
// stays one value ("dbname='shop'").
std::string DatabaseConnectionText(const std::string& database);

// The connection of the client programs to the settings' database; the
// password file it writes (mode 0600) goes with the object.
class Connection {
 public:
  explicit Connection(const DatabaseSettings& settings) : settings_(settings) {}
  ~Connection();
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;

  // Writes the password file; false with the reason.
  bool Prepare(std::string& error);
  // A command of a client program on this connection.
  process::Command Command(const std::string& program, std::vector<std::string> arguments) const;
  const std::string& Database() const { return settings_.databaseName; }
  // What a client program on this connection said, for a person (without
  // libpq's note of where it read the password, a file that is gone by then).
  std::string Said(const process::Result& result) const;

 private:
  DatabaseSettings settings_;
  std::string passwordFile_;
};

// Dumps the database into the new file `target` (which must not exist):
// written under a temporary name, given its name when whole. False with
// pg_dump's own words; nothing is left behind then.
bool Dump(const Connection& connection, const std::string& target, std::string& error);

// Whether `file` is an archive pg_restore can read; false with its words.
bool CheckArchive(const std::string& file, std::string& error);
// The program version stored in an archive's DatabaseVersion table: false
// when the archive has no such table (`hasTable` false) or cannot be read.
bool ArchiveVersion(const std::string& file, std::string& version, bool& hasTable,
                    std::string& error);
// The version column's first value in the COPY block of the DatabaseVersion
// table of a restore script; false when the script has no such block.
bool VersionFromScript(const std::string& script, std::string& version);

// Replaces the database's tables with the archive's, in one transaction: all
// of it or nothing. False with pg_restore's own words.
bool Restore(const Connection& connection, const std::string& file, std::string& error);

}  // namespace pgtools
