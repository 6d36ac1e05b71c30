/*
 * Fills and queries the found-file list. An added path is split into its folder, stored once and
 * found through folderSet_, and its name, which is tested against the file exceptions and against
 * the names already recorded in that folder. Each folder keeps its own small set of record numbers
 * in names_. Withdraw renumbers those sets as the later records shift down. The remaining
 * functions total selected records, list the running browsers and keep the not-deleted details.
 */
#include "engine/qk_files.h"

#include <algorithm>
#include <cstdint>

#include "platform/file_system.h"
#include "platform/path_text.h"

static_assert(sizeof(TQKRecordFile) <= 56, "a record of a large run must stay small");

TQKFileList::TQKFileList(const TQKConfig& config) : config_(config) {
  BuildMasks(masks_, config.Settings.Exceptions.FileMasks);
  // maskSet_ points into masks_, so it is built after masks_ and relies on masks_ staying
  // unchanged until the destructor frees them.
  maskSet_ = TMaskSet(masks_);
}

TQKFileList::~TQKFileList() { FreeMasks(masks_); }

bool TQKFileList::Accepts(std::string_view path) const {
  const size_t slash = path.rfind(kPathSeparator);
  const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
  return !maskSet_.MatchesAny(name);
}

int TQKFileList::FolderOf(std::string_view text) {
  // Walks add folder by folder, so the latest folder is compared first and the hash is skipped
  // when it matches.
  if (lastFolder_ >= 0 && CountedText(folders_[lastFolder_].text) == text) return lastFolder_;
  const uint64_t hash = TextHash(text);
  int64_t found =
      folderSet_.Find(hash, [&](uint32_t n) { return CountedText(folders_[n].text) == text; });
  if (found < 0) {
    found = static_cast<int64_t>(folders_.size());
    // A new folder's number is its place in folders_, and it starts with an empty name set.
    folders_.push_back(StoredFolder{texts_.StoreCounted(text), {}});
    folderSet_.Insert(static_cast<uint32_t>(found), hash);
  }
  return lastFolder_ = static_cast<int>(found);
}

int TQKFileList::FolderOfRecord(int index) const {
  const char* text = Items(index).folder_;
  // Compares pointers, not contents: a record's folder_ is the very text stored for its folder.
  return static_cast<int>(folderSet_.Find(TextHash(CountedText(text)),
                                          [&](uint32_t n) { return folders_[n].text == text; }));
}

bool TQKFileList::Add(std::string_view path, int64_t size, uint8_t kind, uint8_t group,
                      const EntryInfo& entry, const EntryInfo& folder) {
  const size_t slash = path.rfind(kPathSeparator);
  // The folder part keeps its trailing separator: "/a/b.txt" gives folder "/a/" and name "b.txt".
  const size_t split = slash == std::string_view::npos ? 0 : slash + 1;
  const std::string_view name = path.substr(split);
  StoredFolder& in = folders_[FolderOf(path.substr(0, split))];
  const uint64_t hash = TextHash(name);
  names_.Prefetch(in.names, hash);  // the file exceptions are tested while the slot comes in
  if (maskSet_.MatchesAny(name)) return false;  // Accepts(path)
  const auto sameName = [&](uint32_t i) { return Items(static_cast<int>(i)).Name() == name; };
  // The same folder and the same name make the same path, so only the first sweep to find it
  // records it.
  if (names_.Find(in.names, hash, sameName) >= 0) return false;
  // count_ reaches Capacity() only when every block is full, which includes the first Add, when
  // there are no blocks yet.
  if (count_ == Capacity()) blocks_.push_back(std::make_unique<TQKRecordFile[]>(kBlockRecords));
  TQKRecordFile& record = Items(count_);
  record.folder_ = in.text;
  record.name_ = texts_.Store(name);
  record.nameLength_ = static_cast<uint32_t>(name.size());
  record.Ticked = config_.Settings.DeleteFiles.ConformationDialog == 0;
  record.Deleted = false;
  record.Size = size;
  record.Kind = kind;
  record.Group = group;
  record.NotDeleted = ndNone;
  record.Volume = entry.volume;
  record.FileId = entry.fileId;
  // The folder's identity is kept only when it lies on the entry's volume; otherwise it is 0.
  record.FolderId = entry.volume == folder.volume ? folder.fileId : 0;
  names_.Insert(in.names, static_cast<uint32_t>(count_), hash);
  ++count_;
  totalSize_ += size;
  return true;
}

void TQKFileList::Withdraw(int index) {
  // The sets know each record by its number: the withdrawn one leaves its folder's set (its
  // name stays in the arena, unused, until the list goes), the later ones take the number
  // below theirs.
  names_.Erase(folders_[FolderOfRecord(index)].names, static_cast<uint32_t>(index),
               TextHash(Items(index).Name()));
  totalSize_ -= Items(index).Size;
  // Each record is renumbered in its folder's set before it moves, because FolderOfRecord and the
  // hash both read the record still at i.
  for (int i = index + 1; i < count_; ++i) {
    names_.Renumber(folders_[FolderOfRecord(i)].names, static_cast<uint32_t>(i),
                    static_cast<uint32_t>(i - 1), TextHash(Items(i).Name()));
    Items(i - 1) = Items(i);
  }
  // After the shift, the last used slot holds a copy of the final record, so it is reset.
  Items(--count_) = TQKRecordFile();
}

void TQKFileList::AddIfExists(const std::string& path, uint8_t group, FileSystem& fileSystem) {
  const size_t slash = path.rfind(kPathSeparator);
  // A path without a separator, or one ending in one, has no entry name to look up.
  if (slash == std::string::npos || slash + 1 == path.size()) return;
  // The entry is looked up in the folder that was opened, so both identities belong together.
  const auto folder = fileSystem.OpenDirectory(FolderOfPath(path));
  EntryInfo info;
  // Sockets, FIFOs and device nodes are never recorded, whatever their name.
  if (folder && folder->Stat(path.c_str() + slash + 1, info) && info.type != EntryType::Special)
    Add(path, info.size, kKindFile, group, info, folder->Info());
}

void TQKFileList::AddDatabaseIfExists(const std::string& path, uint8_t group,
                                      FileSystem& fileSystem) {
  AddIfExists(path, group, fileSystem);
  for (const char* journal : {"-wal", "-shm", "-journal"})
    AddIfExists(path + journal, group, fileSystem);
}

void TQKFileList::AddCleanInPlaceIfExists(const std::string& path, uint8_t group,
                                          FileSystem& fileSystem) {
  const int before = count_;
  AddIfExists(path, group, fileSystem);
  // Add appends at count_, so a larger count means the record at `before` is the one just added.
  if (count_ > before) Items(before).Action = acCleanInPlace;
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

void TQKFileList::NoteNotDeletedDetail(int index, const TQKNotDeletedDetail& detail) {
  // Only the latest detail is compared, so a run of equal details shares one entry, while a detail
  // that returns after a different one is stored again.
  if (details_.empty() || !(details_.back() == detail)) details_.push_back(detail);
  // A record noted twice keeps its latest detail.
  detailOf_[index] = static_cast<uint32_t>(details_.size() - 1);
}

const TQKNotDeletedDetail* TQKFileList::NotDeletedDetail(int index) const {
  const auto found = detailOf_.find(index);
  return found == detailOf_.end() ? nullptr : &details_[found->second];
}
