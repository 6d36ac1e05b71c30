// A file system in memory, for tests of the walk and of reading ahead without root, mounts or
// disks: folders, files, links and special entries with identities, mounts, unreadable
// folders and listings that fail halfway, folders moved while a walk runs, and reads that
// wait until the test lets them go on (a slow disk on demand). It counts the folders held
// open and logs every folder opened, so that a test can see what the walk and the threads
// reading ahead did.
//
// The tree is built with paths relative to the fake's root, "/" between names, before a walk
// starts; Move may also be called while one runs. Any thread may use the fake.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/file_system.h"

namespace sweepline::test {

class FakeFileSystem : public FileSystem {
 public:
  FakeFileSystem();
  ~FakeFileSystem() override;

  // The absolute path of `relative` ("" for the root), as the engine writes paths.
  std::string Path(const std::string& relative) const;

  // Adds an entry; missing folders above it are added too. Every entry gets an identity of
  // its own on the root's volume.
  void AddFolder(const std::string& relative);
  void AddFile(const std::string& relative, int64_t size = 1);
  void AddLink(const std::string& relative);
  void AddSpecial(const std::string& relative);
  // A folder that is the root of another mount (a volume of its own).
  void AddMount(const std::string& relative);
  // The attributes of an entry, to change before a walk (owner, age, read-only, ...).
  EntryInfo& Attributes(const std::string& relative);
  // The folder exists but cannot be listed.
  void MakeUnreadable(const std::string& relative);
  // The next `count` openings of the folder fail as those of an unreadable one, as they do
  // when the process has no descriptor left; later ones succeed.
  void FailOpenings(const std::string& relative, size_t count);
  // Listing the folder gives its first `entries` entries, then fails.
  void FailListingAfter(const std::string& relative, size_t entries);
  // Entries of the folder may be removed only by an administrator.
  void Protect(const std::string& relative);
  // Moves the entry to `to` (whose folder must exist), as a rename would: open readers keep
  // their folders.
  void Move(const std::string& from, const std::string& to);
  // How many folders a walk may hold open (HeldFolderBudget).
  void SetBudget(size_t folders) { budget_ = folders; }

  // Opening the folder waits until it is released; the thread counts one wait.
  void Hold(const std::string& relative);
  void Release(const std::string& relative);
  void ReleaseAll();
  // Waits until a thread waits in the opening of the held folder; false after a minute.
  bool WaitUntilWaiting(const std::string& relative);
  // Waits until the opening of the folder has begun; false after a minute.
  bool WaitUntilOpened(const std::string& relative);

  // Every folder whose opening began, relative, in that order.
  std::vector<std::string> Opened() const;
  // The folders open now (neither closed nor suspended), relative, sorted.
  std::vector<std::string> OpenFolders() const;
  // The most folders open at once so far.
  size_t MostOpen() const;

  std::unique_ptr<DirectoryReader> OpenDirectory(const std::string& path) override;
  bool Lookup(const std::string& path, EntryInfo& info) override;
  size_t HeldFolderBudget() const override { return budget_; }
  uint64_t ThreadWaits() const override;

 private:
  struct Node;
  class Reader;

  Node* Find(const std::string& relative) const;  // null when missing
  Node& Make(const std::string& relative, EntryType type);
  Node* FindAbsolute(const std::string& path) const;
  std::string RelativeOf(const Node& node) const;
  // Opens the folder `node` for a reader (null when it is no readable folder), waiting while
  // it is held; `lock` holds mutex_.
  std::unique_ptr<DirectoryReader> Open(const std::shared_ptr<Node>& node,
                                        std::unique_lock<std::mutex>& lock);
  void Began(const std::string& relative);    // the opening of a folder begins
  void Opening(const std::string& relative);  // a reader holds the folder open now
  void Closing(const std::string& relative);
  template <typename Ready>
  bool WaitFor(std::unique_lock<std::mutex>& lock, Ready ready);

  const std::string root_;
  std::shared_ptr<Node> rootNode_;
  uint64_t nextId_ = 1;
  size_t budget_ = 256;
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::set<std::string> held_;
  std::multiset<std::string> waiting_;
  std::vector<std::string> opened_;
  std::multiset<std::string> openNow_;
  size_t mostOpen_ = 0;
};

}  // namespace sweepline::test
