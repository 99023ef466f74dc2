// The automatic backups: the one made at once before a schema upgrade, and
// the ones made behind the window by one worker thread, one after the other.
#include <sqlite3.h>

#include <condition_variable>
#include <cstdio>
#include <deque>
#include <mutex>
#include <thread>

#include "db/Backups.h"
#include "db/wcsDatabase.h"

namespace backups {

namespace {

// A backup asked for behind the window.
struct Job {
  std::string databaseFile;
  std::string reason;
};

// Everything the window's thread and the worker share, under `mutex`.
struct State {
  std::mutex mutex;
  std::condition_variable done;
  Automatic automatic;
  sqlitebackup::StageHook hook;
  bool failureShown = false;
  std::deque<Job> waiting;
  // The worker runs its loop: it takes what is put in `waiting`. Once it
  // has left the loop it takes the lock no more, and is joined under it.
  bool looping = false;
  std::thread worker;
  // A failure the window has not shown yet (text, title).
  std::string failure;
  std::string progress;

  ~State() { Join(); }
  void Join() {
    if (worker.joinable()) worker.join();
  }
};

State& Current() {
  static State state;
  return state;
}

const char* const kMaking = "Backing up the database...";

std::string ClockText(const wcsDateTime& t) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d", t.hour % 100, t.minute % 100);
  return text;
}

// Logs the outcome of one automatic backup, and keeps a failure to show when
// none was shown in this run yet. Called with the state locked.
void Record(State& state, const Automatic& automatic, const std::string& reason, bool made,
            const std::string& path, const std::string& error) {
  if (automatic.log) {
    automatic.log(made ? "Backup made (" + reason + "): " + path
                       : "Backup failed (" + reason + "): " + error);
  }
  if (made) {
    state.progress = "Backup made at " + ClockText(wcsClock::Now());
    return;
  }
  state.progress = "The database could not be backed up";
  // A disk that stays full would otherwise say so at every backup.
  if (!state.failureShown && automatic.show) {
    state.failureShown = true;
    state.failure = FailureText(error, automatic.place.folder);
  }
}

// The worker: makes the waiting backups one after the other, each from a
// connection of its own, and stops when none waits.
void Work() {
  State& state = Current();
  std::unique_lock<std::mutex> lock(state.mutex);
  while (!state.waiting.empty()) {
    const Job job = state.waiting.front();
    state.waiting.pop_front();
    const Automatic automatic = state.automatic;
    const sqlitebackup::StageHook hook = state.hook;
    lock.unlock();
    std::string path, error, why;
    bool made = false;
    if (sqlite3* source = sqlitebackup::OpenReadOnly(job.databaseFile, why)) {
      made =
          MakeFrom(source, automatic.place, path, error, hook, true, sqlitebackup::Check::kQuick);
      sqlite3_close(source);
    } else {
      error = "The database " + job.databaseFile + " cannot be read for its backup: " + why;
    }
    lock.lock();
    Record(state, automatic, job.reason, made, path, error);
  }
  state.looping = false;
  state.done.notify_all();
}

// Waits with the state locked until the worker has made every backup asked
// for and left its loop.
void WaitLocked(State& state, std::unique_lock<std::mutex>& lock) {
  state.done.wait(lock, [&] { return !state.looping; });
  if (state.worker.joinable()) state.worker.join();
}

}  // namespace

void Configure(const Automatic& automatic) {
  State& state = Current();
  std::unique_lock<std::mutex> lock(state.mutex);
  WaitLocked(state, lock);
  state.automatic = automatic;
  state.failureShown = false;
  state.failure.clear();
  state.progress.clear();
}

void SetStageHook(sqlitebackup::StageHook hook) {
  State& state = Current();
  std::unique_lock<std::mutex> lock(state.mutex);
  WaitLocked(state, lock);
  state.hook = std::move(hook);
}

std::string FailureText(const std::string& error, const std::string& folder) {
  return "The database could not be backed up.\n" + error +
         "\n\nNothing in the database was changed. The backups made before are kept in " + folder +
         ".";
}

bool MakeAutomatic(wcsDatabase& db, const std::string& reason) {
  State& state = Current();
  std::unique_lock<std::mutex> lock(state.mutex);
  if (state.automatic.place.folder.empty() || !db.SqliteConnection()) return false;
  // The backups asked for before come first: their names sort before this one.
  WaitLocked(state, lock);
  std::string path, error;
  const bool made =
      Make(db, state.automatic.place, path, error, state.hook, true, sqlitebackup::Check::kQuick);
  Record(state, state.automatic, reason, made, path, error);
  lock.unlock();
  DeliverFinished();
  return made;
}

bool StartAutomatic(wcsDatabase& db, const std::string& reason) {
  State& state = Current();
  NativeConnection* native = db.SqliteConnection();
  const char* file = native ? sqlite3_db_filename(native->Handle(), "main") : nullptr;
  std::unique_lock<std::mutex> lock(state.mutex);
  if (state.automatic.place.folder.empty() || !file || !*file) return false;
  state.waiting.push_back({file, reason});
  state.progress = kMaking;
  if (!state.looping) {
    if (state.worker.joinable()) state.worker.join();
    state.looping = true;
    state.worker = std::thread(Work);
  }
  return true;
}

bool StartFirstOfDay(wcsDatabase& db) {
  Place place;
  {
    State& state = Current();
    std::lock_guard<std::mutex> lock(state.mutex);
    place = state.automatic.place;
  }
  if (place.folder.empty() || !db.SqliteConnection()) return false;
  if (MadeOn(place, wcsClock::DateText(wcsClock::Now()))) return false;
  return StartAutomatic(db, "first start of the day");
}

bool Running() {
  State& state = Current();
  std::lock_guard<std::mutex> lock(state.mutex);
  return state.looping;
}

std::string ProgressText() {
  State& state = Current();
  std::lock_guard<std::mutex> lock(state.mutex);
  return state.progress;
}

void DeliverFinished() {
  State& state = Current();
  std::string failure;
  std::function<void(const std::string&, const std::string&)> show;
  {
    std::lock_guard<std::mutex> lock(state.mutex);
    failure.swap(state.failure);
    show = state.automatic.show;
  }
  if (!failure.empty() && show) show(failure, kTitle);
}

void WaitForBackups() {
  {
    State& state = Current();
    std::unique_lock<std::mutex> lock(state.mutex);
    WaitLocked(state, lock);
  }
  DeliverFinished();
}

}  // namespace backups
