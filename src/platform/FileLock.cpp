#include "platform/FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

FileLock::~FileLock() { Release(); }

bool FileLock::Take(const std::string& path, Kind kind, bool& busy, std::string& error) {
  Release();
  busy = false;
  int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
  // A reader of a database on storage it cannot write shares the lock file
  // that is there through a descriptor that only reads (a lock needs no
  // more).
  if (fd < 0 && kind == Kind::kShared && (errno == EACCES || errno == EROFS)) {
    fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  }
  if (fd < 0) {
    error = path + ": " + std::strerror(errno);
    return false;
  }
  if (::flock(fd, (kind == Kind::kShared ? LOCK_SH : LOCK_EX) | LOCK_NB) != 0) {
    busy = errno == EWOULDBLOCK;
    error = busy ? std::string("the file is in use") : path + ": " + std::strerror(errno);
    ::close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

void FileLock::Release() {
  if (fd_ < 0) return;
  ::close(fd_);  // closing the descriptor lets the lock go
  fd_ = -1;
}
