// Runs a real search thread to its end and describes what it found, for the search's tests.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "config/qk_config.h"
#include "engine/qk_thread_find.h"

namespace sweepline::test {

// A configuration whose every sweep is off, with no drive, no review, and the given mask
// lists, and no minimum age for temporary files. Tests switch on what they exercise and tick
// fixture drives only.
std::unique_ptr<TQKConfig> QuietConfig(const TStringList& searchMasks = {},
                                       const TStringList& directoryExceptions = {},
                                       const TStringList& fileExceptions = {});

// Adds `root` (a fixture drive) to the configuration's drives, ticked or not.
void AddDrive(TQKConfig& config, const std::string& root, bool ticked = true);

// Sets how walks read ahead for the life of the object.
class ReadAheadAs {
 public:
  ReadAheadAs(size_t threads, bool atOnce) : saved_(FileSystem::Default().ReadAhead()) {
    FileSystem::Default().SetReadAhead(threads, atOnce);
  }
  ~ReadAheadAs() { FileSystem::Default().SetReadAhead(saved_.threads, saved_.atOnce); }
  ReadAheadAs(const ReadAheadAs&) = delete;
  ReadAheadAs& operator=(const ReadAheadAs&) = delete;

 private:
  FileSystem::ReadAheadSetting saved_;
};

struct SearchOutcome {
  std::unique_ptr<TQKFileList> list;  // holds the records' paths
  std::vector<TQKRecordFile> records;
  std::vector<std::pair<int, std::string>> messages;  // in the order the owner handled them
  std::vector<std::string> runningBrowsers;            // the list's RunningBrowsers
  TQKRecordTotals needsAdmin;                     // the list's NeedsAdmin
  int notSearched = 0;                            // the thread's NotSearched
};

// Called in the owner's thread for each message, with the thread (to cancel it, say).
using MessageHook = std::function<void(TQKThreadFind&, int message, const std::string& path)>;

// Creates a search thread over a fresh list, runs it to WM_SEARCH_DONE while handling its
// messages like a window would (every path request granted), and returns the records.
SearchOutcome RunSearch(const TQKConfig& config, const MessageHook& hook = nullptr);

// One line per record: "<group> <D|F> <path>", with `root` + "/" cut from the front of the
// path when it starts with it.
std::vector<std::string> Describe(const std::vector<TQKRecordFile>& records,
                                  const std::string& root);

}  // namespace sweepline::test
