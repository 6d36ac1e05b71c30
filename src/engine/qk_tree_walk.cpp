// The directory walk under every sweep that goes into subfolders. It is the hot path of the
// file-mask sweep: one path buffer per walk, a lookup only for entries that will be recorded
// (or whose owner decides), and the current folder offered to the owner only when it asks.
//
// The walk keeps its own stack of folders, so no depth of folders can exhaust the thread's
// stack, and holds only so many of them open: the folders between the walk's root and the
// deepest held ones let go of their descriptors and are taken up again, proved to be the same
// folders, on the way back.
//
// Where the file system can, the folders are read ahead of the walk on threads of its own
// (FolderReadAhead); the walk takes each folder from there as it enters it, and what it
// records, in which order, stays what it would record reading every folder itself.
#include "engine/qk_thread_find.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "engine/folder_read_ahead.h"
#include "engine/split_archive_parts.h"
#include "platform/path_text.h"

namespace {

// The share of the walk's descriptors that folders read ahead may hold.
size_t ReadAheadShare(size_t budget) { return budget / 4 > 0 ? budget / 4 : 1; }

}  // namespace

class TQKThreadFind::TreeWalk {
 public:
  TreeWalk(TQKThreadFind& thread, const WalkRules& rules);

  void Run(DirectoryReader& root, const std::string& dir);

 private:
  // Which entries the walk enters or looks up, in the walked folder itself (`top`) or a
  // folder below it; the walk and the threads reading ahead ask the same.
  class Filter final : public ReadAheadFilter {
   public:
    Filter(const TQKThreadFind& thread, const WalkRules& rules, bool top)
        : thread_(thread), rules_(rules), top_(top) {}
    bool WillEnter(std::string_view name) const override {
      return !KeptAtTop(name) && !MatchesAny(thread_.directoryExceptions_, name) &&
             (rules_.enterTrash || !thread_.IsTrashName(name));
    }
    bool WillStat(std::string_view name, EntryType type) const override {
      return !KeptAtTop(name) && thread_.WantsFile(name, type, rules_);
    }
    bool Stopped() const override { return thread_.Terminated(); }

   private:
    bool KeptAtTop(std::string_view name) const {
      return top_ && rules_.keepAtTop && MatchesAny(*rules_.keepAtTop, name);
    }
    const TQKThreadFind& thread_;
    const WalkRules& rules_;
    const bool top_;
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
    bool lost = false; // let go of and not to be taken up again: the rest is not searched
    // The file-mask sweep's numbered parts (split_archive_parts.h): the wholes of every one
    // met here, and the records made of them.
    std::vector<std::string> partWholes = {};
    std::vector<int> partRecords = {};
    int firstRecord = 0;  // the first record made below it
    bool inUse = false;   // it holds a listening socket: nothing below it goes
  };

  void HandleEntry(std::string_view name, EntryType type);
  void Enter(std::string_view name);
  FolderReadAhead::Opened OpenChild(std::string_view name);
  void Leave(bool resumeParent);
  void WithdrawSplitParts(Frame& frame);
  void SpareDescriptors();
  // Notes the folder of frame `frame` as not searched (wholly or in part).
  void NoteNotSearched(size_t frame);
  bool IsSuspended(size_t frame) const { return frame > 0 && frame < firstHeld_; }

  TQKThreadFind& thread_;
  const WalkRules& rules_;
  const Filter topFilter_;
  const Filter filter_;
  size_t budget_;            // folders held open at most by the walk itself
  std::vector<Frame> frames_;
  size_t firstHeld_ = 1;     // frames 1 .. firstHeld_-1 are suspended; the root is always held
  std::string path_;
  std::optional<FolderReadAhead> ahead_;  // after frames_: its threads end first
};

TQKThreadFind::TreeWalk::TreeWalk(TQKThreadFind& thread, const WalkRules& rules)
    : thread_(thread),
      rules_(rules),
      topFilter_(thread, rules, true),
      filter_(thread, rules, false) {
  FileSystem& fileSystem = FileSystem::Default();
  budget_ = fileSystem.HeldFolderBudget();
  const FileSystem::ReadAheadSetting setting = fileSystem.ReadAhead();
  if (setting.threads > 0) {
    const size_t share = ReadAheadShare(budget_);
    budget_ = budget_ > share + 1 ? budget_ - share : 1;
    ahead_.emplace(fileSystem, filter_, setting.threads, share, setting.atOnce);
  }
}

void TQKThreadFind::WalkFrom(const std::string& dir, const WalkRules& rules) {
  auto reader = FileSystem::Default().OpenDirectory(dir);
  if (reader) WalkReader(*reader, dir, rules);
}

