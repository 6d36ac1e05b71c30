#include "front/sort_worker.h"

#include <utility>

uint64_t TQKSortWorker::Start(const TQKFileList& list, std::vector<int> rows, TQKSortPlan plan,
                              Done done) {
  Stop();
  stop_.store(false);
  const uint64_t ticket = ++ticket_;
  thread_ = std::thread([this, &list, ticket, gate = gate_, rows = std::move(rows),
                         plan = std::move(plan), done = std::move(done)]() mutable {
    if (gate) gate(stop_);
    if (SortRecords(rows, list, plan, stop_) && !stop_.load()) done(ticket, std::move(rows));
  });
  return ticket;
}

void TQKSortWorker::Stop() {
  if (!thread_.joinable()) return;
  stop_.store(true);
  thread_.join();
}
