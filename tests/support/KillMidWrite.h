// The power-cut checks: a write runs in a child process and is killed
// (SIGKILL, as a power cut or a crash would stop it) at its first step, then
// at its second, and so on until it runs to its end; after every kill the
// test looks at what is left. A step is whatever the work reports to a step
// hook: a statement of the database, a stage of a backup or of a restore.
// POSIX only (fork and kill).
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "db/wcsDatabase.h"

namespace testsupport {

// A step hook that kills this process at the `n`th step it is told of.
inline std::function<void(std::string_view step)> KillAtStep(int n) {
  auto steps = std::make_shared<int>(0);
  return [steps, n](std::string_view) {
    if (++*steps == n) kill(getpid(), SIGKILL);
  };
}

// Runs `work` in a child process; the child's wait status. The child exits 0
// when `work` returns true and 1 when false.
inline int RunInChild(const std::function<bool()>& work) {
  std::fflush(nullptr);
  const pid_t pid = fork();
  if (pid == 0) _exit(work() ? 0 : 1);
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

// The same on a connection of its own to the SQLite file `path`; the child
// exits 3 when the file does not open.
inline int RunInChild(const std::string& path, const std::function<bool(wcsDatabase&)>& work) {
  return RunInChild([&] {
    wcsDatabase db;
    if (!db.Open(path, "", "", 0, "", "", 0)) _exit(3);
    return work(db);
  });
}

// Kills `work` at each of its steps in turn: `work(hook)` runs in a child and
// reports its steps to `hook`. After a kill `killed(n)` looks at what is
// left; once the work runs to its end (it must succeed) `finished()` does.
// Returns the number of steps the work made.
inline int KillAtEachStep(
    const std::function<bool(const std::function<void(std::string_view)>& hook)>& work,
    const std::function<void(int n)>& killed, const std::function<void()>& finished,
    int most = 500) {
  for (int n = 1; n <= most; ++n) {
    SCOPED_TRACE("killed at step " + std::to_string(n));
    const auto hook = KillAtStep(n);
    const int status = RunInChild([&] { return work(hook); });
    if (WIFEXITED(status)) {
      // The work ran to its end before step n.
      EXPECT_EQ(WEXITSTATUS(status), 0) << "the work failed by itself";
      finished();
      return n - 1;
    }
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
    killed(n);
    if (::testing::Test::HasFailure()) return n;
  }
  ADD_FAILURE() << "the work never finished";
  return most;
}

// The power-cut check of a write to the SQLite file `path`, killed before each
// of its statements: `inspect` describes what a fresh connection finds (it
// should include the answer of PRAGMA integrity_check); `before` and `after`
// are its text with nothing of the write and with all of it. Returns how
// many statements the write made.
inline int ExpectWholeOrNothingWhenKilled(const std::string& path,
                                          const std::function<bool(wcsDatabase&)>& write,
                                          const std::function<std::string()>& inspect,
                                          const std::string& before, const std::string& after) {
  EXPECT_EQ(inspect(), before) << "before the write";
  return KillAtEachStep(
      [&](const std::function<void(std::string_view)>& hook) {
        wcsDatabase db;
        if (!db.Open(path, "", "", 0, "", "", 0)) _exit(3);
        db.SetStatementHook([&](std::string_view statement, std::string&) {
          if (statement.rfind("ROLLBACK", 0) != 0) hook(statement);
          return true;
        });
        return write(db);
      },
      [&](int) { EXPECT_EQ(inspect(), before); }, [&] { EXPECT_EQ(inspect(), after); });
}

}  // namespace testsupport
