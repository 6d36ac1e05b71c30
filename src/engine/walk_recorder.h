// Where a tree walk puts what it finds, and how it learns that its search has ended: the seam
// between walking (TreeWalk) and recording (the search thread and its found-file list).
//
// The walk calls every operation from the thread it runs on, except Stopped, which the
// threads reading ahead of it ask too.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/file_system.h"

class WalkRecorder {
 public:
  virtual ~WalkRecorder() = default;

  // Records the entry at `path` (`kind` kKindFile or kKindDirectory) with what the walk saw
  // of it and of the folder holding it. Returns whether it was taken.
  virtual bool Add(std::string_view path, int64_t size, uint8_t kind, uint8_t group,
                   const EntryInfo& entry, const EntryInfo& folder) = 0;
  // An entry of `size` bytes that only an administrator could remove: left, and counted.
  virtual void NeedsAdministrator(int64_t size) = 0;
  // Takes back the record numbered `record`; the later ones move up by one.
  virtual void Withdraw(int record) = 0;
  // How many records there are; the next one Add takes is numbered so.
  virtual int Count() const = 0;
  // The folder at `path` (no trailing separator) was searched not at all or only in part.
  virtual void NoteNotSearched(const std::string& path) = 0;

  // The walk enters the folder at `path`.
  virtual void Entering(const std::string& path) = 0;
  // Whether the search has ended and the walk is to stop. Safe on any thread.
  virtual bool Stopped() const = 0;
};
