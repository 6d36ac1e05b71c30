// The directory walk under every sweep that goes into subfolders: it reads a tree through a
// FileSystem and hands what the rules take to a WalkRecorder.
//
// Walks take every entry as it is: a symbolic link is recorded as a file and never followed,
// sockets, FIFOs and device nodes are never recorded, and a directory that is a mount point is
// never entered nor recorded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Masks.h"
#include "engine/folder_read_ahead.h"
#include "engine/walk_recorder.h"
#include "engine/walk_rules.h"
#include "platform/file_system.h"

class TreeWalk {
 public:
  // `fileSystem`, `recorder` and `rules` must outlive the walk.
  TreeWalk(FileSystem& fileSystem, WalkRecorder& recorder, const WalkRules& rules);

  // Records everything below the folder `root` at `path` (not the folder itself) as the rules
  // say: subdirectories before their contents, in the order the folders list them.
  void Run(DirectoryReader& root, const std::string& path);

 private:
  // Which entries the walk enters or looks up, in the walked folder itself (`top`) or a
  // folder below it; the walk and the threads reading ahead ask the same.
  class Filter final : public ReadAheadFilter {
   public:
    Filter(const WalkRecorder& recorder, const WalkRules& rules, bool top)
        : recorder_(recorder), rules_(rules), top_(top) {}
    bool WillEnter(std::string_view name) const override;
    bool WillStat(std::string_view name, EntryType type) const override;
    bool Stopped() const override { return recorder_.Stopped(); }

   private:
    bool KeptAtTop(std::string_view name) const {
      return top_ && rules_.keepAtTop && MatchesAny(*rules_.keepAtTop, name);
    }
    const WalkRecorder& recorder_;
    const WalkRules& rules_;
    const bool top_;
  };

  // Why an entry stays that keeps the folder holding it too.
  enum class Kept : uint8_t {
    No,
    Young,  // touched after rules.keepChangedAfter, or held (rules.held) by a process
    InUse,  // a socket of rules.listening, or a held file that keeps its top folder: its
            // folder is in use
  };

  // One folder being walked.
  struct Frame {
    std::unique_ptr<DirectoryReader> owned;  // null for the root, which the caller holds
    DirectoryReader* reader;
    size_t base;       // the length of the walk's path up to this folder's closing "/"
    int record;        // the folder's own record, or -1
    bool young;        // the folder itself was touched after rules.keepChangedAfter
    bool keptYoung;    // something in it stays because it is young or in use
    FolderReadAhead::Folder* ahead = nullptr;  // its subfolders read ahead, if any
    bool lost = false; // closed and not to be reopened: the rest is not searched
    // The file-mask sweep's numbered parts (split_archive_parts.h): the wholes of every one
    // met here, and the records made of them with their wholes.
    std::vector<std::string> partWholes = {};
    std::vector<std::pair<int, std::string>> partRecords = {};
    int firstRecord = 0;  // the first record made below it
    bool inUse = false;   // it holds a listening socket or a held file: nothing below it goes
  };

  void HandleEntry(std::string_view name, EntryType type);
  void Enter(std::string_view name);
  FolderReadAhead::Opened OpenChild(std::string_view name);
  void Leave(bool reopenParent);
  void WithdrawSplitParts(Frame& frame);
  void SpareDescriptors();
  // Notes the folder of frame `frame` as not searched (wholly or in part).
  void NoteNotSearched(size_t frame);
  bool IsClosed(size_t frame) const { return frame > 0 && frame < firstHeld_; }
  // Records the file `name` of `dir`, whose path ending in "/" is `path_` (restored by the
  // caller), unless it stays. A special entry is never recorded.
  Kept RecordFile(DirectoryReader& dir, std::string_view name, EntryType type);
  bool IsYoung(const EntryInfo& info) const;

  WalkRecorder& recorder_;
  const WalkRules& rules_;
  const Filter topFilter_;
  const Filter filter_;
  size_t budget_;            // folders held open at most by the walk itself
  std::vector<Frame> frames_;
  size_t firstHeld_ = 1;     // frames 1 .. firstHeld_-1 are closed; the root is always held
  std::string path_;
  std::optional<FolderReadAhead> ahead_;  // after frames_: its threads end first
};

