#include <sys/statvfs.h>

#include <chrono>
#include <exception>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "platform/linux/linux_system_info.h"

namespace {

constexpr auto kReadyTimeout = std::chrono::seconds(2);

// Size queries still running, by root. A query stuck on a dead network drive is waited for
// again by the next caller instead of being joined by one more stuck thread.
struct PendingQueries {
  std::mutex mutex;
  std::map<std::string, std::shared_future<bool>> byRoot;
};

// Never destroyed: a detached query thread may still finish while the process exits.
PendingQueries& Pending() {
  static PendingQueries* const pending = new PendingQueries;
  return *pending;
}

bool HasNonZeroSize(const std::string& root) {
  struct statvfs st;
  return statvfs(root.c_str(), &st) == 0 && st.f_blocks > 0 && st.f_frsize > 0;
}

std::shared_future<bool> QueryOf(const std::string& root) {
  PendingQueries& pending = Pending();
  std::lock_guard<std::mutex> lock(pending.mutex);
  const auto running = pending.byRoot.find(root);
  if (running != pending.byRoot.end()) return running->second;

  auto promise = std::make_shared<std::promise<bool>>();
  std::shared_future<bool> answer = promise->get_future().share();
  std::thread([root, promise] {
    const bool ready = HasNonZeroSize(root);
    {
      std::lock_guard<std::mutex> done(Pending().mutex);
      Pending().byRoot.erase(root);
    }
    promise->set_value(ready);
  }).detach();
  pending.byRoot.emplace(root, answer);
  return answer;
}

}  // namespace

bool LinuxSystemInfo::IsDriveReady(const std::string& root) const {
  try {
    const std::shared_future<bool> answer = QueryOf(root);
    return answer.wait_for(kReadyTimeout) == std::future_status::ready && answer.get();
  } catch (const std::exception&) {  // no thread to be had
    return false;
  }
}
