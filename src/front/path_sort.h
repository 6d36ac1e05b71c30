// Sorting many paths in byte order, fast: a most-significant-first radix sort on eight-byte
// digits, so that the long prefixes that paths share are compared once per group instead of
// once per comparison. The entries of one folder go through the digits of the folder's text
// as one item, so those digits are read once however many entries it holds. Any thread (it
// touches only its arguments).
#pragma once

#include <atomic>
#include <cstdint>
#include <string_view>
#include <vector>

// A path in two pieces, as the found-file list keeps it: its folder part, given as the number
// of the folder's text, then its name. Sixteen bytes, so that a million of them stay small.
struct TQKPathEntry {
  uint32_t folder;    // its folder's text: folders[folder] of SortPathsAscending
  uint32_t nameSize;
  const char* name;   // no zero bytes in either piece (paths can't hold them)

  std::string_view Name() const { return std::string_view(name, nameSize); }
};

// The positions in `entries` ordered by the entries' whole paths (folders[entry.folder], then
// the name) in their unsigned bytes, shorter before longer on a common prefix. Entries with
// equal paths come in no defined order. A folder's text may appear under several numbers
// (quickest when it does not). Gives up, with only part of the positions, once `stop` (when
// given) became true: another thread may set it.
std::vector<uint32_t> SortPathsAscending(const std::vector<std::string_view>& folders,
                                         const std::vector<TQKPathEntry>& entries,
                                         const std::atomic<bool>* stop = nullptr);