void TQKThreadFind::WalkReader(DirectoryReader& dir, const std::string& path,
                               const WalkRules& rules) {
  TreeWalk(*this, rules).Run(dir, path);
}

void TQKThreadFind::TreeWalk::Run(DirectoryReader& root, const std::string& dir) {
  path_ = dir;
  if (path_.back() != kPathSeparator) path_ += kPathSeparator;
  path_.reserve(4096);
  frames_.push_back(Frame{nullptr, &root, path_.size(), -1, false, false});
  frames_.back().firstRecord = thread_.list_.Count();
  if (ahead_) frames_.back().ahead = ahead_->Enter(root, topFilter_);
  while (!frames_.empty()) {
    std::string_view name;
    EntryType type;
    const Frame& top = frames_.back();
    if (!top.lost && top.reader->Next(name, type)) {
      const size_t depth = frames_.size();
      HandleEntry(name, type);
      if (frames_.size() > depth) continue;  // entered: its entries come first
    } else {
      if (top.reader->ReadFailed()) NoteNotSearched(frames_.size() - 1);
      Leave(true);
      if (frames_.empty()) break;
    }
    path_.resize(frames_.back().base);
    if (thread_.Terminated()) {
      while (!frames_.empty()) Leave(false);
    }
  }
}

void TQKThreadFind::TreeWalk::HandleEntry(std::string_view name, EntryType type) {
  const Filter& filter = frames_.size() == 1 ? topFilter_ : filter_;
  if (type == EntryType::Directory) {
    if (filter.WillEnter(name)) Enter(name);
    return;
  }
  Frame& frame = frames_.back();
  const bool part = rules_.files == FileRule::SearchMasks && IsNumberedPart(name);
  if (part) frame.partWholes.emplace_back(PartWhole(name));
  if (filter.WillStat(name, type)) {
    if (ahead_) ahead_->NoteLookup();
    const int before = thread_.list_.Count();
    const Kept kept = thread_.RecordFile(*frame.reader, name, type, path_, rules_);
    frame.keptYoung |= kept != Kept::No;
    frame.inUse |= kept == Kept::InUse;
    if (part && thread_.list_.Count() > before) frame.partRecords.push_back(before);
  }
}

// Records the subfolder `name` where the rules say so and, when it can be read, pushes it.
void TQKThreadFind::TreeWalk::Enter(std::string_view name) {
  DirectoryReader& dir = *frames_.back().reader;
  FolderReadAhead::Opened opened = OpenChild(name);
  const EntryInfo& info = opened.info;
  if (opened.result == OpenResult::MountPoint) return;
  if (opened.result == OpenResult::NotDirectory) {
    // Listed as a folder, gone or replaced since.
    thread_.notSearched_.push_back(path_ + std::string(name));
    return;
  }
  if ((rules_.skipOtherUsers && info.otherUser) ||
      (!rules_.enterTrash && thread_.IsHomeTrash(name, info, path_))) {
    if (ahead_) ahead_->Leave(opened.folder);
    return;
  }
  path_.append(name);
  int record = -1;
  if (rules_.recordDirectories) {
    TQKFileList& list = thread_.list_;
    if (!dir.MayRemove(info))
      list.NoteNeedsAdmin(0);
    else if (list.Add(path_, 0, kKindDirectory, rules_.group, info, dir.Info()))
      record = list.Count() - 1;
  }
  thread_.OfferCurrentPath(path_);
  if (!opened.reader) {  // unreadable: nothing below it can be recorded
    thread_.notSearched_.push_back(path_);
    return;
  }
  const bool held = rules_.heldKeepsTopFolder && rules_.held->Holds(path_, info);
  path_.push_back(kPathSeparator);
  DirectoryReader* reader = opened.reader.get();
  frames_.push_back(Frame{std::move(opened.reader), reader, path_.size(), record,
                          IsYoung(info, rules_), held, opened.folder});
  frames_.back().firstRecord = thread_.list_.Count();
  frames_.back().inUse = held;
  SpareDescriptors();
}

// The subfolder `name` of the deepest folder.
FolderReadAhead::Opened TQKThreadFind::TreeWalk::OpenChild(std::string_view name) {
  const Frame& frame = frames_.back();
  if (ahead_) return ahead_->Open(frame.ahead, *frame.reader, name);
  FolderReadAhead::Opened opened;
  opened.result = frame.reader->OpenChild(name.data(), opened.reader, opened.info);
  return opened;
}

