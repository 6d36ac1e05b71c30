// The local (Unix-domain) sockets on which some process listens, known by the identity of
// their entries in the file system: a folder that holds one is in use by a running service.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "platform/file_system.h"

class ListeningSockets {
 public:
  ListeningSockets() = default;  // none
  // The sockets listening now (none where the system cannot tell).
  static ListeningSockets Now();

  // Whether the entry of `info` is one of them.
  bool Contains(const EntryInfo& info) const;

 private:
  explicit ListeningSockets(std::vector<std::pair<uint32_t, uint64_t>> entries);

  std::vector<std::pair<uint32_t, uint64_t>> entries_;  // (volume, fileId), sorted
};
