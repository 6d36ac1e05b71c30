/*
 * Keeps an in-memory tree of nodes that code under test reads through DirectoryReader, with
 * absolute paths under a fixed root. Tests build the tree and inject failures: unreadable folders,
 * a set number of failing openings, listings cut short, protected folders and mount points. A test
 * can also hold a folder so that any thread opening it blocks until Release. Every opening
 * attempt, the folders open at once and their peak are recorded. All of this is guarded by mutex_,
 * and changed_ wakes the waiters whenever an opening is recorded, a thread starts waiting or a
 * hold is lifted.
 */
#include "support/fake_file_system.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <string_view>
#include <utility>

#include "platform/folder_entries.h"
#include "platform/path_text.h"

namespace sweepline::test {

namespace {

#ifdef _WIN32
// The Windows root carries its trailing separator, which Path relies on; the name used to match
// absolute paths has none.
const char kRoot[] = "F:\\";
const char kRootName[] = "F:";
#else
const char kRoot[] = "/fake";
const char kRootName[] = "/fake";
#endif
// A node whose volume differs from its parent's is a mount point; AddMount gives it kVolume + 1.
constexpr uint32_t kVolume = 1;

// Waits made by the calling thread in held openings.
thread_local uint64_t threadWaits = 0;

// Empty pieces are dropped, so "a//b/" gives {"a", "b"} and "" gives nothing, which Find takes as
// the root.
std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> names;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find(separator, start);
    if (end == std::string::npos) end = text.size();
    if (end > start) names.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return names;
}

}  // namespace

// Nodes are owned by their parent through shared_ptr, and readers hold one too, so a node moved or
// detached while a reader is open stays alive.
struct FakeFileSystem::Node {
  std::string name;
  EntryInfo info;
  Node* parent = nullptr;
  std::vector<std::shared_ptr<Node>> entries;  // in the order the folder keeps them
  bool unreadable = false;
  size_t failedOpenings = 0;  // the next openings that fail
  // The default maximum never cuts the listing short.
  size_t listedEntries = std::numeric_limits<size_t>::max();  // then the listing fails
  bool isProtected = false;

  // Linear search; the first entry with that name wins.
  std::shared_ptr<Node> Child(std::string_view childName) const {
    for (const std::shared_ptr<Node>& entry : entries)
      if (entry->name == childName) return entry;
    return nullptr;
  }
  bool IsMountIn(const Node& folder) const { return info.volume != folder.info.volume; }
};

// The listing is copied when the reader is made, so entries added later are not listed. Stat and
// OpenChild, however, look at the live node.
class FakeFileSystem::Reader final : public DirectoryReader {
 public:
  // Called with the fake's mutex held.
  Reader(FakeFileSystem& fake, std::shared_ptr<Node> node)
      : fake_(fake), node_(std::move(node)), info_(node_->info) {
    // Entries on another volume are reported as directories, so the caller meets them as folders
    // and learns they are mounts only from OpenChild.
    for (const std::shared_ptr<Node>& entry : node_->entries)
      listing_.push_back({entry->name, entry->IsMountIn(*node_) ? EntryType::Directory
                                                                : entry->info.type});
    // For example, listedEntries 2 over five entries gives two names, then false with ReadFailed
    // true.
    listed_ = std::min(node_->listedEntries, listing_.size());
    fake_.Opening(openedAs_ = fake_.RelativeOf(*node_));
  }

  // The destructor takes the mutex itself, which is why OpenChild releases it before replacing
  // `child`. A suspended reader was already closed and is not counted again.
  ~Reader() override {
    std::lock_guard<std::mutex> lock(fake_.mutex_);
    if (open_) fake_.Closing(openedAs_);
  }

  // After ReadWhole the entries come from what it collected, not from the snapshot.
  bool Next(std::string_view& name, EntryType& type) override {
    if (whole_) return read_.Next(name, type);
    if (next_ >= listed_) {
      // A listing that runs to its end returns false without marking a failure.
      failed_ = listed_ < listing_.size();
      return false;
    }
    name = listing_[next_].first;
    type = listing_[next_].second;
    ++next_;
    return true;
  }

  // A lookup already made during ReadWhole is reused, and a name it did not ask about falls back
  // to the live node. Mount points never stat.
  bool Stat(const char* name, EntryInfo& info) override {
    if (whole_) {
      const FolderEntries::Lookup made = read_.Attributes(name, info);
      if (made != FolderEntries::Lookup::NotAsked) return made == FolderEntries::Lookup::Made;
    }
    std::lock_guard<std::mutex> lock(fake_.mutex_);
    const std::shared_ptr<Node> entry = node_->Child(name);
    if (!entry || entry->IsMountIn(*node_)) return false;
    info = entry->info;
    return true;
  }

