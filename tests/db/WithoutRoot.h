// Runs work in a child process that cannot write where root could, for the
// tests of storage that cannot be written: the tests run as root, for whom
// the permissions of a file or folder change nothing.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

// Runs `work` in a child process that takes the "nobody" user when the tests
// run as root, and returns its answer (it comes back through a pipe); "the
// child failed" when the child did not end well.
inline std::string InChildWithoutRoot(const std::function<std::string()>& work) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return "no pipe";
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    close(pipeEnds[0]);
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
    const std::string answer = work();
    const ssize_t written = write(pipeEnds[1], answer.data(), answer.size());
    _exit(written == static_cast<ssize_t>(answer.size()) ? 0 : 4);
  }
  close(pipeEnds[1]);
  std::string answer;
  char buffer[512];
  for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) {
    answer.append(buffer, static_cast<size_t>(n));
  }
  close(pipeEnds[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "the child failed";
  return answer;
}

// Makes the data folder `data` and the files in it readable by anyone and
// writable by no one (but root), and lets anyone through `root`, the folder
// above it, as a read-only disk or share would. `LetWriteAgain` undoes it.
inline void MakeReadOnlyDataFolder(const std::string& root, const std::string& data) {
  namespace fs = std::filesystem;
  const auto readable = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
  const auto enter = fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
  for (const auto& entry : fs::directory_iterator(data)) fs::permissions(entry.path(), readable);
  fs::permissions(data, readable | enter);
  fs::permissions(root, readable | enter);
}

inline void LetWriteAgain(const std::string& root, const std::string& data) {
  std::filesystem::permissions(root, std::filesystem::perms::owner_all);
  std::filesystem::permissions(data, std::filesystem::perms::owner_all);
}
