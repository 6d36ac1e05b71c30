#include "support/search_run.h"

#include <condition_variable>
#include <deque>
#include <mutex>

namespace sweepline::test {
namespace {

// Handles the worker's messages in the test's thread, as a window's message loop would.
class PumpingOwner : public TQKThreadOwner {
 public:
  explicit PumpingOwner(const MessageHook& hook) : hook_(hook) {}

  void Post(std::function<void()> task) override {
    std::lock_guard<std::mutex> lock(mutex_);
    tasks_.push_back(std::move(task));
    posted_.notify_all();
  }

  void HandleMessage(int message, const std::string& path) override {
    messages.emplace_back(message, path);
    if (hook_) hook_(*thread, message, path);
    RequestPath();
  }

  void PumpUntilDone() {
    while (messages.empty() || messages.back().first != WM_SEARCH_DONE) {
      std::unique_lock<std::mutex> lock(mutex_);
      posted_.wait(lock, [&] { return !tasks_.empty(); });
      auto task = std::move(tasks_.front());
      tasks_.pop_front();
      lock.unlock();
      task();
    }
  }

  TQKThreadFind* thread = nullptr;
  std::vector<std::pair<int, std::string>> messages;

 private:
  const MessageHook& hook_;
  std::mutex mutex_;
  std::condition_variable posted_;
  std::deque<std::function<void()>> tasks_;
};

}  // namespace

std::unique_ptr<TQKConfig> QuietConfig(const TStringList& searchMasks,
                                       const TStringList& directoryExceptions,
                                       const TStringList& fileExceptions) {
  auto config = std::make_unique<TQKConfig>("/nonexistent/sweepline-test.dat");
  TQKRecordConfig& s = config->Settings;
  s.FileSearchMasks = searchMasks;
  s.Exceptions.DirectoryMasks = directoryExceptions;
  s.Exceptions.FileMasks = fileExceptions;
  s.DeleteFiles.Mode = dmRemove;
  s.DeleteFiles.ConformationDialog = 0;
  s.Browsers = TQKBrowserFlags();
  s.Browsers.InternetExplorer = s.Browsers.Firefox = s.Browsers.Opera = 0;
  s.Browsers.Safari = s.Browsers.Chrome = 0;
  s.AdditionalOptions = TQKAdditionalOptions{0, 0, 0, 0, 0, 0};
  s.Drives.Entries.clear();
  config->InstalledBrowsers = TQKInstalledBrowsers();
  return config;
}

void AddDrive(TQKConfig& config, const std::string& root, bool ticked) {
  config.Settings.Drives.Entries.push_back(TQKDriveEntry{TQKFlag(ticked ? 1 : 0), root});
}

SearchOutcome RunSearch(const TQKConfig& config, const MessageHook& hook) {
  TQKFileList list(config);
  PumpingOwner owner(hook);
  {
    TQKThreadFind thread(owner, config, list);
    owner.thread = &thread;
    thread.Resume();
    owner.PumpUntilDone();
  }
  SearchOutcome outcome;
  outcome.messages = std::move(owner.messages);
  for (int i = 0; i < list.Count(); ++i) outcome.records.push_back(list.Items(i));
  return outcome;
}

std::vector<std::string> Describe(const std::vector<TQKRecordFile>& records,
                                  const std::string& root) {
  std::vector<std::string> lines;
  for (const TQKRecordFile& r : records) {
    std::string path = r.Path;
    if (!root.empty() && path.compare(0, root.size() + 1, root + "/") == 0)
      path = path.substr(root.size() + 1);
    lines.push_back(std::to_string(r.Group) + (r.Kind == kKindDirectory ? " D " : " F ") + path);
  }
  return lines;
}

}  // namespace sweepline::test
