// Reads the folders of a depth-first walk ahead of it, on a few threads of its own, in the
// order the walk will enter them, so that a walk over a cold disk keeps several reads in
// flight instead of waiting for one folder at a time.
//
// Once reading ahead has started, every folder the walk enters is read whole
// (DirectoryReader::ReadWhole), which lists the subfolders the walk will enter. Those wait in
// one list in the walk's own order: a folder's subfolders right after it, before its next
// sibling. The threads take the first one not yet taken, open it through its folder's reader
// (OpenChild, as the walk would) and read it whole; its subfolders follow it in the list. The
// walk takes what it needs from the head of the list, waits for a subfolder being read, and
// reads one nobody has started itself, or one a thread could not open (it may have found no
// descriptor left).
//
// No thread starts while the walk finds every folder in memory and does little else: the
// first starts when the walk had to wait for the disk while opening a folder (it watches the
// folder where it starts and one in eight after it), and another (up to `maxThreads`) each
// time a thread had to wait while all of them were busy. So a walk over
// a cache that holds the tree runs as if alone, however busy the processors. A walk that
// looks up most of the entries it reads (a search that takes nearly everything) is bound by
// those lookups rather than by the disk: once it has made many of them, a thread for each
// other processor starts at once to make them ahead of the walk, and the walk itself, rather
// than wait for a folder a thread is reading, reads the next one nobody has started.
//
// The folders read or being read ahead hold at most `maxFolders` descriptors. As subfolders
// learnt of late come before folders read earlier, at that share the folder read ahead that
// the walk enters last makes way for one it enters sooner: it is closed, and read again (from
// the cache, by then) when its turn comes. So the reads in flight stay those the walk waits
// for next, not those the share happened to let in. No thread outlives the object.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/file_system.h"

class FolderReadAhead {
 public:
  struct Folder;

  // A subfolder as OpenChild gives it, with its place among the folders read ahead.
  struct Opened {
    OpenResult result = OpenResult::NotDirectory;
    std::unique_ptr<DirectoryReader> reader;
    EntryInfo info;
    Folder* folder = nullptr;  // its subfolders as they are read ahead; null when not open
  };

  // `filter` (which must outlive the object) decides for the threads what to read. With
  // `atOnce` all `maxThreads` threads start at once.
  FolderReadAhead(FileSystem& fileSystem, const ReadAheadFilter& filter, size_t maxThreads,
                  size_t maxFolders, bool atOnce);
  ~FolderReadAhead();
  FolderReadAhead(const FolderReadAhead&) = delete;
  FolderReadAhead& operator=(const FolderReadAhead&) = delete;

  // The walk enters the folder `reader` where it starts: reads it whole as `filter` says and
  // queues its subfolders. Null when the reader cannot read ahead.
  Folder* Enter(DirectoryReader& reader, const ReadAheadFilter& filter);

  // The walk's next subfolder, `name` of `parent` (whose reader is `dir`), as read ahead
  // (waiting for a thread that is reading it) or else opened now (and, once reading ahead has
  // started, read whole). `folder` is null for a folder not read whole.
  Opened Open(Folder* parent, const DirectoryReader& dir, std::string_view name);

  // The walk is done with `folder` and is about to close its reader: what was read ahead
  // below it is dropped, and no thread uses the reader any more when this returns.
  void Leave(Folder* folder);

  // The walk is about to close the descriptor of `folder`'s reader: no more of its
  // subfolders are opened ahead; those read already stay.
  void Suspend(Folder* folder);

  // The walk asks for the attributes of an entry (looked up now unless read ahead).
  void NoteLookup() { ++walkLookups_; }

 private:
  struct Slot;
  using Slots = std::list<Slot>;
  struct Batch {
    std::list<Folder> folder;  // one folder
    Slots slots;               // its subfolders
  };

  bool Take(Folder* parent, std::string_view name, Opened& opened);
  Folder* Queue(DirectoryReader& reader, const ReadAheadFilter& filter);
  struct WalkRead {
    std::chrono::steady_clock::time_point start;  // when timed
    uint64_t waits;  // of the walk's thread before, when measured
    bool measured;
    bool timed;
  };
  WalkRead BeginWalkRead();
  void EndWalkRead(const WalkRead& read);
  void Work();
  bool Read(Slots::iterator slot, std::unique_lock<std::mutex>& lock);
  Slots::iterator NextToRead();
  bool GiveUp(Slots::iterator slot);
  static Batch Batched(DirectoryReader& reader, const std::vector<std::string_view>& subfolders);
  Folder* Adopt(Batch& batch, Slots::iterator before);
  void Deliver(Slots::iterator slot, Opened opened, Batch* batch);
  void DropFront(Folder* folder, std::vector<Folder*>& dropped);
  void Forget(Folder* folder);
  void StartThread();
  void StartThreads(size_t count);  // up to `count` in all
  // The walk waits (under `lock`) until `ready` holds; the threads wake it as they deliver.
  template <typename Ready>
  void WalkWaits(std::unique_lock<std::mutex>& lock, Ready ready) {
    walkWaits_ = true;
    ready_.wait(lock, ready);
    walkWaits_ = false;
  }
  void StartForLookups();

  // A read of a folder that takes longer than this may have waited for the disk.
  static constexpr std::chrono::microseconds kSlowRead{50};
  // The walk times one of this many of its own reads.
  static constexpr uint32_t kTimedReads = 8;
  // A walk that has made this many lookups itself, and this many per folder it read, is
  // bound by its lookups.
  static constexpr uint64_t kBusyLookups = 1024;
  static constexpr uint64_t kBusyLookupsPerFolder = 4;

  FileSystem& fileSystem_;
  const ReadAheadFilter& filter_;
  const size_t maxThreads_;
  const size_t maxFolders_;

  std::mutex mutex_;
  std::condition_variable work_;   // the threads wait here for a subfolder to read
  std::condition_variable ready_;  // the walk waits here for the subfolder it needs
  Slots order_;    // subfolders to be entered, in the walk's order
  Slots orphans_;  // subfolders being read that the walk no longer wants
  std::list<Folder> folders_;
  size_t held_ = 0;  // slots being read or read: each may hold a descriptor
  size_t idle_ = 0;  // threads waiting for work
  bool walkWaits_ = false;
  bool lookupBound_ = false;  // the threads started for the walk's lookups
  bool stop_ = false;
  std::vector<std::thread> threads_;
  // Used by the walk's thread alone:
  bool started_ = false;      // a thread has started
  bool measureNext_ = true;  // the last read timed took long, or none was made yet
  uint32_t untimedReads_ = 0;  // since the last one timed
  uint64_t walkLookups_ = 0;  // lookups the walk made itself
  uint64_t walkFolders_ = 0;  // folders the walk opened itself
};
