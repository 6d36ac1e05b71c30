#include "engine/folder_read_ahead.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

namespace {

// `filter` for a folder the walk reads on its own thread: a lookup made while reading it
// would come no earlier than the walk's own, and would test the name twice.
class WithoutLookups final : public ReadAheadFilter {
 public:
  explicit WithoutLookups(const ReadAheadFilter& filter) : filter_(filter) {}
  bool WillEnter(std::string_view name) const override { return filter_.WillEnter(name); }
  bool WillStat(std::string_view, EntryType) const override { return false; }
  bool Stopped() const override { return filter_.Stopped(); }

 private:
  const ReadAheadFilter& filter_;
};

}  // namespace

// A folder whose subfolders are read ahead.
struct FolderReadAhead::Folder {
  DirectoryReader* reader = nullptr;
  std::unique_ptr<DirectoryReader> owned;  // read ahead and not taken by the walk yet
  std::list<Folder>::iterator self;
  int reading = 0;         // its subfolders being opened through its reader right now
  bool dropped = false;    // the walk will not take it: it goes once nobody reads through it
  bool suspended = false;  // its reader's descriptor is closed: nothing is opened through it
};

// A subfolder the walk will enter.
struct FolderReadAhead::Slot {
  enum class State : uint8_t { Queued, Reading, Read };
  Folder* parent;
  std::string_view name;  // NUL-terminated, in the parent's reader
  State state = State::Queued;
  bool dropped = false;    // being read, and nobody wants it any more
  bool walkOpens = false;  // a thread could not open it: left to the walk
  Opened opened;           // once read; the reader is in opened.folder->owned when it has one
};

FolderReadAhead::FolderReadAhead(FileSystem& fileSystem, const ReadAheadFilter& filter,
                                 size_t maxThreads, size_t maxFolders, bool atOnce)
    : fileSystem_(fileSystem),
      filter_(filter),
      maxThreads_(maxThreads),
      maxFolders_(maxFolders < 1 ? 1 : maxFolders) {
  std::lock_guard<std::mutex> lock(mutex_);
  if (atOnce) StartThreads(maxThreads_);
  started_ = !threads_.empty();
}

FolderReadAhead::~FolderReadAhead() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stop_ = true;
  }
  work_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

FolderReadAhead::Folder* FolderReadAhead::Enter(DirectoryReader& reader,
                                                const ReadAheadFilter& filter) {
  const WalkRead read = BeginWalkRead();
  Folder* folder = Queue(reader, WithoutLookups(filter));
  EndWalkRead(read);
  return folder;
}

FolderReadAhead::Opened FolderReadAhead::Open(Folder* parent, const DirectoryReader& dir,
                                              std::string_view name) {
  Opened opened;
  if (Take(parent, name, opened)) return opened;
  StartForLookups();
  const WalkRead read = BeginWalkRead();
  opened.result = dir.OpenChild(name.data(), opened.reader, opened.info);
  EndWalkRead(read);
  // Until a thread runs, the walk reads as it goes, as without reading ahead.
  if (opened.reader && started_) opened.folder = Queue(*opened.reader, WithoutLookups(filter_));
  return opened;
}

// Until the first thread starts, the walk watches its own reads (the folder where it starts,
// then the opening of each subfolder): the first one that waited for the disk starts it.
// Counting a thread's waits costs two calls, so a read is measured only after one that took
// long on the clock (a busy processor may have made it so); and the clock is read for one
// read in kTimedReads only, as on a disk that makes the walk wait most reads are slow.
FolderReadAhead::WalkRead FolderReadAhead::BeginWalkRead() {
  WalkRead read{{}, 0, measureNext_ && !started_, false};
  if (read.measured) {
    read.waits = fileSystem_.ThreadWaits();
  } else if (!started_ && ++untimedReads_ >= kTimedReads) {
    untimedReads_ = 0;
    read.timed = true;
    read.start = std::chrono::steady_clock::now();
  }
  return read;
}

void FolderReadAhead::EndWalkRead(const WalkRead& read) {
  if (started_) return;
  measureNext_ = false;
  if (read.timed) {
    measureNext_ = std::chrono::steady_clock::now() - read.start > kSlowRead;
  } else if (read.measured && fileSystem_.ThreadWaits() > read.waits) {
    std::lock_guard<std::mutex> lock(mutex_);
    StartThread();
    started_ = true;
  }
}

void FolderReadAhead::StartForLookups() {
  if (started_) return;
  ++walkFolders_;
  if (walkLookups_ < kBusyLookups || walkLookups_ < kBusyLookupsPerFolder * walkFolders_)
    return;
  const size_t processors = std::thread::hardware_concurrency();
  if (processors < 2) return;
  // The walk reads too: one thread for each other processor.
  std::lock_guard<std::mutex> lock(mutex_);
  StartThreads(std::min(processors - 1, maxThreads_));
  started_ = true;
  lookupBound_ = true;
}

