#include "platform/linux/linux_shred.h"

#include <fcntl.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "platform/linux/linux_unique_fd.h"

namespace {

// One write hands the kernel this many vectors, all pointing into the one buffer: a large
// write with the same bytes on the disk as 4096-byte writes.
constexpr int kVectorsPerWrite = 256;

// While the write lease is held, the kernel tells the holder with a signal that someone else
// opens the file. SIGIO would end the process; SIGURG is ignored unless handled, and the
// program handles it nowhere. The opener waits until the lease is released (or the system's
// lease break time passes).
constexpr int kLeaseBreakSignal = SIGURG;

OsError Refused(int code, const std::string& path) {
  errno = code;
  return OsError::FromErrno("shred", path);
}

// Vectors covering `count` bytes (at most kVectorsPerWrite blocks) of the repeated buffer
// from the file offset `offset` on.
int BuildVectors(unsigned char* buffer, uint64_t offset, uint64_t count, iovec* vectors) {
  int used = 0;
  size_t start = offset % kShredBlockSize;
  while (count > 0 && used < kVectorsPerWrite) {
    const size_t length = static_cast<size_t>(std::min<uint64_t>(kShredBlockSize - start, count));
    vectors[used++] = iovec{buffer + start, length};
    count -= length;
    start = 0;
  }
  return used;
}

// Writes `buffer` repeated over [offset, end) of the file. False when a write failed or
// wrote nothing.
bool WriteRange(int fd, unsigned char* buffer, uint64_t offset, uint64_t end,
                uint64_t& bytesWritten) {
  iovec vectors[kVectorsPerWrite];
  while (offset < end) {
    const int used = BuildVectors(buffer, offset, end - offset, vectors);
    const ssize_t written = pwritev(fd, vectors, used, static_cast<off_t>(offset));
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    offset += static_cast<uint64_t>(written);
    bytesWritten += static_cast<uint64_t>(written);
  }
  return true;
}

// Writes `buffer` repeated over the parts of the file that hold data, up to its current
// length. Holes hold no data and stay holes, so a sparse file never takes more room than it
// had. Where the file system cannot tell data from holes, the whole length is written.
// False when a write failed or wrote nothing.
bool WritePass(int fd, unsigned char* buffer, uint64_t& bytesWritten) {
  struct stat st;
  if (fstat(fd, &st) != 0) return false;
  const off_t size = st.st_size;
  off_t at = 0;
  while (at < size) {
    const off_t data = lseek(fd, at, SEEK_DATA);
    if (data < 0 && errno == ENXIO) return true;  // nothing but a hole up to the end
    if (data < 0) return WriteRange(fd, buffer, static_cast<uint64_t>(at),
                                    static_cast<uint64_t>(size), bytesWritten);
    off_t hole = lseek(fd, data, SEEK_HOLE);
    if (hole < 0 || hole > size) hole = size;
    if (!WriteRange(fd, buffer, static_cast<uint64_t>(data), static_cast<uint64_t>(hole),
                    bytesWritten))
      return false;
    at = hole;
  }
  return true;
}

// Whether this process now holds the file open alone: a write lease is granted only then.
// Where the file system or the file's owner allows no lease, the open-file picture decides.
bool TakeExclusive(int fd, const struct stat& st, OpenFiles& openFiles) {
  if (fcntl(fd, F_SETSIG, kLeaseBreakSignal) == 0 && fcntl(fd, F_SETLEASE, F_WRLCK) == 0)
    return true;
  if (errno == EAGAIN || errno == EBUSY) return false;
  return !openFiles.Contains(st.st_dev, st.st_ino);
}

// The handle to be written must still be the file that was seen, a regular file with a single
// link: a hard link made since would let the overwrite reach another name.
OsError CheckWritten(int fd, const SeenRule& rule, const std::string& path) {
  struct stat st;
  if (fstat(fd, &st) != 0) return OsError::FromErrno("fstat", path);
  if (!S_ISREG(st.st_mode)) return Refused(ENOTSUP, path);
  if (st.st_nlink != 1) return Refused(EMLINK, path);
  return rule.Check(st, path);
}

// Whether the entry `name` of `parent` is the file `seen`.
bool IsEntry(int parent, const std::string& name, const struct stat& seen) {
  struct stat st;
  return fstatat(parent, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
         st.st_dev == seen.st_dev && st.st_ino == seen.st_ino;
}

void RenameBack(int parent, const std::string& hidden, const std::string& name) {
  renameat2(parent, hidden.c_str(), parent, name.c_str(), RENAME_NOREPLACE);
}

// Renames the entry `name` of `parent` (the file `seen`) to a fresh random name in the same
// folder, returned in `hidden`. Fails when the rename fails, or when what was renamed is not
// the file seen (it is then renamed back).
OsError HideAway(int parent, const std::string& name, const std::string& path,
                 const struct stat& seen, ShredRandom& random, std::string& hidden) {
  constexpr int kAttempts = 16;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    unsigned char bytes[12];
    random.Fill(bytes, sizeof bytes);
    hidden = ".sweepline-shred-";
    for (unsigned char b : bytes) hidden += "0123456789abcdef"[b & 15];
    if (renameat2(parent, name.c_str(), parent, hidden.c_str(), RENAME_NOREPLACE) != 0) {
      if (errno == EEXIST) continue;
      return OsError::FromErrno("renameat", path);
    }
    if (IsEntry(parent, hidden, seen)) return OsError::Ok();
    RenameBack(parent, hidden, name);
    return ChangedError(path);
  }
  return Refused(EEXIST, path);
}

}  // namespace

