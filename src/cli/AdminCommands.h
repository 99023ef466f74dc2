// zadividorerav-admin: the command-line tool that looks after the program's
// database (backups, restore, check, schema upgrade, repairs, text export)
// with the settings file and data folder of the desktop program.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "db/SqliteBackup.h"

// Exit codes of the tool.
inline constexpr int kAdminOk = 0;
inline constexpr int kAdminFailed = 1;
inline constexpr int kAdminUsage = 2;

// The text of --help.
std::string AdminUsage();

// Runs the tool with its arguments (without the program's name); what it
// did goes to `out`, errors and the database's messages to `err`. Returns
// the exit code. `hook` hears the steps of backups and restores (tests stop
// the tool there).
int RunAdmin(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
             const sqlitebackup::StageHook& hook = {});
