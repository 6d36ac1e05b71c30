// The entries of a folder read whole (DirectoryReader::ReadWhole), kept in the order they were
// read, with the attributes of those the walk will ask for and which subfolders it will enter.
// Next gives them back one by one; the attributes of the entry it gave last are at hand.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_system.h"

class FolderEntries {
 public:
  // What was learned of an entry's attributes while the folder was read.
  enum class Lookup : uint8_t { NotAsked, Gone, Made };

  // Keeps the entry `name`; `info` holds its attributes when `lookup` is Made.
  void Add(std::string_view name, EntryType type, bool entered, Lookup lookup,
           const EntryInfo& info) {
    int32_t stat = lookup == Lookup::NotAsked ? kNotAsked : kGone;
    if (lookup == Lookup::Made) {
      stat = static_cast<int32_t>(stats_.size());
      stats_.push_back(info);
    }
    entries_.push_back(
        Entry{names_.size(), static_cast<uint32_t>(name.size()), type, entered, stat});
    names_.append(name);
    names_.push_back('\0');
  }

  // Appends the names of the subfolders the walk will enter, in their order; they stay valid
  // as long as the object, once every entry is kept.
  void Subfolders(std::vector<std::string_view>& subfolders) const {
    for (const Entry& entry : entries_)
      if (entry.entered) subfolders.emplace_back(names_.data() + entry.name, entry.length);
  }

  // The next entry; its name is NUL-terminated. False after the last.
  bool Next(std::string_view& name, EntryType& type) {
    if (next_ >= entries_.size()) return false;
    const Entry& entry = entries_[next_++];
    name = std::string_view(names_.data() + entry.name, entry.length);
    type = entry.type;
    return true;
  }

  // What was learned of the attributes of `name`, when it is the entry Next gave last
  // (NotAsked for any other); `info` is set for Made.
  Lookup Attributes(const char* name, EntryInfo& info) const {
    if (next_ == 0) return Lookup::NotAsked;
    const Entry& entry = entries_[next_ - 1];
    if (names_.data() + entry.name != name || entry.stat == kNotAsked) return Lookup::NotAsked;
    if (entry.stat == kGone) return Lookup::Gone;
    info = stats_[static_cast<size_t>(entry.stat)];
    return Lookup::Made;
  }

 private:
  static constexpr int32_t kNotAsked = -1;  // Entry::stat: no lookup made
  static constexpr int32_t kGone = -2;      // Entry::stat: the lookup failed

  struct Entry {
    size_t name;  // where it begins in names_
    uint32_t length;
    EntryType type;
    bool entered;  // a subfolder the walk will enter
    int32_t stat;  // its attributes in stats_, kNotAsked or kGone
  };

  std::string names_;  // of entries_, each followed by NUL
  std::vector<Entry> entries_;
  std::vector<EntryInfo> stats_;
  size_t next_ = 0;  // the entry that Next gives next
};
