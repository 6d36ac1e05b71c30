// The files that running processes hold, open or locked: a journal that the journal service
// writes, a cache that an application works in, a thumbnail database the desktop shell keeps
// open. A sweep leaves them where they are.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/file_system.h"

class OpenFiles;

class HeldFiles {
 public:
  HeldFiles() = default;  // none
  // The files held now, as far as this process may see: on Linux every lock of the system
  // (/proc/locks) and the open files of the processes this one may look at (as a normal user:
  // its own); on Windows none is known in advance and Holds asks the file itself.
  static HeldFiles Now();

  // Whether another process holds the entry `info` at `path` (not followed): open or locked on
  // Linux; on Windows open in a way that keeps it from being removed (a sharing violation).
  bool Holds(const std::string& path, const EntryInfo& info) const;

 private:
  std::vector<std::pair<uint32_t, uint64_t>> locked_;  // (volume, fileId), sorted
  std::shared_ptr<OpenFiles> open_;                    // Linux: the open files seen by Now
};
