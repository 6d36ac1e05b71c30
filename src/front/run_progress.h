// The figures of a run in progress: during the search the entries found and their size;
// during the deletion the ticked entries and bytes done of the ticked total, and the time
// left. Read only while the worker waits inside its current-path send, so the list is not
// being changed; a deletion update looks only at the records it has not counted yet.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

class TQKFileList;

class TQKRunProgress {
 public:
  using Clock = std::chrono::steady_clock;

  // Search.
  void StartSearch();
  // Takes the figures of the records that `list` holds now.
  void CountFound(const TQKFileList& list);
  int Found() const { return found_; }
  int64_t FoundBytes() const { return found_bytes_; }

  // Deletion: the ticked total, counted once before the delete thread starts.
  void StartDelete(const TQKFileList& list, Clock::time_point now);
  // The delete thread is about to handle the record whose path is `path`: every ticked
  // record after it (the thread works from the last to the first) has been handled, but for
  // the administrator helper's (Admin), which the helper handles and AdminHandled counts.
  void ReachedPath(const TQKFileList& list, const std::string& path, Clock::time_point now);
  // The administrator helper has handled a ticked record of `bytes`.
  void AdminHandled(int64_t bytes, Clock::time_point now);
  int Done() const { return done_; }
  int Total() const { return total_; }
  int64_t DoneBytes() const { return done_bytes_; }
  int64_t TotalBytes() const { return total_bytes_; }
  // Thousandths of the work done, by bytes (by entries when nothing has a size).
  int Permille() const;
  // Seconds left at the pace so far, or -1 while there is too little to tell.
  int SecondsLeft() const;

 private:
  int found_ = 0;
  int64_t found_bytes_ = 0;

  int done_ = 0, total_ = 0;
  int64_t done_bytes_ = 0, total_bytes_ = 0;
  int cursor_ = 0;  // index of the record the delete thread handles now (Count: none yet)
  Clock::time_point started_, last_;
};
