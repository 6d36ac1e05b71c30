// Sorting many paths in byte order, fast: a most-significant-first radix sort on eight-byte
// digits, so that the long prefixes that paths share are compared once per group instead of
// once per comparison. The entries of one folder go through the digits of the folder's text
// as one item, so those digits are read once however many entries it holds (quickest when
// they share its text and stand together, as the found-file list gives them). Any thread (it
// touches only `entries`).
#pragma once

#include <string_view>
#include <vector>

// A path in two pieces, as the found-file list keeps it: its folder part, then its name.
struct TQKPathEntry {
  std::string_view folder;  // no zero bytes in either piece (paths can't hold them)
  std::string_view name;
  int index;                // what the caller sorts
};

// Orders `entries` by their whole paths' unsigned bytes, shorter before longer on a common prefix.
// Entries with equal paths come in no defined order.
void SortPathsAscending(std::vector<TQKPathEntry>& entries);
