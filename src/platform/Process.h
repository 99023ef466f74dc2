// Other programs run from this one (the PostgreSQL client tools): started
// directly with an argument vector, never through a shell, so that no value
// (a file name, a database name) can change what the command does. Their
// output is captured, their input is empty.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace process {

struct Command {
  // A program name looked up on PATH, or a path with a "/" in it.
  std::string program;
  // The arguments after the program's name.
  std::vector<std::string> arguments;
  // Variables set for the program on top of this process's environment.
  std::vector<std::pair<std::string, std::string>> setVariables;
  // Variables of this process's environment the program does not get.
  std::vector<std::string> removeVariables;
};

struct Result {
  // False when the program could not be started (`error` says why).
  bool started = false;
  // The exit status; 128 + the signal's number when a signal ended it.
  int exitCode = -1;
  std::string out;
  std::string err;
  std::string error;
};

// The full path of a program on PATH (or the path itself when it has a "/"
// and can be run); empty when there is none.
std::string FindProgram(const std::string& program);
bool IsInstalled(const std::string& program);

// Runs the command and waits for it to end.
Result Run(const Command& command);

}  // namespace process