// Ends the deepest folder. A folder goes only with everything in it: one that keeps a young
// entry withdraws its record, and so do the folders above it. A folder in use (below the
// walked one) withdraws everything recorded below it too.
void TQKThreadFind::TreeWalk::Leave(bool resumeParent) {
  const size_t last = frames_.size() - 1;
  Frame& frame = frames_[last];
  if (ahead_) ahead_->Leave(frame.ahead);
  WithdrawSplitParts(frame);
  if (frame.inUse && last > 0) {
    TQKFileList& list = thread_.list_;
    while (list.Count() > frame.firstRecord) list.Withdraw(list.Count() - 1);
  }
  const bool kept = frame.keptYoung || frame.young;
  if (kept && frame.record >= 0) thread_.list_.Withdraw(frame.record);
  if (last > 0) {
    Frame& parent = frames_[last - 1];
    parent.keptYoung |= kept;
    // A held file keeps the whole folder of the walked one that holds it.
    if (frame.inUse && rules_.heldKeepsTopFolder && last > 1) parent.inUse = true;
    if (IsSuspended(last - 1) && resumeParent) {
      // A folder that cannot be proved to be the one that was let go of is searched no
      // further, and neither are those above it that wait to be taken up through it.
      if (frame.lost || !parent.reader->Resume(*frame.reader)) {
        parent.lost = true;
        NoteNotSearched(last - 1);
      }
      firstHeld_ = last - 1;
    }
  }
  frames_.pop_back();
}

// A numbered part stays when another part of the same whole lies beside it: it belongs to a
// split archive.
void TQKThreadFind::TreeWalk::WithdrawSplitParts(Frame& frame) {
  if (frame.partRecords.empty()) return;
  std::sort(frame.partWholes.begin(), frame.partWholes.end());
  TQKFileList& list = thread_.list_;
  for (auto at = frame.partRecords.rbegin(); at != frame.partRecords.rend(); ++at) {
    const auto same = std::equal_range(frame.partWholes.begin(), frame.partWholes.end(),
                                       PartWhole(list.Items(*at).Name()));
    if (same.second - same.first > 1) list.Withdraw(*at);
  }
}

void TQKThreadFind::TreeWalk::NoteNotSearched(size_t frame) {
  thread_.notSearched_.push_back(WithoutTrailingSeparator(path_.substr(0, frames_[frame].base)));
}

void TQKThreadFind::TreeWalk::SpareDescriptors() {
  const size_t held = frames_.size() - firstHeld_ + 1;
  if (held <= budget_ || firstHeld_ + 1 >= frames_.size()) return;
  Frame& frame = frames_[firstHeld_++];
  if (ahead_) ahead_->Suspend(frame.ahead);
  frame.reader->Suspend();
}

bool TQKThreadFind::IsYoung(const EntryInfo& info, const WalkRules& rules) {
  return rules.keepChangedAfter != 0 && info.touched > rules.keepChangedAfter;
}

TQKThreadFind::Kept TQKThreadFind::RecordFile(DirectoryReader& dir, std::string_view name,
                                              EntryType type, std::string& path,
                                              const WalkRules& rules) {
  EntryInfo info;
  // The entry may have changed since the directory was read: it must still be what it was.
  if (!dir.Stat(name.data(), info) || info.type != type) return Kept::No;
  if (type == EntryType::Special && rules.listening && rules.listening->Contains(info))
    return Kept::InUse;
  if (rules.held && rules.held->Holds(std::string(path).append(name), info))
    return rules.heldKeepsTopFolder ? Kept::InUse : Kept::Young;
  if (IsYoung(info, rules)) return Kept::Young;
  if (type == EntryType::Special || info.readOnly) return Kept::No;
  if (rules.skipSystemAccounts && info.systemAccount) return Kept::No;
  if (rules.skipOtherUsers && info.otherUser) return Kept::No;
  if (!dir.MayRemove(info)) {
    list_.NoteNeedsAdmin(info.size);
    return Kept::No;
  }
  path.append(name);
  list_.Add(path, info.size, kKindFile, rules.group, info, dir.Info());
  return Kept::No;
}

bool TQKThreadFind::WantsFile(std::string_view name, EntryType type,
                              const WalkRules& rules) const {
  // A special entry is only looked at for what it says about its folder.
  if (type == EntryType::Special) return rules.keepChangedAfter != 0 || rules.listening;
  switch (rules.files) {
    case FileRule::Ordinary: return true;
    case FileRule::SearchMasks: return searchMaskSet_.MatchesAny(name) && !IsArchivePart(name);
    case FileRule::RotatedLogs: return type == EntryType::File && IsRotatedLogName(name);
    case FileRule::JournalArchives:
      return type == EntryType::File && IsJournalArchiveName(name);
    case FileRule::Patterns:
      return type == EntryType::File &&
             std::any_of(rules.patterns->begin(), rules.patterns->end(),
                         [&](const char* pattern) { return FitsPattern(pattern, name); });
  }
  return false;
}