// Reads `reader` whole; its subfolders come before everything still waiting, as the walk
// enters them next.
FolderReadAhead::Folder* FolderReadAhead::Queue(DirectoryReader& reader,
                                                const ReadAheadFilter& filter) {
  std::vector<std::string_view> subfolders;
  if (!reader.ReadWhole(filter, subfolders)) return nullptr;
  Batch batch = Batched(reader, subfolders);
  Folder* folder;
  size_t wake;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    folder = Adopt(batch, order_.begin());
    wake = std::min(idle_, subfolders.size());
  }
  for (size_t woken = 0; woken < wake; ++woken) work_.notify_one();
  return folder;
}

// The node of a folder read whole and those of its subfolders, made before the lock is taken
// so that nobody waits for the allocations.
FolderReadAhead::Batch FolderReadAhead::Batched(DirectoryReader& reader,
                                                const std::vector<std::string_view>& subfolders) {
  Batch batch;
  Folder* folder = &batch.folder.emplace_back();
  folder->reader = &reader;
  for (std::string_view name : subfolders)
    batch.slots.push_back(Slot{folder, name, Slot::State::Queued, false, false, {}});
  return batch;
}

// Takes `batch` in: its folder among the folders, its subfolders before `before`.
FolderReadAhead::Folder* FolderReadAhead::Adopt(Batch& batch, Slots::iterator before) {
  folders_.splice(folders_.end(), batch.folder);
  Folder* folder = &folders_.back();
  folder->self = std::prev(folders_.end());
  order_.splice(before, batch.slots);
  return folder;
}

bool FolderReadAhead::Take(Folder* parent, std::string_view name, Opened& opened) {
  Slots taken;  // freed once the lock is released
  std::unique_lock<std::mutex> lock(mutex_);
  if (order_.empty()) return false;
  const Slots::iterator slot = order_.begin();
  if (slot->parent != parent || slot->name != name) return false;
  if (slot->state == Slot::State::Queued) {  // nobody has started it: the walk reads it
    taken.splice(taken.end(), order_, slot);
    return false;
  }
  // A walk bound by its lookups reads what nobody has started yet rather than sleep.
  Slots::iterator other;
  while (lookupBound_ && slot->state == Slot::State::Reading &&
         (other = NextToRead()) != order_.end())
    Read(other, lock);
  WalkWaits(lock, [&] { return slot->state != Slot::State::Reading; });
  if (slot->state == Slot::State::Queued) {  // left to the walk after all
    taken.splice(taken.end(), order_, slot);
    return false;
  }
  opened = std::move(slot->opened);
  if (opened.folder) opened.reader = std::move(opened.folder->owned);
  taken.splice(taken.end(), order_, slot);
  --held_;
  const bool wake = idle_ > 0;
  lock.unlock();
  if (wake) work_.notify_one();
  return true;
}

void FolderReadAhead::Leave(Folder* folder) {
  if (folder == nullptr) return;
  std::unique_lock<std::mutex> lock(mutex_);
  const size_t held = held_;
  std::vector<Folder*> dropped;
  DropFront(folder, dropped);
  for (Folder* gone : dropped)
    if (gone->reading == 0) Forget(gone);
  WalkWaits(lock, [&] { return folder->reading == 0; });
  Forget(folder);
  if (held_ < held && idle_ > 0) work_.notify_all();
}

void FolderReadAhead::Suspend(Folder* folder) {
  if (folder == nullptr) return;
  std::unique_lock<std::mutex> lock(mutex_);
  folder->suspended = true;
  for (auto slot = order_.begin(); slot != order_.end();) {
    if (slot->parent == folder && slot->state == Slot::State::Queued)
      slot = order_.erase(slot);
    else
      ++slot;
  }
  WalkWaits(lock, [&] { return folder->reading == 0; });
}

void FolderReadAhead::Work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    Slots::iterator slot;
    while (!stop_ && (slot = NextToRead()) == order_.end()) {
      ++idle_;
      work_.wait(lock);
      --idle_;
    }
    if (stop_) return;
    const bool waited = Read(slot, lock);
    // Waiting for the disk while nobody is free to ask it for the next folder: one more
    // reader keeps one more request in flight. Where the readers are bound by lookups, only
    // if the walk is left waiting too (it reads itself as long as there is anything to read).
    if (waited && idle_ == 0 && (!lookupBound_ || walkWaits_) && threads_.size() < maxThreads_ &&
        NextToRead() != order_.end())
      StartThread();
  }
}

