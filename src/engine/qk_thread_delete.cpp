/*
 * Runs the deletion stage of a cleaning run on its own thread. Execute calls DeleteTicked, which
 * picks the remove, recycle or shred method once and walks the shared list from its end. Each
 * ticked record goes to DeleteRecord or CleanInPlace, or, for long runs below a folder in recycle
 * mode, RecycleWhole. Outcomes land in each record's Deleted and NotDeleted, mostly through
 * NoteResult. All file system work goes through the Remover chosen in the constructor.
 */
#include "engine/qk_thread_delete.h"

#include "engine/whole_folder_runs.h"
#include "platform/file_system.h"
#include "system/in_place_cleaning.h"

TQKThreadDelete::TQKThreadDelete(TQKThreadOwner& owner, const TQKConfig& config,
                                 TQKFileList& list, std::unique_ptr<Remover> remover)
    : TQKThread(owner),
      config_(config),
      list_(list),
      remover_(remover ? std::move(remover) : Remover::Default()) {}

// The thread is stopped and awaited before the members go, since Execute uses list_ and remover_.
TQKThreadDelete::~TQKThreadDelete() { TerminateAndWait(); }

void TQKThreadDelete::Execute() {
  try {
    DeleteTicked(list_);
  } catch (...) {
    // Nothing may keep the done message from its owner; what was not reached stays.
  }
  // Posted after the try block, so it goes even when DeleteTicked throws.
  PostMessage(WM_DELETE_DONE);
}

TQKThreadDelete::Method TQKThreadDelete::MethodFor(uint8_t mode) {
  switch (mode) {
    case dmMoveToRecycleBin:
      return &TQKThreadDelete::RecycleEntry;
    case dmShred:
      return &TQKThreadDelete::ShredEntry;
    default:
      return &TQKThreadDelete::RemoveEntry;
  }
}

void TQKThreadDelete::DeleteTicked(TQKFileList& list) {
  const uint8_t mode = config_.Settings.DeleteFiles.Mode;
  const Method method = MethodFor(mode);
  std::vector<FolderRun> wholes;
  // Whole-folder runs apply only to recycling. Other modes leave wholes empty, so the check below
  // never fires.
  if (mode == dmMoveToRecycleBin) wholes = WholeFolderRuns(list, kWholeFolderMinRecords);
  for (int i = list.Count() - 1; i >= 0; --i) {
    if (Terminated()) return;
    // Runs are taken from the back of wholes as the loop reaches each run's last record. For
    // example, with first 10 and end 300, the folder goes whole at i 299, i becomes 10, and the
    // loop's --i goes on at 9.
    if (!wholes.empty() && wholes.back().end - 1 == i) {
      const FolderRun run = wholes.back();
      wholes.pop_back();
      OfferCurrentPath(list.Items(run.first).Path());
      if (Terminated()) return;
      // When the remover declines, control falls through, and record i and the rest of the run are
      // handled one by one.
      if (RecycleWhole(list, run.first, run.end)) {
        i = run.first;
        continue;
      }
    }
    TQKRecordFile& record = list.Items(i);
    // Unticked and Admin records are passed over with their flags unchanged.
    if (!record.Ticked || record.Admin) continue;
    OfferCurrentPath(record.Path());
    if (Terminated()) return;
    // Cleaning in place ignores the chosen method.
    if (record.Action == acCleanInPlace)
      CleanInPlace(record);
    else
      DeleteRecord(list, i, method);
  }
}

namespace {

TQKNotDeletedReason ReasonFor(RemovalFailure failure) {
  switch (failure) {
    case RemovalFailure::InUse: return ndInUse;
    case RemovalFailure::PermissionDenied: return ndPermissionDenied;
    case RemovalFailure::ReadOnlyFileSystem: return ndReadOnlyFileSystem;
    case RemovalFailure::Changed: return ndChanged;
    case RemovalFailure::RefusedByRule: return ndRefusedByRule;
    case RemovalFailure::NotEmpty: return ndNotEmpty;
    case RemovalFailure::NoSafeTrash: return ndNoSafeTrash;
    case RemovalFailure::PathTooLong: return ndPathTooLong;
    case RemovalFailure::LeftInPlace: return ndLeftInPlace;
    case RemovalFailure::Other: break;
  }
  return ndOther;
}

TQKNotDeletedReason ReasonFor(InPlaceResult result) {
  switch (result) {
    case InPlaceResult::Cleaned: return ndNone;
    case InPlaceResult::InUse: return ndInUse;
    case InPlaceResult::Damaged: return ndDamaged;
    case InPlaceResult::SqliteUnavailable: return ndSqliteUnavailable;
    case InPlaceResult::Failed: break;
  }
  return ndOther;
}

}  // namespace

