// The hot path of the file-mask sweep: one path buffer per walk, a lookup only for entries
// that will be recorded (or whose owner decides), and the current folder offered to the
// recorder as it is entered.
//
// The walk keeps its own stack of folders, so no depth of folders can exhaust the thread's
// stack, and holds only so many of them open: the folders between the walk's root and the
// deepest held ones are closed and reopened, proved to be the same folders, on the way back.
//
// Where the file system can, the folders are read ahead of the walk on threads of its own
// (FolderReadAhead); the walk takes each folder from there as it enters it, and what it
// records, in which order, stays what it would record reading every folder itself.
#include "engine/tree_walk.h"

#include <algorithm>

#include "engine/qk_types.h"
#include "engine/split_archive_parts.h"
#include "platform/path_text.h"

namespace {

// The share of the walk's descriptors that folders read ahead may hold.
size_t ReadAheadShare(size_t budget) { return budget / 4 > 0 ? budget / 4 : 1; }

// How many of the `wanted` threads read ahead within `share` descriptors: one for each 8, so
// that most of the share holds folders read and waiting for the walk. With more, the share
// fills with reads under way and folders make way for one another, to be read twice.
size_t ReadAheadThreads(size_t wanted, size_t share) {
  return std::clamp<size_t>(share / 8, 1, wanted);
}

}  // namespace

bool TreeWalk::Filter::WillEnter(std::string_view name) const {
  return !KeptAtTop(name) &&
         !(rules_.directoryExceptions && MatchesAny(*rules_.directoryExceptions, name)) &&
         (rules_.enterTrash || !rules_.trash || !rules_.trash->IsTrashName(name));
}

bool TreeWalk::Filter::WillStat(std::string_view name, EntryType type) const {
  return !KeptAtTop(name) && WantsFile(name, type, rules_);
}

TreeWalk::TreeWalk(FileSystem& fileSystem, WalkRecorder& recorder, const WalkRules& rules)
    : recorder_(recorder),
      rules_(rules),
      topFilter_(recorder, rules, true),
      filter_(recorder, rules, false) {
  budget_ = fileSystem.HeldFolderBudget();
  const FileSystem::ReadAheadSetting setting = fileSystem.ReadAhead();
  if (setting.threads > 0) {
    const size_t share = ReadAheadShare(budget_);
    budget_ = budget_ > share + 1 ? budget_ - share : 1;
    ahead_.emplace(fileSystem, filter_, ReadAheadThreads(setting.threads, share), share,
                   setting.atOnce);
  }
}

void TreeWalk::Run(DirectoryReader& root, const std::string& dir) {
  path_ = dir;
  if (path_.back() != kPathSeparator) path_ += kPathSeparator;
  path_.reserve(4096);
  frames_.push_back(Frame{nullptr, &root, path_.size(), -1, false, false});
  frames_.back().firstRecord = recorder_.Count();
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
    if (recorder_.Stopped()) {
      while (!frames_.empty()) Leave(false);
    }
  }
}

void TreeWalk::HandleEntry(std::string_view name, EntryType type) {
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
    const int before = recorder_.Count();
    const Kept kept = RecordFile(*frame.reader, name, type);
    frame.keptYoung |= kept != Kept::No;
    frame.inUse |= kept == Kept::InUse;
    if (part && recorder_.Count() > before)
      frame.partRecords.emplace_back(before, std::string(PartWhole(name)));
  }
}

// Records the subfolder `name` where the rules say so and, when it can be read, pushes it.
void TreeWalk::Enter(std::string_view name) {
  DirectoryReader& dir = *frames_.back().reader;
  FolderReadAhead::Opened opened = OpenChild(name);
  const EntryInfo& info = opened.info;
  if (opened.result == OpenResult::MountPoint) return;
  if (opened.result == OpenResult::NotDirectory) {
    // Listed as a folder, gone or replaced since.
    recorder_.NoteNotSearched(path_ + std::string(name));
    return;
  }
  if ((rules_.skipOtherUsers && info.otherUser) ||
      (!rules_.enterTrash && rules_.trash && rules_.trash->IsHomeTrash(name, info, path_))) {
    if (ahead_) ahead_->Leave(opened.folder);
    return;
  }
  path_.append(name);
  int record = -1;
  if (rules_.recordDirectories) {
    if (!dir.MayRemove(info))
      recorder_.NeedsAdministrator(0);
    else if (recorder_.Add(path_, 0, kKindDirectory, rules_.group, info, dir.Info()))
      record = recorder_.Count() - 1;
  }
  recorder_.Entering(path_);
  if (!opened.reader) {  // unreadable: nothing below it can be recorded
    recorder_.NoteNotSearched(path_);
    return;
  }
  const bool held = rules_.heldKeepsTopFolder && rules_.held->Holds(path_, info);
  path_.push_back(kPathSeparator);
  DirectoryReader* reader = opened.reader.get();
  frames_.push_back(Frame{std::move(opened.reader), reader, path_.size(), record,
                          IsYoung(info), held, opened.folder});
  frames_.back().firstRecord = recorder_.Count();
  frames_.back().inUse = held;
  SpareDescriptors();
}

