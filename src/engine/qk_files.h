// The found-file list of one cleaning run.
//
// Records are appended in the order the sweeps find them; once the search has ended they are
// never removed or reordered, so an index stays valid for the life of the list. Storage grows
// in blocks of 100 records that never move: Add leaves every record where it is, while
// Withdraw (search thread only) moves the records after the withdrawn one up by one place.
// The paths live in the list (each folder's text once, then each name), so a record's path
// can be read only while its list lives.
//
// No lock: the search thread fills it, then the window thread reads it and changes ticks,
// then the delete thread sets `Deleted`, then the window thread reads it again. The hand-over
// is the worker's done message.
#pragma once

#include <cstdint>
#include <string>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "config/qk_config.h"
#include "engine/Masks.h"
#include "engine/mask_set.h"
#include "engine/index_set.h"
#include "engine/qk_types.h"
#include "engine/text_arena.h"
#include "platform/file_system.h"

// A number of entries and their size.
struct TQKRecordTotals {
  int count = 0;
  int64_t size = 0;  // bytes
};

// Which records a total takes.
enum class RecordSelection {
  All,         // every record
  Ticked,      // the records ticked for deletion
  Deleted,     // records whose deletion succeeded
  NotDeleted,  // ticked records that were not deleted (failed, or never reached)
};

// Whether `record` is one of `which`.
bool IsSelected(const TQKRecordFile& record, RecordSelection which);

class TQKFileList {
 public:
  // Builds the file-exception masks from config.Settings.Exceptions.FileMasks (taken once).
  // Throws EMaskException when one of them is not a valid mask. `config` must outlive the
  // list: each Add reads DeleteFiles.ConformationDialog of its Settings.
  explicit TQKFileList(const TQKConfig& config);
  ~TQKFileList();
  TQKFileList(const TQKFileList&) = delete;
  TQKFileList& operator=(const TQKFileList&) = delete;

  int Count() const { return count_; }
  // The number of records and the sum of their sizes, kept as records come and go.
  TQKRecordTotals Totals() const { return {count_, totalSize_}; }
  int Capacity() const { return static_cast<int>(blocks_.size()) * kBlockRecords; }
  TQKRecordFile& Items(int i) { return blocks_[i / kBlockRecords][i % kBlockRecords]; }
  const TQKRecordFile& Items(int i) const { return blocks_[i / kBlockRecords][i % kBlockRecords]; }

  // True when the bare name of `path` (after its last "/") matches no file exception.
  bool Accepts(std::string_view path) const;

  // Appends a record unless Accepts(path) is false or the list holds `path` already (a path
  // is recorded once per run: the first sweep that finds it keeps it); returns whether it
  // did. The record is ticked exactly when the review dialog is off. `entry` and `folder` are
  // what the search saw of the entry and of the folder holding it; without them (fileId 0)
  // the record is listed but never deleted.
  bool Add(std::string_view path, int64_t size, uint8_t kind, uint8_t group,
           const EntryInfo& entry = EntryInfo(), const EntryInfo& folder = EntryInfo());

  // Takes back the record at `index` (the later ones move up by one). Only for the search
  // thread while it fills the list, for a folder that turns out to hold what must stay.
  void Withdraw(int index);

  // Appends `path` as a file (kind 0) with its size when something exists there (links not
  // followed), looked up in `fileSystem`; nothing otherwise.
  void AddIfExists(const std::string& path, uint8_t group,
                   FileSystem& fileSystem = FileSystem::Default());
  // AddIfExists for a database and then for its journals ("-wal", "-shm", "-journal"), which
  // must go with it.
  void AddDatabaseIfExists(const std::string& path, uint8_t group,
                           FileSystem& fileSystem = FileSystem::Default());
  // AddIfExists for a history database whose history is removed inside it (acCleanInPlace).
  void AddCleanInPlaceIfExists(const std::string& path, uint8_t group,
                               FileSystem& fileSystem = FileSystem::Default());

  // The browsers that were running during the search and were therefore left alone, each
  // named once, in the order they were met.
  const std::vector<std::string>& RunningBrowsers() const { return runningBrowsers_; }

  // What the search left out because only an administrator could delete it (a normal user's
  // run): how many entries, and their size in bytes.
  const TQKRecordTotals& NeedsAdmin() const { return needsAdmin_; }
  void NoteNeedsAdmin(int64_t size) {
    ++needsAdmin_.count;
    needsAdmin_.size += size;
  }
  void NoteRunningBrowser(const std::string& browser);

  // The detail of why record `index` stayed (delete thread only, while it runs); each distinct
  // detail is kept once, as a run leaves every entry of a drive for the same one.
  void NoteNotDeletedDetail(int index, const TQKNotDeletedDetail& detail);
  // The detail noted for record `index`; null when none.
  const TQKNotDeletedDetail* NotDeletedDetail(int index) const;

 private:
  static constexpr int kBlockRecords = 100;

  // A folder of the records, its text stored once, with the names of its records.
  struct StoredFolder {
    const char* text;            // counted text (text_arena.h)
    TQKIndexSetStore::Set names;  // the folder's records by name, in names_
  };

  // The number in folders_ of the folder part `text` of a path, stored on first use.
  int FolderOf(std::string_view text);
  // The number in folders_ of the folder of record `index`.
  int FolderOfRecord(int index) const;

  const TQKConfig& config_;
  TQKArrayMasks masks_;
  TMaskSet maskSet_;  // masks_ as names are tested against them
  int count_ = 0;
  int64_t totalSize_ = 0;  // of the records, in bytes
  std::vector<std::unique_ptr<TQKRecordFile[]>> blocks_;
  std::vector<std::string> runningBrowsers_;
  TQKRecordTotals needsAdmin_;
  std::vector<TQKNotDeletedDetail> details_;   // each distinct one once
  std::unordered_map<int, uint32_t> detailOf_;  // record index -> index in details_

  TQKTextArena texts_;        // the folders' texts and the names
  std::vector<StoredFolder> folders_;
  TQKIndexSet folderSet_;     // folders_ by text
  int lastFolder_ = -1;       // the folder of the latest Add (walks add folder by folder)
  // The records of each folder by name: a folder's records sit together, so the walk's run of
  // adds to one folder checks for the same path within a few cache lines.
  TQKIndexSetStore names_;
};

// The number and total size of the records of `list` that are `which`.
TQKRecordTotals TotalsOf(const TQKFileList& list, RecordSelection which);
