// Shredding: overwriting a file's contents with random bytes before it is removed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/linux/linux_open_files.h"
#include "platform/linux/linux_seen_check.h"
#include "platform/os_error.h"

constexpr int kShredPasses = 5;
constexpr size_t kShredBlockSize = 4096;

// A fast general-purpose (not cryptographic) generator of uniform random bytes.
class ShredRandom {
 public:
  explicit ShredRandom(uint64_t seed) : state_(seed) {}
  // A generator seeded from the clock.
  static ShredRandom FromClock();
  void Fill(unsigned char* bytes, size_t count);

 private:
  uint64_t Next();
  uint64_t state_;
};

struct OverwriteResult {
  uint64_t bytesWritten = 0;  // over all passes
  int passesDone = 0;         // passes written in full and flushed
  bool complete() const { return passesDone == kShredPasses; }
};

// Overwrites the file open for writing as `fd`, kShredPasses times. Each pass fills one
// kShredBlockSize buffer with fresh random bytes and writes it over and over across every part
// of the file that holds data, up to the file's current size (byte k of the file gets byte
// k % 4096 of the buffer; holes stay holes), then flushes the data to the disk (a failed flush
// is ignored). A write that fails or writes nothing ends the overwriting at once. The file's
// size never changes.
OverwriteResult OverwriteFile(int fd, ShredRandom& random);

// Shreds the entry `name` of the folder handle `parent` (`path` names it in errors): opens it
// without following a link, and only when it is the regular file that `rule` accepts, with a
// single link, that no other process holds open (a write lease, or `openFiles` where the file
// system has no leases), renames it to a fresh name in the same folder, overwrites it with
// OverwriteFile and unlinks it. Anything else fails and stays untouched: a link or other
// non-regular entry (ENOTSUP), a hard-linked file (EMLINK), a file in use (EBUSY), a file
// that cannot be renamed (nothing is overwritten then), one that is not what was seen.
OsError ShredAt(int parent, const std::string& name, const std::string& path,
                const SeenRule& rule, ShredRandom& random, OpenFiles& openFiles);
