// An advisory lock on a file, held until the object goes away (or the
// process ends, also by a crash). Programs that share a data folder take it
// shared while they use a file, and a tool that must be alone with the file
// takes it exclusive. Never waits.
#pragma once

#include <string>

class FileLock {
 public:
  enum class Kind { kShared, kExclusive };

  FileLock() = default;
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;
  ~FileLock();

  // Takes the lock on `path` (created when missing). False when another
  // holder's lock does not allow it (`busy` set) or the file cannot be
  // opened (`error` set).
  bool Take(const std::string& path, Kind kind, bool& busy, std::string& error);
  void Release();
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};
