/*
 * Sorts a list's records, or filters and then sorts them, on one background thread at a time. Each
 * start stops and joins the job before it, and numbers the new one with a ticket that `done`
 * receives along with the finished order, so a caller can tell which start a result belongs to.
 */
#include "front/sort_worker.h"

#include <utility>

uint64_t TQKSortWorker::Start(const TQKFileList& list, std::vector<int> rows, TQKSortPlan plan,
                              Done done) {
  return Run(
      [&list, rows = std::move(rows), plan = std::move(plan)](
          std::vector<int>& order, const std::atomic<bool>& stop) mutable {
        // The list is captured by reference and must stay alive until the job ends or Stop
        // returns.
        order = std::move(rows);
        return SortRecords(order, list, plan, stop);
      },
      std::move(done));
}

uint64_t TQKSortWorker::StartFiltered(const TQKFileList& list, TQKRecordFilter filter,
                                      TQKSortPlan plan, Done done) {
  return Run(
      [&list, filter = std::move(filter), plan = std::move(plan)](
          std::vector<int>& order, const std::atomic<bool>& stop) {
        // A filter cut short by a stop returns false, so the sort is skipped.
        return FilterRecords(order, list, filter, stop) && SortRecords(order, list, plan, stop);
      },
      std::move(done));
}

uint64_t TQKSortWorker::Run(Work work, Done done) {
  Stop();
  stop_.store(false);
  const uint64_t ticket = ++ticket_;
  thread_ = std::thread([this, ticket, gate = gate_, work = std::move(work),
                         done = std::move(done)]() mutable {
    // The gate copied at start runs first, with the stop flag, before any work.
    if (gate) gate(stop_);
    std::vector<int> order;
    // `done` runs on the worker thread, and only when the work finished and no stop came; a
    // stopped job delivers nothing.
    if (work(order, stop_) && !stop_.load()) done(ticket, std::move(order));
  });
  return ticket;
}

void TQKSortWorker::Stop() {
  if (!thread_.joinable()) return;
  stop_.store(true);
  thread_.join();
}
