// A remover over an in-memory tree of entries, for engine tests: it removes by the same rules
// as the platform's (a folder only when empty, with every method),
// records every call, and can be told that an entry is in use or that removing it fails.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/remover.h"

namespace sweepline::test {

class FakeRemover : public Remover {
 public:
  struct Call {
    std::string operation;  // "remove", "recycle", "recycle whole", "shred"
    std::string path;
    bool isDirectory;
    SeenEntry seen;
  };

  // Adds an entry; missing parent folders are added too.
  void Create(const std::string& path, bool isDirectory = false);
  bool Exists(const std::string& path) const { return entries_.count(path) != 0; }
  // Every operation on `path` fails with `code` and leaves it.
  void FailOn(const std::string& path, int code) { failures_[path] = code; }
  // IsInUse answers true for `path`.
  void MarkInUse(const std::string& path) { inUse_[path] = true; }

  OsError RemoveEntry(const std::string& path, bool isDirectory,
                  const SeenEntry& seen) override;
  OsError RecycleEntry(const std::string& path, bool isDirectory,
                  const SeenEntry& seen) override;
  // With `wholeFolders` off (as on Windows) it answers that it cannot. Else a planned
  // failure or a missing entry at the folder answers so too; otherwise each of `below` goes
  // unless it is in use or fails, and a folder stays (NotEmpty) while it holds entries.
  bool RecycleFolderWhole(const std::string& path, const SeenEntry& seen,
                          const std::vector<SeenBelow>& below, OsError& folderResult,
                          std::vector<OsError>& results) override;
  OsError ShredEntry(const std::string& path, bool isDirectory,
                  const SeenEntry& seen) override;
  bool IsInUse(const std::string& path) override { return inUse_.count(path) != 0; }

  bool wholeFolders = false;
  // Runs at the start of every removal call, before it takes effect.
  std::function<void(const Call&)> onCall;
  std::vector<Call> calls;  // every removal call, in order

 private:
  // Records the call and answers the planned failure or a missing entry; 0 to go on.
  int Begin(const char* operation, const std::string& path, bool isDirectory,
            const SeenEntry& seen);
  bool HasChildren(const std::string& path) const;
  OsError Error(int code, const char* operation, const std::string& path) const;

  std::map<std::string, bool> entries_;  // path -> is a folder
  std::map<std::string, int> failures_;
  std::map<std::string, bool> inUse_;
};

}  // namespace sweepline::test
