// One all-or-nothing write: the transaction begins when the unit is made and
// is rolled back when the unit goes away without Commit, on every path out
// (an early return, a failed step). On SQLite the transaction takes the write
// lock at once (BEGIN IMMEDIATE), so a second till waits instead of failing.
// A unit made while a transaction is open joins it: its Commit and Rollback
// leave the transaction to the unit that began it, which rolls back when the
// joined unit's failure reaches it.
#pragma once

#include <functional>
#include <string>

class wcsDatabase;

class UnitOfWork {
 public:
  // Begins the transaction; when that fails, Active() is false and
  // `message` holds the database's reason.
  UnitOfWork(wcsDatabase& db, std::string& message);
  ~UnitOfWork();
  UnitOfWork(const UnitOfWork&) = delete;
  UnitOfWork& operator=(const UnitOfWork&) = delete;

  bool Active() const { return active_; }
  // Commits; a failed commit is rolled back and its reason put in `message`.
  bool Commit();
  // Rolls back now (the destructor then does nothing).
  void Rollback();

  // Runs `step` in a unit of its own and commits when the step succeeds. A
  // step that fails leaves its own reason in `message`. 1 or 0.
  static int Run(wcsDatabase& db, std::string& message, const std::function<bool()>& step);
  // As Run, and when the unit failed only because another till's transaction
  // got in its way (a deadlock or serialization failure on a server), the
  // whole unit is rolled back and run again, up to kAttempts times; then
  // `message` is kBusyMessage. The step must start from scratch each time.
  static int RunRetrying(wcsDatabase& db, std::string& message, const std::function<bool()>& step);
  static constexpr int kAttempts = 5;
  static constexpr const char* kBusyMessage =
      "Other tills kept changing the same records at the same moment, so nothing was saved. "
      "Please try again.";

 private:
  wcsDatabase& db_;
  std::string& message_;
  bool active_ = false;
  bool joined_ = false;
};
