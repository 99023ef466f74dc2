/*
 * Drives one wcsDatabase transaction through a scoped unit: the constructor begins or joins it,
 * Commit or Rollback ends it once (active_ turns off first, so a second call does nothing), and
 * the destructor rolls back whatever was not committed. Run wraps a step in a unit, and
 * RunRetrying repeats Run while the database reports the failure as worth retrying.
 */
#include "db/UnitOfWork.h"

#include <chrono>
#include <random>
#include <thread>

#include "db/wcsDatabase.h"

UnitOfWork::UnitOfWork(wcsDatabase& db, std::string& message) : db_(db), message_(message) {
  if (db_.InTransaction()) {
    // A joined unit never ends the transaction: its Commit only reports success, and a failure
    // travels back to the owning unit through the step's false return.
    active_ = joined_ = true;
    return;
  }
  active_ = db_.BeginTransaction() != 0;
  if (!active_) db_.GetLastError(message_);
}

UnitOfWork::~UnitOfWork() { Rollback(); }

bool UnitOfWork::Commit() {
  if (!active_) return false;
  active_ = false;
  if (joined_) return true;
  if (db_.CommitTransaction()) return true;
  db_.GetLastError(message_);
  // The rollback runs after the reason was copied into message, so a rollback failure cannot
  // replace the commit's reason.
  db_.RollbackTransaction();
  return false;
}

void UnitOfWork::Rollback() {
  if (!active_) return;
  active_ = false;
  if (joined_) return;
  db_.RollbackTransaction();
}

int UnitOfWork::Run(wcsDatabase& db, std::string& message, const std::function<bool()>& step) {
  UnitOfWork work(db, message);
  if (!work.Active()) return 0;
  if (!step()) return 0;
  return work.Commit() ? 1 : 0;
}

int UnitOfWork::RunRetrying(wcsDatabase& db, std::string& message,
                            const std::function<bool()>& step) {
  static thread_local std::minstd_rand random{std::random_device{}()};
  // Inside another unit's transaction only that unit can start again.
  if (db.InTransaction()) return Run(db, message, step);
  for (int attempt = 1;; ++attempt) {
    if (Run(db, message, step)) return 1;
    if (!db.TransactionWorthRetrying()) return 0;
    if (attempt == kAttempts) break;
    // The other till finishes first: wait a little, a little longer each
    // time and not in step with it.
    std::this_thread::sleep_for(std::chrono::milliseconds(10 * attempt + random() % 20));
    message.clear();
  }
  message = kBusyMessage;
  return 0;
}
