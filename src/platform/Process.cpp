/*
 * Finds a program on PATH or by its own path, starts it with posix_spawn with stdin from
 * /dev/null, collects its stdout and stderr through two pipes until both close, and then reaps it.
 * Run resolves the path first, so a missing program costs no descriptors. It then builds argv from
 * the name as given plus the arguments, and an environment from this process's one as edited by
 * the Command. The pipes are opened close-on-exec. The dup2 actions give the child its own copies
 * on 1 and 2, and the parent drops its write ends so that end of file arrives when the child
 * finishes.
 */
#include "platform/Process.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

extern char** environ;

namespace process {

namespace {

// A path counts as runnable only when it is a regular file this process may execute, so a
// directory on PATH that carries the program's name is passed over.
bool CanRun(const std::string& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
         ::access(path.c_str(), X_OK) == 0;
}

// The part of an "NAME=value" entry before the first "="; an entry without one is all name.
std::string VariableName(const char* entry) {
  const char* equals = std::strchr(entry, '=');
  return equals ? std::string(entry, equals) : std::string(entry);
}

// This process's environment, less the removed and the replaced variables,
// plus the set ones.
std::vector<std::string> Environment(const Command& command) {
  std::vector<std::string> result;
  for (char** entry = environ; entry && *entry; ++entry) {
    const std::string name = VariableName(*entry);
    bool dropped = false;
    // Set variables are dropped here as well and appended below, so a variable that is both
    // inherited and set appears once, with the new value.
    for (const std::string& removed : command.removeVariables) dropped |= removed == name;
    for (const auto& set : command.setVariables) dropped |= set.first == name;
    if (!dropped) result.emplace_back(*entry);
  }
  for (const auto& [name, value] : command.setVariables) result.push_back(name + "=" + value);
  return result;
}

// Both pipes read to their end at once, so that a program that fills one
// while this one waits on the other never blocks.
void ReadBoth(int outFd, int errFd, std::string& out, std::string& err) {
  // Both pipes are polled with no timeout; a slot whose descriptor becomes -1 is skipped from then
  // on.
  pollfd fds[2] = {{outFd, POLLIN, 0}, {errFd, POLLIN, 0}};
  std::string* targets[2] = {&out, &err};
  int open = 2;
  char buffer[65536];
  while (open > 0) {
    // An interrupted poll is retried; any other poll failure ends the reading, and the pipes still
    // open are closed below.
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      break;
    }
    for (int i = 0; i < 2; ++i) {
      // Skips pipes already closed and pipes with no event this round.
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
      // A read of 0 is end of file, and a failure other than EINTR also closes the pipe so the
      // loop can end; an interrupted read leaves the pipe open for the next poll.
      if (n > 0) {
        targets[i]->append(buffer, static_cast<size_t>(n));
      } else if (n == 0 || errno != EINTR) {
        ::close(fds[i].fd);
        fds[i].fd = -1;
        --open;
      }
    }
  }
  // Only pipes left open by a poll failure are still non-negative here.
  for (pollfd& fd : fds) {
    if (fd.fd >= 0) ::close(fd.fd);
  }
}

}  // namespace

std::string FindProgram(const std::string& program) {
  if (program.empty()) return {};
  if (program.find('/') != std::string::npos) return CanRun(program) ? program : std::string();
  const char* path = std::getenv("PATH");
  // Without PATH a fixed list of the usual folders is searched.
  const std::string folders = path ? path : "/usr/local/bin:/usr/bin:/bin";
  size_t start = 0;
  // The "<=" lets the piece after the last colon be tried too, so "/usr/bin:" searches "/usr/bin"
  // and then ".".
  while (start <= folders.size()) {
    size_t colon = folders.find(':', start);
    if (colon == std::string::npos) colon = folders.size();
    // An empty entry is the current folder, as a shell reads PATH.
    std::string folder = folders.substr(start, colon - start);
    if (folder.empty()) folder = ".";
    const std::string candidate = folder + "/" + program;
    if (CanRun(candidate)) return candidate;
    start = colon + 1;
  }
  return {};
}

bool IsInstalled(const std::string& program) { return !FindProgram(program).empty(); }

Result Run(const Command& command) {
  Result result;
  const std::string path = FindProgram(command.program);
  if (path.empty()) {
    result.error = command.program + " was not found";
    return result;
  }
  // argv[0] is the program as the caller named it, not the resolved path.
  std::vector<std::string> arguments{command.program};
  arguments.insert(arguments.end(), command.arguments.begin(), command.arguments.end());
  std::vector<char*> argv;
  // The pointers come from data() of strings that stay unchanged until posix_spawn has run, so
  // they remain valid.
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  std::vector<std::string> environment = Environment(command);
  std::vector<char*> envp;
  for (std::string& entry : environment) envp.push_back(entry.data());
  envp.push_back(nullptr);

  int outPipe[2], errPipe[2];
  if (::pipe2(outPipe, O_CLOEXEC) != 0) {
    result.error = std::strerror(errno);
    return result;
  }
  if (::pipe2(errPipe, O_CLOEXEC) != 0) {
    result.error = std::strerror(errno);
    ::close(outPipe[0]);
    ::close(outPipe[1]);
    return result;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child reads /dev/null, so a program that waits for input sees end of file at once instead
  // of hanging.
  posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, outPipe[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, errPipe[1], STDERR_FILENO);
  pid_t pid = 0;
  const int spawned =
      ::posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), envp.data());
  // The parent's write ends are closed whether or not the spawn worked; the reads below see end of
  // file only when no write end is left open here.
  posix_spawn_file_actions_destroy(&actions);
  ::close(outPipe[1]);
  ::close(errPipe[1]);
  if (spawned != 0) {
    ::close(outPipe[0]);
    ::close(errPipe[0]);
    result.error = command.program + " could not be started: " + std::strerror(spawned);
    return result;
  }
  // Reading happens before waiting, so a child that fills a pipe cannot block forever while this
  // process sits in waitpid.
  ReadBoth(outPipe[0], errPipe[0], result.out, result.err);
  int status = 0;
  // waitpid is retried when interrupted; any other failure returns with started still false,
  // although out and err already hold what was read.
  while (::waitpid(pid, &status, 0) < 0) {
    if (errno != EINTR) {
      result.error = std::strerror(errno);
      return result;
    }
  }
  result.started = true;
  // A child ended by signal 9 reports 128 + 9 = 137.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return result;
}

}  // namespace process
