// The program's entry sequence, from the product identity to the main frame's
// event loop and the final close of the database.
#pragma once

#include <string>

// Runs the program with the current toolkit, deriving every file location from
// `root` (see folders::PlatformRoot). Always returns 0.
int RunZaDividOrErav(const std::string& root);

// Shown when a restore of the database is running as the program starts.
extern const char* const kRestoreRunningText;

// The "Connection Error" text shown when the database cannot be opened.
std::string ConnectionErrorText(const std::string& error, const std::string& iniPath);
// The "Read-Only Database" text shown when the database file lies where it
// cannot be written: the program does not start on it.
std::string ReadOnlyDatabaseText(const std::string& path, const std::string& iniPath);