// The subfolder `name` of the deepest folder.
FolderReadAhead::Opened TreeWalk::OpenChild(std::string_view name) {
  const Frame& frame = frames_.back();
  if (ahead_) return ahead_->Open(frame.ahead, *frame.reader, name);
  FolderReadAhead::Opened opened;
  opened.result = frame.reader->OpenChild(name.data(), opened.reader, opened.info);
  return opened;
}

// Ends the deepest folder. A folder goes only with everything in it: one that keeps a young
// entry withdraws its record, and so do the folders above it. A folder in use (below the
// walked one) withdraws everything recorded below it too.
void TreeWalk::Leave(bool reopenParent) {
  const size_t last = frames_.size() - 1;
  Frame& frame = frames_[last];
  if (ahead_) ahead_->Leave(frame.ahead);
  WithdrawSplitParts(frame);
  if (frame.inUse && last > 0) {
    while (recorder_.Count() > frame.firstRecord) recorder_.Withdraw(recorder_.Count() - 1);
  }
  const bool kept = frame.keptYoung || frame.young;
  if (kept && frame.record >= 0) recorder_.Withdraw(frame.record);
  if (last > 0) {
    Frame& parent = frames_[last - 1];
    parent.keptYoung |= kept;
    // A held file keeps the whole folder of the walked one that holds it.
    if (frame.inUse && rules_.heldKeepsTopFolder && last > 1) parent.inUse = true;
    if (IsClosed(last - 1) && reopenParent) {
      // A folder that cannot be proved to be the one that was closed is searched no
      // further, and neither are those above it that wait to be reopened through it.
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
void TreeWalk::WithdrawSplitParts(Frame& frame) {
  if (frame.partRecords.empty()) return;
  std::sort(frame.partWholes.begin(), frame.partWholes.end());
  for (auto at = frame.partRecords.rbegin(); at != frame.partRecords.rend(); ++at) {
    const auto same =
        std::equal_range(frame.partWholes.begin(), frame.partWholes.end(), at->second);
    if (same.second - same.first > 1) recorder_.Withdraw(at->first);
  }
}

void TreeWalk::NoteNotSearched(size_t frame) {
  recorder_.NoteNotSearched(WithoutTrailingSeparator(path_.substr(0, frames_[frame].base)));
}

void TreeWalk::SpareDescriptors() {
  const size_t held = frames_.size() - firstHeld_ + 1;
  if (held <= budget_ || firstHeld_ + 1 >= frames_.size()) return;
  Frame& frame = frames_[firstHeld_++];
  if (ahead_) ahead_->Suspend(frame.ahead);
  frame.reader->Suspend();
}

bool TreeWalk::IsYoung(const EntryInfo& info) const {
  return rules_.keepChangedAfter != 0 && info.touched > rules_.keepChangedAfter;
}

TreeWalk::Kept TreeWalk::RecordFile(DirectoryReader& dir, std::string_view name,
                                    EntryType type) {
  EntryInfo info;
  // The entry may have changed since the directory was read: it must still be what it was.
  if (!dir.Stat(name.data(), info) || info.type != type) return Kept::No;
  if (type == EntryType::Special && rules_.listening && rules_.listening->Contains(info))
    return Kept::InUse;
  if (rules_.held && rules_.held->Holds(std::string(path_).append(name), info))
    return rules_.heldKeepsTopFolder ? Kept::InUse : Kept::Young;
  if (IsYoung(info)) return Kept::Young;
  if (type == EntryType::Special || info.readOnly) return Kept::No;
  if (rules_.skipSystemAccounts && info.systemAccount) return Kept::No;
  if (rules_.skipOtherUsers && info.otherUser) return Kept::No;
  if (!dir.MayRemove(info)) {
    recorder_.NeedsAdministrator(info.size);
    return Kept::No;
  }
  path_.append(name);
  recorder_.Add(path_, info.size, kKindFile, rules_.group, info, dir.Info());
  return Kept::No;
}

bool WantsFile(std::string_view name, EntryType type, const WalkRules& rules) {
  // A special entry is only looked at for what it says about its folder.
  if (type == EntryType::Special) return rules.keepChangedAfter != 0 || rules.listening;
  switch (rules.files) {
    case FileRule::Ordinary: return true;
    case FileRule::SearchMasks:
      return rules.searchMasks && rules.searchMasks->MatchesAny(name) && !IsArchivePart(name);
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
