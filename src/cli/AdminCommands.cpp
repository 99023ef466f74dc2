/*
 * Parses the administration tool's command line and runs one command from a fixed table. Options
 * before the command, and the command's own --quick and file argument, are checked first, and any
 * usage error prints the problem and the full help. Only then is a Session built: database
 * messages are routed to the error stream, the data folder's files are chosen, the settings file
 * must exist, and its database settings and key file are loaded. The matching command then gets
 * the session and its file argument, or an empty text when there is none.
 */
#include "cli/AdminCommands.h"

#include <functional>

#include "cli/Commands.h"
#include "db/wcsDatabase.h"
#include "model/SealedSecrets.h"
#include "platform/Folders.h"
#include "shell/App_Software.h"

namespace {

// One row of the command table; `name` must equal the command word exactly, and `run` is handed
// the session and the single file argument (empty when none was given).
struct CommandEntry {
  const char* name;
  // "FILE" when the command takes a file, "[FILE]" when it may.
  const char* argument;
  // Whether it takes --quick.
  bool quick;
  // Commands without a file still take the text, so in the table each one is wrapped in a lambda
  // that ignores it.
  std::function<int(admin::Session&, const std::string&)> run;
};

// Built once on the first call and kept for the program's life; RunAdmin scans it in order, and if
// two entries had the same name the later one would be used, because that scan does not stop at
// the first match.
const std::vector<CommandEntry>& Commands() {
  static const std::vector<CommandEntry> commands = {
      {"backup", "[FILE]", true, admin::Backup},
      {"restore", "FILE", false, admin::Restore},
      {"check", "", true, [](admin::Session& s, const std::string&) { return admin::Check(s); }},
      {"upgrade-schema", "", false,
       [](admin::Session& s, const std::string&) { return admin::UpgradeSchema(s); }},
      {"rebuild-inventory", "", false,
       [](admin::Session& s, const std::string&) { return admin::RebuildInventory(s); }},
      {"rebuild-balances", "", false,
       [](admin::Session& s, const std::string&) { return admin::RebuildBalances(s); }},
      {"export-text", "FILE", false, admin::ExportText},
  };
  return commands;
}

// Prints the problem, a blank line and the whole help text, and returns the wrong-usage exit code
// 2.
int UsageError(std::ostream& err, const std::string& problem) {
  err << problem << "\n\n" << AdminUsage();
  return kAdminUsage;
}

// A lone "-" is not an option (its size is 1), so it passes through as a command word or file
// argument; "-x" and "--root" are options.
bool IsOption(const std::string& arg) { return arg.size() > 1 && arg[0] == '-'; }

// Database messages go to the error stream while the tool runs, and
// nowhere once it is done.
class MessagesTo {
 public:
  // The handler keeps a reference to `err`, so that stream must outlive this object; copying is
  // deleted so that only one destructor clears the handler.
  explicit MessagesTo(std::ostream& err) {
    wcsDatabase::SetMessageHandler([&err](const std::string& text, const std::string& title) {
      err << title << ": " << text << "\n";
    });
  }
  // Clearing the handler on the way out keeps the database from writing to a stream that may be
  // gone once RunAdmin has returned.
  ~MessagesTo() { wcsDatabase::SetMessageHandler({}); }
  MessagesTo(const MessagesTo&) = delete;
  MessagesTo& operator=(const MessagesTo&) = delete;
};

}  // namespace

std::string AdminUsage() {
  return "Usage: zadividorerav-admin [--root DIR] COMMAND [ARGS]\n"
         "\n"
         "Looks after the database of ZaDividOrErav that the settings file names\n"
         "(ZaDividOrErav/" +
         std::string(kStartEdition) +
         ".ini in the root folder, or the edition's own that the data folder's\n"
         "Edition.ini or ZADIVIDORERAV_EDITION chooses).\n"
         "\n"
         "Commands:\n"
         "  backup [FILE]       make a checked backup, into the backups folder or into FILE\n"
         "                      (which must not exist yet)\n"
         "    --quick           check the copy quickly: its pages and records, and the rows\n"
         "                      of every table counted against the database, but not its\n"
         "                      indexes against their tables\n"
         "  restore FILE        put the backup FILE in place of the database; the database\n"
         "                      as it is is kept in the backups folder first\n"
         "  check               check that the database is whole and of this program's version\n"
         "    --quick           check its pages and records, but not its indexes against\n"
         "                      their tables\n"
         "  upgrade-schema      bring the database's tables up to this program's version\n"
         "                      (after a backup)\n"
         "  rebuild-inventory   write every product's stock count anew from the stored rows\n"
         "  rebuild-balances    write every customer's balance anew from the stored rows\n"
         "  export-text FILE    write every table as text into FILE (which must not exist yet)\n"
         "\n"
         "Options:\n"
         "  --root DIR          the root folder that holds the data folder (default:\n"
         "                      $ZADIVIDORERAV_ROOT, else $XDG_DATA_HOME, else ~/.local/share)\n"
         "  --help              show this text\n"
         "\n"
         "Exit status: 0 done, 1 failed, 2 wrong usage.\n";
}