// Reads the queued `slot`, releasing `lock` meanwhile; returns whether the calling thread
// waited for the disk (or anything else) while reading, while more threads may start.
bool FolderReadAhead::Read(Slots::iterator slot, std::unique_lock<std::mutex>& lock) {
  slot->state = Slot::State::Reading;
  ++held_;
  Folder* parent = slot->parent;
  ++parent->reading;
  const char* name = slot->name.data();
  // Only a wait that may start another thread is counted (two calls for each folder).
  const bool counted = threads_.size() < maxThreads_;
  lock.unlock();

  const uint64_t waitsBefore = counted ? fileSystem_.ThreadWaits() : 0;
  Opened opened;
  std::vector<std::string_view> subfolders;
  opened.result = parent->reader->OpenChild(name, opened.reader, opened.info);
  const bool whole = opened.reader && opened.reader->ReadWhole(filter_, subfolders);
  const bool waited = counted && fileSystem_.ThreadWaits() > waitsBefore;
  std::optional<Batch> batch;
  if (whole) batch = Batched(*opened.reader, subfolders);

  lock.lock();
  --parent->reading;
  Deliver(slot, std::move(opened), batch ? &*batch : nullptr);
  if (parent->dropped && parent->reading == 0) Forget(parent);
  // Those woken once the lock is free, so that they need not wait for it: the walk, and the
  // threads idle at the share, as new subfolders may come before folders read ahead.
  const size_t wake = std::min(idle_, subfolders.size());
  if (walkWaits_ || wake > 0) {
    lock.unlock();
    if (walkWaits_) ready_.notify_all();
    for (size_t woken = 0; woken < wake; ++woken) work_.notify_one();
    lock.lock();
  }
  return waited;
}

// The first folder nobody has started, if a descriptor is free for it. At the share, the
// folder read ahead that the walk will enter last gives its descriptor up when that is after
// this one: the threads always read what the walk needs soonest, however many folders the
// walk learns of late (a folder's subfolders come before everything read after it).
FolderReadAhead::Slots::iterator FolderReadAhead::NextToRead() {
  Slots::iterator first = order_.begin();
  while (first != order_.end() && (first->state != Slot::State::Queued || first->walkOpens))
    ++first;
  if (first == order_.end() || held_ < maxFolders_) return first;
  for (auto slot = std::prev(order_.end()); slot != first; --slot) {
    if (slot->state == Slot::State::Queued) continue;
    return GiveUp(slot) ? first : order_.end();
  }
  return order_.end();
}

// The folder at `slot`, the last one read or being read, is read again later, if read
// already and its folder can still open it: its descriptor closes and its subfolders, none of
// them read yet, are forgotten. The cache keeps what was read, so reading it again costs
// little.
bool FolderReadAhead::GiveUp(Slots::iterator slot) {
  if (slot->state != Slot::State::Read || slot->parent->suspended) return false;
  if (Folder* folder = slot->opened.folder) {
    while (std::next(slot) != order_.end() && std::next(slot)->parent == folder)
      order_.erase(std::next(slot));
    Forget(folder);
  }
  slot->opened = Opened();
  slot->state = Slot::State::Queued;
  --held_;
  return true;
}

void FolderReadAhead::Deliver(Slots::iterator slot, Opened opened, Batch* batch) {
  if (slot->dropped) {  // the reader closes with `opened`
    orphans_.erase(slot);
    --held_;
    return;
  }
  if (opened.result == OpenResult::Unreadable) {
    // Perhaps this thread found no descriptor left: the walk, holding its own, tries again.
    slot->state = Slot::State::Queued;
    slot->walkOpens = true;
    --held_;
    return;
  }
  if (batch) {
    Folder* folder = Adopt(*batch, std::next(slot));
    folder->owned = std::move(opened.reader);
    opened.folder = folder;
  }
  slot->opened = std::move(opened);
  slot->state = Slot::State::Read;
}

// Drops the slots at the head of the list that belong below `folder`: its subfolders and,
// right after each, what was read ahead below it.
void FolderReadAhead::DropFront(Folder* folder, std::vector<Folder*>& dropped) {
  while (!order_.empty()) {
    const Slots::iterator slot = order_.begin();
    if (slot->parent != folder && !slot->parent->dropped) return;
    switch (slot->state) {
      case Slot::State::Queued:
        order_.erase(slot);
        break;
      case Slot::State::Reading:
        slot->dropped = true;
        orphans_.splice(orphans_.end(), order_, slot);
        break;
      case Slot::State::Read:
        --held_;
        if (Folder* below = slot->opened.folder) {
          below->dropped = true;
          dropped.push_back(below);
        }
        order_.erase(slot);
        break;
    }
  }
}

void FolderReadAhead::Forget(Folder* folder) { folders_.erase(folder->self); }

void FolderReadAhead::StartThread() {
  if (!stop_) threads_.emplace_back([this] { Work(); });
}

void FolderReadAhead::StartThreads(size_t count) {
  while (!stop_ && threads_.size() < count) StartThread();
}
