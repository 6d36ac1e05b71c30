// A recorder for tests of the tree walk: it keeps what the walk hands it as lines, relative
// to the fake file system's root, and can stop the walk when it enters a given folder.
#pragma once

#include <atomic>
#include <functional>
#include <string>
#include <vector>

#include "engine/walk_recorder.h"
#include "support/fake_file_system.h"

namespace sweepline::test {

class ListRecorder : public WalkRecorder {
 public:
  explicit ListRecorder(const FakeFileSystem& fake) : fake_(fake) {}

  // "D <path>" for a folder, "F <path>" for a file, relative, in the order recorded.
  std::vector<std::string> records;
  std::vector<std::string> notSearched;  // relative
  int needsAdministrator = 0;
  // Runs as the walk enters a folder, with its relative path.
  std::function<void(const std::string& folder)> onEntering;
  std::atomic<bool> stop{false};

  bool Add(std::string_view path, int64_t size, uint8_t kind, uint8_t group,
           const EntryInfo& entry, const EntryInfo& folder) override;
  void NeedsAdministrator(int64_t) override { ++needsAdministrator; }
  void Withdraw(int record) override { records.erase(records.begin() + record); }
  int Count() const override { return static_cast<int>(records.size()); }
  void NoteNotSearched(const std::string& path) override;
  void Entering(const std::string& path) override;
  bool Stopped() const override { return stop; }

 private:
  std::string Relative(std::string_view path) const;

  const FakeFileSystem& fake_;
};

}  // namespace sweepline::test
