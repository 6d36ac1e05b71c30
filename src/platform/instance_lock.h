// The lock that marks the one running instance of the window program, and the private folder
// it may live in. Implemented for Linux (the Qt window program); any thread may use it.
#pragma once

#include <string>

// An exclusive, non-waiting lock on a lock file. The system releases it when the process ends,
// however it ends.
class InstanceLock {
 public:
  // Opens the lock file at `path` (made with mode 0600 when missing; a link there is not
  // followed and counts as a file that can't be made) and tries to take the lock.
  explicit InstanceLock(const std::string& path);
  ~InstanceLock();  // releases the lock
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;

  // Whether the lock file could be opened at all.
  bool FileMade() const { return made_; }
  // Whether this process holds the lock.
  bool Held() const { return handle_ >= 0; }

 private:
  int handle_ = -1;
  bool made_ = false;
};

// Makes `folder` private to the user (mode 0700), or accepts it when it already is a folder
// (not a link) of this user that nobody else can enter. Returns whether it is such a folder.
bool MakePrivateFolder(const std::string& folder);
