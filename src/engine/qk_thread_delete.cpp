#include "engine/qk_thread_delete.h"

#include "system/places_history.h"

TQKThreadDelete::TQKThreadDelete(TQKThreadOwner& owner, const TQKConfig& config,
                                 TQKFileList& list, std::unique_ptr<Remover> remover)
    : TQKThread(owner),
      config_(config),
      list_(list),
      remover_(remover ? std::move(remover) : Remover::Default()) {}

TQKThreadDelete::~TQKThreadDelete() { TerminateAndWait(); }

void TQKThreadDelete::Execute() {
  try {
    DeleteTicked(list_);
  } catch (...) {
    // Nothing may keep the done message from its owner; what was not reached stays.
  }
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
  const Method method = MethodFor(config_.Settings.DeleteFiles.Mode);
  for (int i = list.Count() - 1; i >= 0; --i) {
    if (Terminated()) return;
    TQKRecordFile& record = list.Items(i);
    if (!record.Ticked) continue;
    OfferCurrentPath(record.Path);
    if (Terminated()) return;
    if (record.Action == acCleanInPlace) {
      CleanInPlace(record);
      continue;
    }
    record.Deleted = !remover_->IsInUse(record.Path) &&
                     (this->*method)(record.Path, record.Kind == kKindDirectory) == 0;
  }
}

void TQKThreadDelete::CleanInPlace(TQKRecordFile& record) {
  const HistoryCleanResult result = RemoveFirefoxHistory(record.Path);
  record.Deleted = result == HistoryCleanResult::Cleaned;
  record.InUse = result == HistoryCleanResult::InUse;
}

int32_t TQKThreadDelete::RemoveEntry(const std::string& path, bool isDirectory) {
  return remover_->RemoveEntry(path, isDirectory).code;
}

int32_t TQKThreadDelete::RecycleEntry(const std::string& path, bool isDirectory) {
  return remover_->RecycleEntry(path, isDirectory).code;
}

int32_t TQKThreadDelete::ShredEntry(const std::string& path, bool isDirectory) {
  return remover_->ShredEntry(path, isDirectory).code;
}