  // Checks run in a fixed order: closed reader, missing or non-directory entry, mount point, then
  // the unreadable flag and the counted failures. The attempt is recorded first, so Opened() lists
  // failed attempts too.
  OpenResult OpenChild(const char* name, std::unique_ptr<DirectoryReader>& child,
                       EntryInfo& info) const override {
    std::unique_lock<std::mutex> lock(fake_.mutex_);
    fake_.Began(JoinRelative(fake_.RelativeOf(*node_), name));
    if (!open_) return OpenResult::NotDirectory;  // as through a closed descriptor
    const std::shared_ptr<Node> entry = node_->Child(name);
    if (!entry || entry->info.type != EntryType::Directory) return OpenResult::NotDirectory;
    if (entry->IsMountIn(*node_)) return OpenResult::MountPoint;
    // The attributes are filled in before the unreadable checks, so the caller sees them even when
    // Unreadable is returned.
    info = entry->info;
    if (entry->unreadable) return OpenResult::Unreadable;
    // Each failing opening uses up one of the count; with a count of 2, the third opening
    // succeeds.
    if (entry->failedOpenings > 0) {
      --entry->failedOpenings;
      return OpenResult::Unreadable;
    }
    // Open may block here while the folder is held, releasing the mutex as it waits.
    std::unique_ptr<DirectoryReader> opened = fake_.Open(entry, lock);
    lock.unlock();  // a reader `child` held before closes without the lock
    child = std::move(opened);
    return OpenResult::Opened;
  }

  const EntryInfo& Info() const override { return info_; }
  bool ReadFailed() const override { return failed_; }
  // Depends only on whether this folder was protected, not on the entry asked about.
  bool MayRemove(const EntryInfo&) const override { return !node_->isProtected; }

  // After Suspend, OpenChild reports NotDirectory, but Next still reads from the snapshot.
  void Suspend() override {
    std::lock_guard<std::mutex> lock(fake_.mutex_);
    if (open_) fake_.Closing(openedAs_);
    open_ = false;
  }

  // Reopened through `child` only while it is still held by this folder.
  bool Resume(DirectoryReader& child) override {
    std::lock_guard<std::mutex> lock(fake_.mutex_);
    if (open_) return true;
    // Assumes `child` is a Reader of this same fake.
    const auto& below = static_cast<const Reader&>(child);
    // Reopening fails when the child is closed or has been moved out of this folder.
    if (!below.open_ || below.node_->parent != node_.get()) return false;
    fake_.Opening(openedAs_ = fake_.RelativeOf(*node_));
    open_ = true;
    return true;
  }

  // Drains the rest of the listing into read_ in one pass, stating only the non-directories the
  // filter asks for. It enters folders that are not mounts and that the filter accepts. A second
  // call returns false.
  bool ReadWhole(const ReadAheadFilter& filter, std::vector<std::string_view>& subfolders) override {
    if (whole_) return false;
    // If the filter stops early, failed_ stays false because next_ has not reached the cut point.
    for (; next_ < listed_ && !filter.Stopped(); ++next_) {
      const auto& [name, type] = listing_[next_];
      EntryInfo info;
      FolderEntries::Lookup lookup = FolderEntries::Lookup::NotAsked;
      if (type != EntryType::Directory && filter.WillStat(name, type))
        lookup = Stat(name.c_str(), info) ? FolderEntries::Lookup::Made
                                          : FolderEntries::Lookup::Gone;
      const bool entered =
          type == EntryType::Directory && !IsMount(name) && filter.WillEnter(name);
      read_.Add(name, type, entered, lookup, info);
    }
    failed_ = next_ == listed_ && listed_ < listing_.size();
    whole_ = true;
    read_.Subfolders(subfolders);
    return true;
  }

 private:
  // The root's relative path is empty, so its children are joined as "a", not "/a".
  static std::string JoinRelative(const std::string& folder, const char* name) {
    return folder.empty() ? std::string(name) : folder + "/" + name;
  }
  // Takes the mutex, which ReadWhole does not hold while it calls this.
  bool IsMount(const std::string& name) const {
    std::lock_guard<std::mutex> lock(fake_.mutex_);
    const std::shared_ptr<Node> entry = node_->Child(name);
    return entry && entry->IsMountIn(*node_);
  }

  FakeFileSystem& fake_;
  const std::shared_ptr<Node> node_;
  const EntryInfo info_;
  std::string openedAs_;  // the folder's relative path when it was last opened
  std::vector<std::pair<std::string, EntryType>> listing_;  // as the folder was opened
  size_t listed_;  // the entries the listing gives before it fails
  // Index of the next snapshot entry to hand out.
  size_t next_ = 0;
  bool failed_ = false;
  // Cleared by Suspend and set again by Resume.
  bool open_ = true;
  bool whole_ = false;
  FolderEntries read_;
};

