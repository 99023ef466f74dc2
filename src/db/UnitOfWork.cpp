#include "db/UnitOfWork.h"

#include "db/wcsDatabase.h"

UnitOfWork::UnitOfWork(wcsDatabase& db, std::string& message) : db_(db), message_(message) {
  active_ = db_.BeginTransaction() != 0;
  if (!active_) db_.GetLastError(message_);
}

UnitOfWork::~UnitOfWork() { Rollback(); }

bool UnitOfWork::Commit() {
  if (!active_) return false;
  active_ = false;
  if (db_.CommitTransaction()) return true;
  db_.GetLastError(message_);
  db_.RollbackTransaction();
  return false;
}

void UnitOfWork::Rollback() {
  if (!active_) return;
  active_ = false;
  db_.RollbackTransaction();
}

int UnitOfWork::Run(wcsDatabase& db, std::string& message, const std::function<bool()>& step) {
  UnitOfWork work(db, message);
  if (!work.Active()) return 0;
  if (!step()) return 0;
  return work.Commit() ? 1 : 0;
}
