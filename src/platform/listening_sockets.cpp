/*
 * Sorts the (volume, fileId) pairs of the listening sockets once at construction, so each Contains
 * is a binary search over them.
 */
#include "platform/listening_sockets.h"

#include <algorithm>

ListeningSockets::ListeningSockets(std::vector<std::pair<uint32_t, uint64_t>> entries)
    : entries_(std::move(entries)) {
  std::sort(entries_.begin(), entries_.end());
}

bool ListeningSockets::Contains(const EntryInfo& info) const {
  return std::binary_search(entries_.begin(), entries_.end(),
                            std::make_pair(info.volume, info.fileId));
}