// The root takes the first file id and sits on kVolume; nodes made later inherit its volume.
FakeFileSystem::FakeFileSystem() : root_(kRoot), rootNode_(std::make_shared<Node>()) {
  rootNode_->name = kRootName;
  rootNode_->info.type = EntryType::Directory;
  rootNode_->info.volume = kVolume;
  rootNode_->info.fileId = nextId_++;
  rootNode_->info.touched = 1;
  SetReadAhead(0);
}

// Clearing every hold wakes any thread still blocked in Open.
FakeFileSystem::~FakeFileSystem() { ReleaseAll(); }

// For example, "a/b" gives "/fake/a/b" on POSIX and "F:\a\b" on Windows, where the root already
// ends in a separator.
std::string FakeFileSystem::Path(const std::string& relative) const {
  if (relative.empty()) return root_;
  std::string path = root_;
  if (path.back() != kPathSeparator) path += kPathSeparator;
  for (const char c : relative) path += c == '/' ? kPathSeparator : c;
  return path;
}

// Make creates missing parents as folders, and an existing node keeps its type.
void FakeFileSystem::AddFolder(const std::string& relative) { Make(relative, EntryType::Directory); }

void FakeFileSystem::AddFile(const std::string& relative, int64_t size) {
  Make(relative, EntryType::File).info.size = size;
}

void FakeFileSystem::AddLink(const std::string& relative) { Make(relative, EntryType::Link); }

void FakeFileSystem::AddSpecial(const std::string& relative) {
  Make(relative, EntryType::Special);
}

void FakeFileSystem::AddMount(const std::string& relative) {
  // Only this node gets the other volume; entries added under it later inherit kVolume + 1.
  Make(relative, EntryType::Directory).info.volume = kVolume + 1;
}

// A missing entry is made as a file. The reference lets the test change its attributes in place,
// and no lock is taken.
EntryInfo& FakeFileSystem::Attributes(const std::string& relative) {
  return Make(relative, Find(relative) ? Find(relative)->info.type : EntryType::File).info;
}

void FakeFileSystem::MakeUnreadable(const std::string& relative) {
  Make(relative, EntryType::Directory).unreadable = true;
}

void FakeFileSystem::FailOpenings(const std::string& relative, size_t count) {
  Make(relative, EntryType::Directory).failedOpenings = count;
}

void FakeFileSystem::FailListingAfter(const std::string& relative, size_t entries) {
  Make(relative, EntryType::Directory).listedEntries = entries;
}

void FakeFileSystem::Protect(const std::string& relative) {
  Make(relative, EntryType::Directory).isProtected = true;
}

// Does nothing if the source or the target's parent folder is missing, or if the source is the
// root. The node takes the last name of `to` and goes to the end of its new folder's list, while
// open readers keep their old snapshots.
void FakeFileSystem::Move(const std::string& from, const std::string& to) {
  std::lock_guard<std::mutex> lock(mutex_);
  const size_t slash = to.rfind('/');
  Node* source = Find(from);
  Node* target = slash == std::string::npos ? rootNode_.get() : Find(to.substr(0, slash));
  if (!source || !target || !source->parent) return;
  auto& siblings = source->parent->entries;
  const auto at = std::find_if(siblings.begin(), siblings.end(),
                               [&](const std::shared_ptr<Node>& node) { return node.get() == source; });
  std::shared_ptr<Node> moved = *at;
  siblings.erase(at);
  moved->name = slash == std::string::npos ? to : to.substr(slash + 1);
  moved->parent = target;
  target->entries.push_back(moved);
}

// While held, any opening of this relative path blocks in Open until it is released.
void FakeFileSystem::Hold(const std::string& relative) {
  std::lock_guard<std::mutex> lock(mutex_);
  held_.insert(relative);
}

void FakeFileSystem::Release(const std::string& relative) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    held_.erase(relative);
  }
  // Waiters are notified after the mutex is released.
  changed_.notify_all();
}

void FakeFileSystem::ReleaseAll() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    held_.clear();
  }
  changed_.notify_all();
}

// Returns false if no thread is blocked on that folder within a minute.
bool FakeFileSystem::WaitUntilWaiting(const std::string& relative) {
  std::unique_lock<std::mutex> lock(mutex_);
  return WaitFor(lock, [&] { return waiting_.count(relative) != 0; });
}

// Failed attempts count too, since every attempt is recorded before its checks.
bool FakeFileSystem::WaitUntilOpened(const std::string& relative) {
  std::unique_lock<std::mutex> lock(mutex_);
  return WaitFor(lock, [&] {
    return std::find(opened_.begin(), opened_.end(), relative) != opened_.end();
  });
}

// In order of attempt, with repeats kept.
std::vector<std::string> FakeFileSystem::Opened() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return opened_;
}

std::vector<std::string> FakeFileSystem::OpenFolders() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return std::vector<std::string>(openNow_.begin(), openNow_.end());
}

