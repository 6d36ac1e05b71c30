#include "front/run_progress.h"

#include <algorithm>

#include "engine/qk_files.h"

namespace {
// The pace of the first moments says little about the rest.
constexpr auto kSettleTime = std::chrono::seconds(1);
}  // namespace

void TQKRunProgress::StartSearch() {
  *this = TQKRunProgress();
}

void TQKRunProgress::CountFound(const TQKFileList& list) {
  const TQKRecordTotals found = list.Totals();
  found_ = found.count;
  found_bytes_ = found.size;
}

void TQKRunProgress::StartDelete(const TQKFileList& list, Clock::time_point now) {
  const TQKRecordTotals ticked = TotalsOf(list, RecordSelection::Ticked);
  done_ = 0;
  done_bytes_ = 0;
  total_ = ticked.count;
  total_bytes_ = ticked.size;
  cursor_ = list.Count();
  started_ = last_ = now;
}

void TQKRunProgress::ReachedPath(const TQKFileList& list, const std::string& path,
                                 Clock::time_point now) {
  int at = cursor_ - 1;
  while (at >= 0 && !(list.Items(at).Ticked && list.Items(at).PathIs(path))) --at;
  if (at < 0) return;  // not a path of this list: nothing to learn from it
  // Handled now: the record of the previous path and every ticked one between it and this.
  for (int i = std::min(cursor_, list.Count() - 1); i > at; --i) {
    const TQKRecordFile& record = list.Items(i);
    if (!record.Ticked || record.Admin) continue;
    ++done_;
    done_bytes_ += record.Size;
  }
  cursor_ = at;
  last_ = now;
}

void TQKRunProgress::AdminHandled(int64_t bytes, Clock::time_point now) {
  ++done_;
  done_bytes_ += bytes;
  last_ = now;
}

int TQKRunProgress::Permille() const {
  if (total_bytes_ > 0) return static_cast<int>(done_bytes_ * 1000 / total_bytes_);
  if (total_ > 0) return static_cast<int>(int64_t{done_} * 1000 / total_);
  return 0;
}

int TQKRunProgress::SecondsLeft() const {
  const auto elapsed = last_ - started_;
  const int permille = Permille();
  if (elapsed < kSettleTime || permille <= 0) return -1;
  const double seconds = std::chrono::duration<double>(elapsed).count();
  return static_cast<int>(seconds * (1000 - permille) / permille + 0.5);
}
