/*
 * Takes an exclusive, non-blocking flock to mark one running instance, and makes an owner-only
 * folder.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/instance_lock.h"

InstanceLock::InstanceLock(const std::string& path) {
  const int fd = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return;
  made_ = true;
  // When another process holds the lock, the file is closed and handle_ is not set, though made_
  // is true.
  if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
    handle_ = fd;
  } else {
    close(fd);
  }
}

InstanceLock::~InstanceLock() {
  if (handle_ >= 0) close(handle_);
}

bool MakePrivateFolder(const std::string& folder) {
  mkdir(folder.c_str(), 0700);
  struct stat info {};
  return lstat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
         info.st_uid == getuid() && (info.st_mode & 077) == 0;
}