int RunAdmin(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             const sqlitebackup::StageHook& hook) {
  // Called before anything else, so every file the tool writes later is made private.
  folders::MakeNewFilesPrivate();
  // --help anywhere wins, even after the command or where a file would go: "backup --help" prints
  // the help and exits with 0.
  for (const std::string& arg : args) {
    if (arg == "--help") {
      out << AdminUsage();
      return kAdminOk;
    }
  }
  std::string root;
  bool rootGiven = false;
  size_t at = 0;
  // Leading options are read until the first argument that is not an option; that argument is the
  // command.
  for (; at < args.size() && IsOption(args[at]); ++at) {
    const std::string& option = args[at];
    if (option == "--root") {
      // "--root" as the last argument has no folder after it.
      if (at + 1 == args.size()) return UsageError(err, "The option --root needs a folder");
      root = args[++at];
      rootGiven = true;
    } else if (option.rfind("--root=", 0) == 0) {
      // Seven is the length of "--root=", so "--root=/data" gives "/data".
      root = option.substr(7);
      rootGiven = true;
    } else {
      return UsageError(err, "Unknown option: " + option);
    }
  }
  // "--root=" with nothing after it, or "--root" followed by an empty argument, is refused here
  // instead of falling back to the platform root.
  if (rootGiven && root.empty()) return UsageError(err, "The option --root needs a folder");
  if (at == args.size()) return UsageError(err, "No command given");
  const std::string& name = args[at];
  const CommandEntry* command = nullptr;
  for (const CommandEntry& entry : Commands()) {
    if (name == entry.name) command = &entry;
  }
  if (!command) return UsageError(err, "Unknown command: " + name);
  std::vector<std::string> rest;
  bool quick = false;
  for (size_t i = at + 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // --quick is accepted only by commands whose entry allows it, and may be repeated; for any
    // other command it counts as an unknown option. Options before the command, such as --root,
    // are not accepted after it.
    if (arg == "--quick" && command->quick) {
      quick = true;
    } else if (IsOption(arg)) {
      return UsageError(err, "Unknown option: " + arg);
    } else {
      rest.push_back(arg);
    }
  }
  const std::string argument = command->argument;
  // At most one file argument: for "check foo", `most` is 0 and "foo" is named as the extra
  // argument.
  const size_t most = argument.empty() ? 0 : 1;
  if (rest.size() > most) {
    return UsageError(err, "Too many arguments for " + name + ": " + rest[most]);
  }
  // "FILE" makes the argument required, while "[FILE]" leaves it optional.
  if (argument == "FILE" && rest.empty()) return UsageError(err, "Missing FILE for " + name);
  // An explicit empty argument is refused, because an empty text means "no file" to the commands
  // (Backup then writes into the backups folder).
  if (!rest.empty() && rest[0].empty()) return UsageError(err, "An empty FILE for " + name);

  // From here until RunAdmin returns, the database's messages go to `err`.
  MessagesTo messages(err);
  admin::Session session(out, err);
  session.hook = hook;
  if (quick) session.check = sqlitebackup::Check::kQuick;
  // The edition the program runs as in that data folder names its files.
  std::string editionNote;
  // The root comes from --root when given, else from the platform default; session.edition is
  // passed along, and any note left in editionNote is printed before the settings file is checked.
  session.files =
      ChosenLocations(rootGiven ? root : folders::PlatformRoot(),
                      App_Software::Instance().applicationName, session.edition, editionNote);
  if (!editionNote.empty()) err << editionNote << "\n";
  // Nothing is read, and no command is run, without the settings file.
  if (!folders::FileExists(session.files.iniFile)) {
    return session.Fail("The settings file " + session.files.iniFile + " is missing");
  }
  LoadDatabaseSettings(session.files.iniFile, session.files.databaseFile, session.settings);
  // The key file is set before the command runs, so backups can tell the owner where the key
  // lives.
  secrets::SetKeyFile(session.files.keyFile);
  // The single file argument, or an empty text when none was given.
  return command->run(session, rest.empty() ? std::string() : rest[0]);
}