// The largest number of folders open at once since the fake was made.
size_t FakeFileSystem::MostOpen() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return mostOpen_;
}

// Unlike OpenChild, failing or missing folders return nullptr before anything is recorded, and
// counted failures and mounts are not checked. The shared_ptr is fetched again from the parent
// because FindAbsolute returns a raw pointer.
std::unique_ptr<DirectoryReader> FakeFileSystem::OpenDirectory(const std::string& path) {
  std::unique_lock<std::mutex> lock(mutex_);
  Node* node = FindAbsolute(path);
  if (!node || node->info.type != EntryType::Directory || node->unreadable) return nullptr;
  Began(RelativeOf(*node));
  const std::shared_ptr<Node> shared =
      node->parent ? node->parent->Child(node->name) : rootNode_;
  return Open(shared, lock);
}

bool FakeFileSystem::Lookup(const std::string& path, EntryInfo& info) {
  std::lock_guard<std::mutex> lock(mutex_);
  const Node* node = FindAbsolute(path);
  if (!node) return false;
  info = node->info;
  return true;
}

// Counts the calling thread's waits across every fake, because the counter is thread_local.
uint64_t FakeFileSystem::ThreadWaits() const { return threadWaits; }

// The pointer stays valid only while the node is still in the tree.
FakeFileSystem::Node* FakeFileSystem::Find(const std::string& relative) const {
  Node* node = rootNode_.get();
  for (const std::string& name : Split(relative, '/')) {
    const std::shared_ptr<Node> child = node->Child(name);
    if (!child) return nullptr;
    node = child.get();
  }
  return node;
}

// Created nodes take their parent's volume and a fresh file id; only the last name gets `type`.
FakeFileSystem::Node& FakeFileSystem::Make(const std::string& relative, EntryType type) {
  Node* node = rootNode_.get();
  const std::vector<std::string> names = Split(relative, '/');
  for (size_t i = 0; i < names.size(); ++i) {
    std::shared_ptr<Node> child = node->Child(names[i]);
    if (!child) {
      child = std::make_shared<Node>();
      child->name = names[i];
      child->parent = node;
      child->info.type = i + 1 == names.size() ? type : EntryType::Directory;
      child->info.volume = node->info.volume;
      child->info.fileId = nextId_++;
      child->info.touched = 1;
      node->entries.push_back(child);
    }
    node = child.get();
  }
  return *node;
}

// The path must be the root name itself or continue with a separator, so "/fakeX" is rejected. On
// Windows, "F:\a" becomes "/a" before Find.
FakeFileSystem::Node* FakeFileSystem::FindAbsolute(const std::string& path) const {
  const std::string base = kRootName;
  if (path.compare(0, base.size(), base) != 0) return nullptr;
  if (path.size() > base.size() && path[base.size()] != kPathSeparator) return nullptr;
  std::string relative = path.substr(base.size());
  for (char& c : relative)
    if (c == kPathSeparator) c = '/';
  return Find(relative);
}

// Empty for the root.
std::string FakeFileSystem::RelativeOf(const Node& node) const {
  std::string relative;
  for (const Node* at = &node; at->parent; at = at->parent)
    relative = relative.empty() ? at->name : at->name + "/" + relative;
  return relative;
}

// A held folder makes the caller wait. It is counted, added to waiting_ and announced first, so
// WaitUntilWaiting can see it. The wait releases the mutex until Release or ReleaseAll drops the
// hold.
std::unique_ptr<DirectoryReader> FakeFileSystem::Open(const std::shared_ptr<Node>& node,
                                                      std::unique_lock<std::mutex>& lock) {
  const std::string relative = RelativeOf(*node);
  if (held_.count(relative)) {
    ++threadWaits;
    waiting_.insert(relative);
    changed_.notify_all();
    changed_.wait(lock, [&] { return held_.count(relative) == 0; });
    waiting_.erase(waiting_.find(relative));
  }
  return std::make_unique<Reader>(*this, node);
}

// Records every attempt and wakes WaitUntilOpened.
void FakeFileSystem::Began(const std::string& relative) {
  opened_.push_back(relative);
  changed_.notify_all();
}

// Updates the peak each time a folder opens.
void FakeFileSystem::Opening(const std::string& relative) {
  openNow_.insert(relative);
  mostOpen_ = std::max(mostOpen_, openNow_.size());
}

void FakeFileSystem::Closing(const std::string& relative) {
  // Erases only the element found, not every equal one.
  openNow_.erase(openNow_.find(relative));
}

// Gives up after one minute and returns whether `ready` holds at that point.
template <typename Ready>
bool FakeFileSystem::WaitFor(std::unique_lock<std::mutex>& lock, Ready ready) {
  return changed_.wait_for(lock, std::chrono::minutes(1), ready);
}

}  // namespace sweepline::test
