// The power-cut check of a write: the write runs in a child process on its
// own connection and is killed (SIGKILL, as a power cut or a crash would stop
// it) before its first statement, then before its second, and so on until it
// runs to its end. After each kill a fresh connection must find the database
// whole and exactly as before; after the full run, exactly as the write
// leaves it. POSIX only (fork and kill).
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include "db/wcsDatabase.h"

namespace testsupport {

// Runs `work` in a child process on a connection of its own to the SQLite
// file `path`; the child's wait status. The child exits 0 when `work` returns
// true, 1 when false, 3 when the file does not open.
inline int RunInChild(const std::string& path, const std::function<bool(wcsDatabase&)>& work) {
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) {
    wcsDatabase db;
    if (!db.Open(path, "", "", 0, "", "", 0)) _exit(3);
    _exit(work(db) ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

// `inspect` describes what a fresh connection finds (it should include the
// answer of PRAGMA integrity_check); `before` and `after` are its text with
// nothing of the write and with all of it. Returns how many statements the
// write made.
inline int ExpectWholeOrNothingWhenKilled(const std::string& path,
                                          const std::function<bool(wcsDatabase&)>& write,
                                          const std::function<std::string()>& inspect,
                                          const std::string& before, const std::string& after) {
  EXPECT_EQ(inspect(), before) << "before the write";
  for (int n = 1;; ++n) {
    SCOPED_TRACE("killed before statement " + std::to_string(n));
    const int status = RunInChild(path, [&](wcsDatabase& db) {
      int count = 0;
      db.SetStatementHook([&](std::string_view statement, std::string&) {
        if (statement.rfind("ROLLBACK", 0) != 0 && ++count == n) kill(getpid(), SIGKILL);
        return true;
      });
      return write(db);
    });
    if (WIFEXITED(status)) {
      // The write ran to its end before statement n.
      EXPECT_EQ(WEXITSTATUS(status), 0) << "the write failed by itself";
      EXPECT_EQ(inspect(), after);
      return n - 1;
    }
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    const std::string found = inspect();
    EXPECT_EQ(found, before);
    if (found != before) return n;
  }
}

}  // namespace testsupport
