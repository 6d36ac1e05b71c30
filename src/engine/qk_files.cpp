#include "engine/qk_files.h"

#include <algorithm>

#include "platform/file_system.h"
#include "platform/path_text.h"

namespace {
constexpr int kGrowthStep = 100;
}

TQKFileList::TQKFileList(const TQKConfig& config) : config_(config) {
  BuildMasks(masks_, config.Settings.Exceptions.FileMasks);
}

TQKFileList::~TQKFileList() { FreeMasks(masks_); }

bool TQKFileList::Accepts(std::string_view path) const {
  const size_t slash = path.rfind(kPathSeparator);
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  return !MatchesAny(masks_, name);
}

size_t TQKFileList::PathOfIndexHash::operator()(int index) const {
  return std::hash<std::string>()((*items)[index].Path);
}

bool TQKFileList::PathOfIndexEqual::operator()(int a, int b) const {
  return (*items)[a].Path == (*items)[b].Path;
}

bool TQKFileList::Add(const std::string& path, int64_t size, uint8_t kind, uint8_t group,
                      const EntryInfo& entry, const EntryInfo& folder) {
  if (!Accepts(path)) return false;
  if (count_ == Capacity()) items_.resize(items_.size() + kGrowthStep);
  // The new record takes the first free slot; it only counts once its path is new.
  TQKRecordFile& record = items_[count_];
  record.Path = path;
  if (!paths_.insert(count_).second) return false;
  ++count_;
  record.Ticked = config_.Settings.DeleteFiles.ConformationDialog == 0;
  record.Deleted = false;
  record.Size = size;
  record.Kind = kind;
  record.Group = group;
  record.NotDeleted = ndNone;
  record.Volume = entry.volume;
  record.FileId = entry.fileId;
  record.FolderId = entry.volume == folder.volume ? folder.fileId : 0;
  return true;
}

void TQKFileList::Withdraw(int index) {
  // The set finds an index by the path it holds: take the moving indices out while their
  // paths are still theirs, and put them back once the records have moved up.
  for (int i = index; i < count_; ++i) paths_.erase(i);
  std::move(items_.begin() + index + 1, items_.begin() + count_, items_.begin() + index);
  items_[--count_] = TQKRecordFile();
  for (int i = index; i < count_; ++i) paths_.insert(i);
}

void TQKFileList::AddIfExists(const std::string& path, uint8_t group) {
  const size_t slash = path.rfind(kPathSeparator);
  if (slash == std::string::npos || slash + 1 == path.size()) return;
  // The entry is looked up in the folder that was opened, so both identities belong together.
  const auto folder = FileSystem::Default().OpenDirectory(FolderOfPath(path));
  EntryInfo info;
  // Sockets, FIFOs and device nodes are never recorded, whatever their name.
  if (folder && folder->Stat(path.c_str() + slash + 1, info) && info.type != EntryType::Special)
    Add(path, info.size, kKindFile, group, info, folder->Info());
}

void TQKFileList::AddDatabaseIfExists(const std::string& path, uint8_t group) {
  AddIfExists(path, group);
  for (const char* journal : {"-wal", "-shm", "-journal"}) AddIfExists(path + journal, group);
}

void TQKFileList::AddCleanInPlaceIfExists(const std::string& path, uint8_t group) {
  const int before = count_;
  AddIfExists(path, group);
  if (count_ > before) items_[before].Action = acCleanInPlace;
}

void TQKFileList::NoteRunningBrowser(const std::string& browser) {
  if (std::find(runningBrowsers_.begin(), runningBrowsers_.end(), browser) ==
      runningBrowsers_.end())
    runningBrowsers_.push_back(browser);
}

bool IsSelected(const TQKRecordFile& record, RecordSelection which) {
  switch (which) {
    case RecordSelection::All: return true;
    case RecordSelection::Ticked: return record.Ticked;
    case RecordSelection::Deleted: return record.Deleted;
    case RecordSelection::NotDeleted: return record.Ticked && !record.Deleted;
  }
  return false;
}

TQKRecordTotals TotalsOf(const TQKFileList& list, RecordSelection which) {
  TQKRecordTotals totals;
  for (int i = 0; i < list.Count(); ++i) {
    const TQKRecordFile& record = list.Items(i);
    if (!IsSelected(record, which)) continue;
    ++totals.count;
    totals.size += record.Size;
  }
  return totals;
}
