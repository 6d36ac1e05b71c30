/*
 * Builds a search configuration with every sweep off, runs a real search thread over it to the
 * end, and turns what it found into lines that tests can compare. QuietConfig and AddDrive prepare
 * the config. RunSearch creates the list and the thread, pumps the owner's messages until
 * WM_SEARCH_DONE, and then copies out the records, the messages and the list's totals. Describe
 * formats the records.
 */
#include "support/search_run.h"

#include "support/pumping_owner.h"

namespace sweepline::test {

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
  // The flags are reset to their defaults and then each browser is switched off by name, so no
  // browser sweep depends on what those defaults are.
  s.Browsers.InternetExplorer = s.Browsers.Firefox = s.Browsers.Opera = 0;
  s.Browsers.Safari = s.Browsers.Chrome = 0;
  s.AdditionalOptions = TQKAdditionalOptions{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, {}};  // any age
  s.Drives.Entries.clear();
  config->InstalledBrowsers = TQKInstalledBrowsers();
  return config;
}

void AddDrive(TQKConfig& config, const std::string& root, bool ticked) {
  config.Settings.Drives.Entries.push_back(TQKDriveEntry{TQKFlag(ticked ? 1 : 0), root});
}

SearchOutcome RunSearch(const TQKConfig& config, const MessageHook& hook) {
  SearchOutcome outcome;
  outcome.list = std::make_unique<TQKFileList>(config);
  TQKFileList& list = *outcome.list;
  PumpingOwner owner;
  {
    // The thread lives only inside this block, and the hook's captured reference to it relies on
    // that. NotSearched is read before the thread is destroyed; everything else is read after.
    TQKThreadFind thread(owner, config, list);
    if (hook)
      owner.onMessage = [&](int message, const std::string& path) { hook(thread, message, path); };
    thread.Resume();
    owner.PumpUntil(WM_SEARCH_DONE);
    outcome.notSearched = thread.NotSearched();
  }
  outcome.messages = std::move(owner.messages);
  for (int i = 0; i < list.Count(); ++i) outcome.records.push_back(list.Items(i));
  outcome.runningBrowsers = list.RunningBrowsers();
  outcome.needsAdmin = list.NeedsAdmin();
  return outcome;
}

std::vector<std::string> Describe(const std::vector<TQKRecordFile>& records,
                                  const std::string& root) {
  std::vector<std::string> lines;
  for (const TQKRecordFile& r : records) {
    std::string path = r.Path();
    // The prefix must include the slash. With root "/fx", "/fx/a/b" becomes "a/b", but "/fxy/a"
    // stays whole. An empty root keeps every path as it is.
    if (!root.empty() && path.compare(0, root.size() + 1, root + "/") == 0)
      path = path.substr(root.size() + 1);
    lines.push_back(std::to_string(r.Group) + (r.Kind == kKindDirectory ? " D " : " F ") + path);
  }
  return lines;
}

}  // namespace sweepline::test
