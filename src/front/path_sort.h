// Sorting many paths in byte order, fast: a most-significant-first radix sort on eight-byte
// digits, so that the long prefixes that paths share are compared once per group instead of
// once per comparison. Any thread (it touches only `entries`).
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

struct TQKPathEntry {
  std::string_view path;  // no zero bytes (paths can't hold them)
  int index;              // what the caller sorts
  uint64_t digit = 0;     // working space of the sort
};

// Orders `entries` by their paths' unsigned bytes, shorter before longer on a common prefix.
// Entries with equal paths come in no defined order.
void SortPathsAscending(std::vector<TQKPathEntry>& entries);
