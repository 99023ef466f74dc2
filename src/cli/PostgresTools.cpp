/*
 * Runs the PostgreSQL client programs for backup and restore with the settings' server, port,
 * database and user in their environment. A Connection writes a private temporary password file on
 * Prepare and removes it when destroyed, so it must outlive every command built from it. Dump
 * writes pg_dump's archive under a partial name and renames it into place. CheckArchive and
 * ArchiveVersion read an archive with pg_restore alone, and Restore replaces the tables in one
 * transaction. Errors come back as the program's trimmed error output, with lines naming the
 * password file dropped.
 */
#include "cli/PostgresTools.h"

#include <stdlib.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

#include "db/SqliteBackup.h"
#include "platform/Folders.h"
#include "platform/Text.h"

namespace pgtools {

namespace {

// How long a client program waits for the server to answer at all.
constexpr const char* kConnectSeconds = "15";

// Escapes ':' and '\' with a backslash, as the fields of a password file line need: "a:b" becomes
// "a\:b".
std::string PasswordField(const std::string& value) {
  std::string field;
  for (char c : value) {
    if (c == ':' || c == '\\') field += '\\';
    field += c;
  }
  return field;
}

// What a client program said, for a person: its error output, else its
// exit status.
std::string Words(const process::Result& result) {
  // A program that never started has only the process library's error to show.
  if (!result.started) return result.error;
  const std::string said = text::TrimSpace(result.err);
  if (!said.empty()) return said;
  return "it ended with exit status " + std::to_string(result.exitCode);
}

// Paths go to the programs whole, so that a name starting with "-" is never
// read as an option.
std::string Absolute(const std::string& path) {
  // Falls back to the path as given when it cannot be made absolute.
  std::error_code ec;
  const std::filesystem::path full = std::filesystem::absolute(path, ec);
  return ec ? path : full.string();
}

// A name of a COPY line as written ("public.databaseversion",
// "\"DatabaseVersion\""), without its schema and quotes.
std::string BareName(std::string name) {
  // The text after the last dot, with every double quote removed and spaces trimmed:
  // "public.\"DatabaseVersion\"" gives "DatabaseVersion".
  const size_t dot = name.rfind('.');
  if (dot != std::string::npos) name = name.substr(dot + 1);
  std::string bare;
  for (char c : name) {
    if (c != '"') bare += c;
  }
  return text::TrimSpace(bare);
}

// A value of COPY's text format: "\N" is NULL, backslashes escape.
std::string CopyValue(const std::string& field) {
  // "\N" (NULL) becomes empty. A backslash then t, n or r gives a tab, newline or carriage return,
  // any other escaped character stands for itself, and a backslash at the very end is kept as it
  // is.
  if (field == "\\N") return {};
  std::string value;
  for (size_t i = 0; i < field.size(); ++i) {
    if (field[i] != '\\' || i + 1 == field.size()) {
      value += field[i];
      continue;
    }
    const char next = field[++i];
    value += next == 't' ? '\t' : next == 'n' ? '\n' : next == 'r' ? '\r' : next;
  }
  return value;
}

// Always yields at least one part, and keeps empty ones: "a,,b" gives {"a", "", "b"}, and "" gives
// {""}.
std::vector<std::string> Split(const std::string& line, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t at = line.find(separator, start);
    parts.push_back(line.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return parts;
    start = at + 1;
  }
}

}  // namespace

std::string NotInstalledText(const std::string& program, const std::string& purpose) {
  return program +
         " is not installed; install the PostgreSQL client programs (Debian package "
         "postgresql-client) to " +
         purpose;
}

// "*:*:" matches any host and port, so the line applies to whatever server the environment names.
std::string PasswordLine(const std::string& database, const std::string& user,
                         const std::string& password) {
  return "*:*:" + PasswordField(database) + ":" + PasswordField(user) + ":" +
         PasswordField(password);
}

// Quotes the name for a connection text, escaping quotes and backslashes: O'Brien gives
// dbname='O\'Brien'.
std::string DatabaseConnectionText(const std::string& database) {
  std::string quoted = "dbname='";
  for (char c : database) {
    if (c == '\'' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "'";
}

// The password file lives only as long as this Connection.
Connection::~Connection() {
  if (!passwordFile_.empty()) folders::RemoveFile(passwordFile_);
}

// Does nothing for trusted logins, or when the file already exists, so it can be called again.
// passwordFile_ is set as soon as mkstemp makes the file, so even a failed write leaves the file
// for the destructor to remove. The loop carries on after short writes and stops on an error or a
// write of nothing.
bool Connection::Prepare(std::string& error) {
  if (settings_.trusted || !passwordFile_.empty()) return true;
  std::string name = folders::TemporaryFolder() + "/zadividorerav-XXXXXX";
  // mkstemp makes the file for this user alone (0600), as libpq wants it.
  const int fd = ::mkstemp(name.data());
  if (fd < 0) {
    error = "A password file for the PostgreSQL client programs cannot be created in " +
            folders::TemporaryFolder() + ": " +
            std::error_code(errno, std::generic_category()).message();
    return false;
  }
  passwordFile_ = name;
  const std::string line =
      PasswordLine(settings_.databaseName, settings_.userName, settings_.password) + "\n";
  size_t written = 0;
  while (written < line.size()) {
    const ssize_t n = ::write(fd, line.data() + written, line.size() - written);
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
  ::close(fd);
  if (written != line.size()) {
    error = "The password file for the PostgreSQL client programs cannot be written in " +
            folders::TemporaryFolder();
    return false;
  }
  return true;
}

// The port falls back to 5432 when the settings leave it empty. PGUSER is set only when a user is
// named, and PGPASSFILE only after Prepare made the file.
process::Command Connection::Command(const std::string& program,
                                     std::vector<std::string> arguments) const {
  process::Command command;
  command.program = program;
  command.arguments = std::move(arguments);
  const std::string port = settings_.port.empty() ? "5432" : settings_.port;
  command.setVariables = {{"PGHOST", settings_.server},
                          {"PGPORT", port},
                          {"PGDATABASE", settings_.databaseName},
                          {"PGCONNECT_TIMEOUT", kConnectSeconds}};
  if (!settings_.userName.empty()) command.setVariables.emplace_back("PGUSER", settings_.userName);
  if (!passwordFile_.empty()) command.setVariables.emplace_back("PGPASSFILE", passwordFile_);
  // Variables of the shell that would connect somewhere else, or with
  // another password, than the settings say.
  command.removeVariables = {"PGPASSWORD", "PGSERVICE", "PGSERVICEFILE", "PGHOSTADDR"};
  return command;
}

// Lines that mention the temporary password file's path are left out of what the user sees.
std::string Connection::Said(const process::Result& result) const {
  const std::string words = Words(result);
  if (passwordFile_.empty()) return words;
  std::string kept;
  for (const std::string& line : Split(words, '\n')) {
    if (line.find(passwordFile_) != std::string::npos) continue;
    kept += (kept.empty() ? "" : "\n") + line;
  }
  return kept;
}

// Refuses an existing target. --no-password keeps pg_dump from asking at a prompt. The dump goes
// to the partial name and is renamed without replacing, so a stopped dump never leaves a file
// under the real name. The folder is then synced so the rename lasts.
bool Dump(const Connection& connection, const std::string& target, std::string& error) {
  if (folders::FileExists(target)) {
    error = target + " already exists";
    return false;
  }
  const std::string partial = sqlitebackup::PartialName(target);
  folders::RemoveFile(partial);
  const process::Result result = process::Run(connection.Command(
      "pg_dump", {"--format=custom", "--no-password", "--file=" + Absolute(partial)}));
  if (!result.started || result.exitCode != 0) {
    error = connection.Said(result);
    folders::RemoveFile(partial);
    return false;
  }
  if (!folders::MoveNoReplace(partial, target, error)) {
    error = "The backup could not be given its name: " + error;
    folders::RemoveFile(partial);
    return false;
  }
  folders::SyncFolder(folders::FolderOf(target));
  return true;
}

// pg_restore --list only reads the archive's contents table and needs no server; a zero exit is
// taken as a readable archive.
bool CheckArchive(const std::string& file, std::string& error) {
  const process::Result result = process::Run({"pg_restore", {"--list", Absolute(file)}});
  if (result.started && result.exitCode == 0) return true;
  error = Words(result);
  return false;
}

// Has pg_restore write the data of the databaseversion table to standard output as a script; a
// false result with an empty error means the table, or its versionno column, is not in it.
bool ArchiveVersion(const std::string& file, std::string& version, bool& hasTable,
                    std::string& error) {
  hasTable = false;
  const process::Result result = process::Run(
      {"pg_restore", {"--data-only", "--table=databaseversion", "--file=-", Absolute(file)}});
  if (!result.started || result.exitCode != 0) {
    error = Words(result);
    return false;
  }
  hasTable = VersionFromScript(result.out, version);
  return hasTable;
}

// Uses the first COPY line whose table, with schema, quotes and case set aside, is
// databaseversion, and finds its versionno column. The value comes from the next line unless that
// is the "\." end marker, which gives an empty version and true. Example: "COPY
// public.databaseversion (id, versionno) FROM stdin;" then "1\t2.3" gives column 1 and "2.3". A
// missing versionno column gives false.
bool VersionFromScript(const std::string& script, std::string& version) {
  version.clear();
  const std::vector<std::string> lines = Split(script, '\n');
  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.rfind("COPY ", 0) != 0) continue;
    const size_t open = line.find(" (");
    const size_t close = line.find(')', open == std::string::npos ? 0 : open);
    if (open == std::string::npos || close == std::string::npos) continue;
    if (!text::EqualsNoCase(BareName(line.substr(5, open - 5)), "databaseversion")) continue;
    const std::vector<std::string> columns = Split(line.substr(open + 2, close - open - 2), ',');
    size_t column = columns.size();
    for (size_t c = 0; c < columns.size(); ++c) {
      if (text::EqualsNoCase(BareName(columns[c]), "versionno")) column = c;
    }
    if (column == columns.size()) return false;
    if (i + 1 < lines.size() && lines[i + 1] != "\\.") {
      const std::vector<std::string> fields = Split(lines[i + 1], '\t');
      if (column < fields.size()) version = CopyValue(fields[column]);
    }
    return true;
  }
  return false;
}

// --clean with --if-exists drops each object before recreating it, and doesn't fail on ones that
// are missing. --single-transaction makes the whole restore all or nothing. The database is named
// with a quoted connection text.
bool Restore(const Connection& connection, const std::string& file, std::string& error) {
  const process::Result result = process::Run(connection.Command(
      "pg_restore", {"--clean", "--if-exists", "--no-owner", "--no-privileges",
                     "--single-transaction", "--no-password",
                     "--dbname=" + DatabaseConnectionText(connection.Database()), Absolute(file)}));
  if (result.started && result.exitCode == 0) return true;
  error = connection.Said(result);
  return false;
}

}  // namespace pgtools
