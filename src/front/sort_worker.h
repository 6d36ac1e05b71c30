// The lists' sort on a thread of its own, so that a window stays responsive with millions of
// rows. One sort at a time: Start hands over the rows and a plan (record_sort.h); when the
// sort is done, `done` runs on the worker thread with the ticket Start returned and the new
// order, and the window passes them on to its own thread. A newer Start, Stop and the
// destructor stop the sort that runs and wait for its thread, which notices within
// milliseconds; a stopped sort never calls `done`, but the `done` of a sort that ended just
// before may still be on its way, so the window keeps only the result of its latest ticket.
// The list must live, and keep its records, until the sort's thread has ended (Stop).
// Window thread only, but for `done` and the gate.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

#include "front/record_sort.h"

// From this many rows on the lists sort on the worker; fewer sort at once on the window
// thread (in a few milliseconds), without a flash of the unsorted order.
constexpr size_t kBackgroundSortRows = 20000;

class TQKSortWorker {
 public:
  using Done = std::function<void(uint64_t ticket, std::vector<int> order)>;
  // Runs on the worker thread before each sort, with the sort's stop flag: a test holds a
  // sort there (until the flag is set at the latest).
  using Gate = std::function<void(const std::atomic<bool>& stop)>;

  TQKSortWorker() = default;
  ~TQKSortWorker() { Stop(); }
  TQKSortWorker(const TQKSortWorker&) = delete;
  TQKSortWorker& operator=(const TQKSortWorker&) = delete;

  // Sorts `rows` (indexes of records of `list`) by `plan`; returns the sort's ticket (never 0).
  uint64_t Start(const TQKFileList& list, std::vector<int> rows, TQKSortPlan plan, Done done);
  // The same for the records of `list` that `filter` lets through, tested on the worker
  // thread too.
  uint64_t StartFiltered(const TQKFileList& list, TQKRecordFilter filter, TQKSortPlan plan,
                         Done done);
  // Stops the sort that runs, if any, and waits for its thread.
  void Stop();

  void SetGate(Gate gate) { gate_ = std::move(gate); }

 private:
  // What the thread does: puts the rows in order, or returns false once stopped.
  using Work = std::function<bool(std::vector<int>& order, const std::atomic<bool>& stop)>;
  uint64_t Run(Work work, Done done);

  std::thread thread_;
  std::atomic<bool> stop_{false};
  uint64_t ticket_ = 0;
  Gate gate_;
};
