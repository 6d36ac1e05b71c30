// Reading directories without following anything: every walk of the search reads the file
// system through this interface.
//
// Entries are taken as they are (a symbolic link is a link, never what it points to), and a
// walk never crosses into another mount: opening a subdirectory tells it apart when it is a
// mount point, even a bind mount of the same file system.
//
// A deep walk need not hold a descriptor per level: a reader can close its folder (Suspend)
// and reopen it through a subfolder (Resume), the folder proved to be the same one by its
// identity.
//
// A walk may also read folders ahead of its use on threads of its own: a reader hands its
// subdirectories to other threads (OpenChild is safe for that) and a folder can be read in
// full at once (ReadWhole), with the lookups the walk will ask for made in advance.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// What an entry is.
enum class EntryType : uint8_t {
  File,       // a regular file
  Directory,  // a real directory (a link to one is a Link)
  Link,       // a symbolic link; never followed
  Special,    // a socket, FIFO or device node; the engine never records one
};

// Attributes of one entry, links not followed.
struct EntryInfo {
  EntryType type = EntryType::Special;
  int64_t size = 0;            // bytes of a regular file; 0 for anything else
  bool readOnly = false;       // the entry has no write permission bit at all
  bool sticky = false;         // the sticky bit is set
  bool systemAccount = false;  // owned by a system account (a user id below UID_MIN)
  bool otherUser = false;      // owned by another user while the process is not root
  uint32_t volume = 0;         // the file system it lies on (device number, volume serial)
  uint64_t fileId = 0;         // its number on that file system (inode, file id); never 0
  // The newest of its last access, last change of contents and last change of status
  // (Windows: creation, last write, last access), seconds since 1970 (UTC): how long it has
  // been left alone.
  int64_t touched = 0;
};

// The outcome of opening a subdirectory.
enum class OpenResult : uint8_t {
  Opened,        // the subdirectory is open
  MountPoint,    // a directory of another mount: never to be entered nor recorded
  Unreadable,    // a directory of the same mount that cannot be read (permissions)
  NotDirectory,  // gone, or not a real directory (a link to one included)
};

// What a walk will do with the entries of a folder read ahead of it. Called from the threads
// that read ahead, at the same time as the walk runs: it must only read what stays unchanged.
class ReadAheadFilter {
 public:
  virtual ~ReadAheadFilter() = default;
  // Whether the walk will enter the subdirectory `name`: only those are worth reading ahead.
  virtual bool WillEnter(std::string_view name) const = 0;
  // Whether the walk will ask for the attributes (Stat) of the entry `name` of type `type`.
  virtual bool WillStat(std::string_view name, EntryType type) const = 0;
  // Whether the walk has ended and a reading may stop halfway.
  virtual bool Stopped() const = 0;
};

// One open directory. One thread uses a reader at a time (it may be handed to another thread
// through a synchronised hand-over); OpenChild and Info may in addition be called by other
// threads at the same time, except while the using thread calls Suspend or Resume or destroys
// the reader. Closing happens on destruction.
class DirectoryReader {
 public:
  virtual ~DirectoryReader() = default;

  // The next entry other than "." and "..", in the order the file system keeps them. `name`
  // is NUL-terminated and stays valid until the next call of Next. `type` is what the
  // directory says, or what a lookup says when the directory does not tell. False at the end
  // or when reading fails.
  virtual bool Next(std::string_view& name, EntryType& type) = 0;

  // Attributes of the entry `name` (NUL-terminated, no "/") of this directory. False when it
  // is gone or cannot be looked up.
  virtual bool Stat(const char* name, EntryInfo& info) = 0;

  // Opens the entry `name` (NUL-terminated, no "/") of this directory as a directory of the
  // same mount. `child` is set only for Opened; `info` holds the subdirectory's attributes
  // for Opened and Unreadable.
  virtual OpenResult OpenChild(const char* name, std::unique_ptr<DirectoryReader>& child,
                               EntryInfo& info) const = 0;

  // Attributes of this directory itself.
  virtual const EntryInfo& Info() const = 0;

  // Whether the last Next ended because reading the directory failed, not at its end.
  virtual bool ReadFailed() const { return false; }

  // Closes the open directory: the entries Next has not given yet are read now and kept,
  // and Next goes on giving them. Until Resume succeeds only Next, ReadFailed and Info may be
  // used. A reader that holds nothing worth sparing keeps its directory open.
  virtual void Suspend() {}

  // Reopens the directory after Suspend through `child`, an open subdirectory of it that
  // this reader opened. False when the directory holding `child` is no longer this
  // directory (moved away, replaced) or cannot be opened; the reader then stays closed.
  virtual bool Resume(DirectoryReader& /*child*/) { return true; }

  // Whether the process may remove the entry of this directory whose attributes are `entry`:
  // the directory is writable to it and, when sticky, the entry or the directory is its own.
  virtual bool MayRemove(const EntryInfo& /*entry*/) const { return true; }

  // Reads now what Next has not given yet, on the calling thread: every entry, and the
  // attributes of those `filter` says the walk will ask for, which Stat then gives when asked
  // right after Next gave the entry. Appends the names of the subdirectories the walk will
  // enter to `subfolders`, in the order Next gives them; they stay valid as long as the
  // reader. False when this reader cannot read ahead: it then reads as Next goes.
  virtual bool ReadWhole(const ReadAheadFilter& /*filter*/,
                         std::vector<std::string_view>& /*subfolders*/) {
    return false;
  }
};

// The file system of the machine.
class FileSystem {
 public:
  // The process's file system; lives as long as the process; any thread may use it.
  static FileSystem& Default();

  virtual ~FileSystem() = default;

  // Opens the directory at the absolute `path`; its last component is not followed (a link
  // there fails). Null when it is missing, not a directory or unreadable.
  virtual std::unique_ptr<DirectoryReader> OpenDirectory(const std::string& path) = 0;

  // Attributes of what is at the absolute `path`, its last component not followed. False
  // when nothing is there or it cannot be looked up.
  virtual bool Lookup(const std::string& path, EntryInfo& info) = 0;

  // How many directories one walk may hold open at a time, given the process's limit of
  // open files.
  virtual size_t HeldFolderBudget() const { return 256; }

  // How a walk reads folders ahead: on up to `threads` threads of its own (0: it reads them
  // itself as it goes), which start as the disk proves slow or, `atOnce`, with the walk.
  // Any thread may ask; set it before a walk starts. The environment sets it first:
  // SWEEPLINE_READ_AHEAD_THREADS the threads (default 16, of which a walk uses one for each 8
  // descriptors its folders read ahead may hold; 0 switches reading ahead off),
  // SWEEPLINE_READ_AHEAD_AT_ONCE=1 starts them with the walk.
  struct ReadAheadSetting {
    size_t threads;
    bool atOnce;
  };
  ReadAheadSetting ReadAhead() const {
    return {readAheadThreads_.load(std::memory_order_relaxed),
            readAheadAtOnce_.load(std::memory_order_relaxed)};
  }
  void SetReadAhead(size_t threads, bool atOnce = false) {
    readAheadThreads_.store(threads, std::memory_order_relaxed);
    readAheadAtOnce_.store(atOnce, std::memory_order_relaxed);
  }

  // How many times the calling thread has waited for the file system or another thread so
  // far: a thread that read a folder without waiting found it in memory. 0 where unknown.
  virtual uint64_t ThreadWaits() const { return 0; }

 protected:
  FileSystem();

  std::atomic<size_t> readAheadThreads_{0};
  std::atomic<bool> readAheadAtOnce_{false};
};
