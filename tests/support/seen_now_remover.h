// The platform's remover as the removal tests drive it: each call passes what lies at the
// path at that moment as what the search saw, by default as if found in a system location
// (the fixtures belong to root, a system account).
#pragma once

#include <memory>
#include <string>

#include "engine/qk_files.h"
#include "platform/remover.h"

namespace sweepline::test {

// What lies at `path` now (links not followed) and in its folder; fileId 0 when nothing.
SeenEntry SeenNow(const std::string& path, bool systemOwnedAllowed = true);

// Appends `path` to `list` as the search would have found it now (with its identity and
// that of its folder).
void AddAsFound(TQKFileList& list, const std::string& path, uint8_t kind, uint8_t group);

class SeenNowRemover {
 public:
  OsError RemoveEntry(const std::string& path, bool isDirectory) {
    return real_->RemoveEntry(path, isDirectory, SeenNow(path));
  }
  OsError RecycleEntry(const std::string& path, bool isDirectory) {
    return real_->RecycleEntry(path, isDirectory, SeenNow(path));
  }
  OsError ShredEntry(const std::string& path, bool isDirectory) {
    return real_->ShredEntry(path, isDirectory, SeenNow(path));
  }
  bool IsInUse(const std::string& path) { return real_->IsInUse(path); }
  Remover& Real() { return *real_; }

 private:
  std::unique_ptr<Remover> real_ = Remover::Default();
};

}  // namespace sweepline::test