void TQKThreadDelete::CleanInPlace(TQKRecordFile& record) {
  // Only the store the search found: not one put in its place since.
  EntryInfo now;
  // A FileId of 0 gives no identity to compare, so that record is treated as changed. The same
  // holds for a failed lookup and for a different volume or file id.
  if (record.FileId == 0 || !FileSystem::Default().Lookup(record.Path(), now) ||
      now.volume != record.Volume || now.fileId != record.FileId) {
    record.Deleted = false;
    record.NotDeleted = ndChanged;
    return;
  }
  record.NotDeleted = ReasonFor(::CleanInPlace(record.Path()));
  // Deleted is true just when the cleaning reports Cleaned.
  record.Deleted = record.NotDeleted == ndNone;
}

void TQKThreadDelete::DeleteRecord(TQKFileList& list, int index, Method method) {
  TQKRecordFile& record = list.Items(index);
  // The in-use check comes before the method, so a held entry is never passed to it.
  if (remover_->IsInUse(record.Path())) {
    record.Deleted = false;
    record.NotDeleted = ndInUse;
    return;
  }
  NoteResult(list, index,
             (this->*method)(record.Path(), record.Kind == kKindDirectory, SeenOf(record)));
}

bool TQKThreadDelete::RecycleWhole(TQKFileList& list, int first, int end) {
  const std::string path = list.Items(first).Path();
  std::vector<SeenBelow> below;
  below.reserve(end - first - 1);
  for (int i = first + 1; i < end; ++i) {
    const TQKRecordFile& record = list.Items(i);
    // Each child is named relative to the folder: the part of its folder text after path and one
    // separator, then its name. For example, folder "/a/b/sub/" below path "/a/b" with name "x"
    // gives "sub/x".
    std::string relativePath(record.Folder().substr(path.size() + 1));
    relativePath += record.Name();
    below.push_back({std::move(relativePath), record.Kind == kKindDirectory, SeenOf(record)});
  }
  OsError folderResult;
  std::vector<OsError> results;
  if (!remover_->RecycleFolderWhole(path, SeenOf(list.Items(first)), below, folderResult,
                                    results))
    return false;
  NoteResult(list, first, folderResult);
  // results holds one outcome per entry of below, so record i reads index i - first - 1.
  for (int i = first + 1; i < end; ++i) NoteResult(list, i, results[i - first - 1]);
  return true;
}

void TQKThreadDelete::NoteResult(TQKFileList& list, int index, const OsError& error) {
  TQKRecordFile& record = list.Items(index);
  record.Deleted = !error.Failed();
  // A failure is mapped to a reason through the remover's failure kind. ndNoSafeTrash also stores
  // the failing path and the refused trash in the list.
  record.NotDeleted = error.Failed() ? ReasonFor(Remover::KindOf(error)) : ndNone;
  if (record.NotDeleted == ndNoSafeTrash)
    list.NoteNotDeletedDetail(index, {error.path, Remover::UnsafeTrashOf(error)});
}

SeenEntry TQKThreadDelete::SeenOf(const TQKRecordFile& record) {
  SeenEntry seen;
  seen.volume = record.Volume;
  seen.folderId = record.FolderId;
  seen.fileId = record.FileId;
  // Only the file-mask sweep passes over the entries of system accounts; every other sweep
  // takes them on purpose (the running user's own profiles and lists, the system folders).
  seen.systemOwnedAllowed = record.Group != grSearchMasks;
  return seen;
}

OsError TQKThreadDelete::RemoveEntry(const std::string& path, bool isDirectory,
                                     const SeenEntry& seen) {
  return remover_->RemoveEntry(path, isDirectory, seen);
}

OsError TQKThreadDelete::RecycleEntry(const std::string& path, bool isDirectory,
                                      const SeenEntry& seen) {
  return remover_->RecycleEntry(path, isDirectory, seen);
}

OsError TQKThreadDelete::ShredEntry(const std::string& path, bool isDirectory,
                                    const SeenEntry& seen) {
  return remover_->ShredEntry(path, isDirectory, seen);
}