ShredRandom ShredRandom::FromClock() {
  return ShredRandom(static_cast<uint64_t>(
      std::chrono::system_clock::now().time_since_epoch().count()));
}

// SplitMix64.
uint64_t ShredRandom::Next() {
  uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

void ShredRandom::Fill(unsigned char* bytes, size_t count) {
  for (size_t at = 0; at < count; at += sizeof(uint64_t)) {
    const uint64_t value = Next();
    std::memcpy(bytes + at, &value, std::min(sizeof(value), count - at));
  }
}

OverwriteResult OverwriteFile(int fd, ShredRandom& random) {
  OverwriteResult result;
  alignas(64) unsigned char buffer[kShredBlockSize];
  for (int pass = 0; pass < kShredPasses; ++pass) {
    random.Fill(buffer, sizeof buffer);
    if (!WritePass(fd, buffer, result.bytesWritten)) break;
    fdatasync(fd);
    ++result.passesDone;
  }
  return result;
}

OsError ShredAt(int parent, const std::string& name, const std::string& path,
                const SeenRule& rule, ShredRandom& random, OpenFiles& openFiles) {
  UniqueFd entry(openat(parent, name.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC));
  struct stat st;
  if (!entry.Valid() || fstat(entry.Get(), &st) != 0) return OsError::FromErrno("openat", path);
  if (!S_ISREG(st.st_mode)) return Refused(ENOTSUP, path);
  OsError error = rule.Check(st, path);
  if (error.Failed()) return error;

  // Reopened through the handle, so what is written to is the file just checked; the checks
  // are made again on the handle that is written.
  const std::string handlePath = "/proc/self/fd/" + std::to_string(entry.Get());
  UniqueFd file(open(handlePath.c_str(), O_RDWR | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (!file.Valid()) {
    if (errno == EWOULDBLOCK) return Refused(EBUSY, path);
    return OsError::FromErrno("open", path);
  }
  error = CheckWritten(file.Get(), rule, path);
  if (error.Failed()) return error;
  if (!TakeExclusive(file.Get(), st, openFiles)) return Refused(EBUSY, path);

  // Removal must be possible before anything is overwritten: the file first goes to a fresh
  // name in its folder, which fails where unlinking would (an immutable folder, another
  // user's file in a sticky folder).
  std::string hidden;
  error = HideAway(parent, name, path, st, random, hidden);
  if (error.Failed()) return error;
  error = CheckWritten(file.Get(), rule, path);
  if (error.Failed()) {
    RenameBack(parent, hidden, name);
    return error;
  }
  OverwriteFile(file.Get(), random);
  if (!IsEntry(parent, hidden, st)) return ChangedError(path);
  if (unlinkat(parent, hidden.c_str(), 0) != 0) return OsError::FromErrno("unlinkat", path);
  return OsError::Ok();
}
