// zadividorerav-admin: the database tool of the command line (see
// cli/AdminCommands.h).
#include <iostream>
#include <string>
#include <vector>

#include "cli/AdminCommands.h"

int main(int argc, char** argv) {
  const std::vector<std::string> args(argv + 1, argv + argc);
  const int code = RunAdmin(args, std::cout, std::cerr);
  std::cout.flush();
  return code;
}
