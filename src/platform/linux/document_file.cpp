/*
 * Reads and replaces small document files on Linux. ReplaceDocumentFile follows any chain of links
 * to the file they finally name and makes its missing folders. It writes the new bytes to a hidden
 * temporary file beside that file, copies the old permissions over, flushes it and renames it onto
 * the target. A reader therefore sees either the whole old file or the whole new one, and a link
 * keeps pointing where it did. ReadDocumentFile reads up to a limit and keeps only what comes
 * before the first NUL byte, while ResolveNextToDocument places a relative name in a document's
 * folder and also serves the link walk.
 */
#include "platform/document_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <random>

#include "platform/linux/unique_fd.h"
#include "platform/path_text.h"

namespace {

// Hops allowed before a chain of links counts as a loop.
constexpr int kMaxLinkHops = 40;

// A bare name gives "." and a name right below the root gives "/": "a/b" gives "a", "/a" gives
// "/".
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string BaseNameOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The path that a chain of symbolic links at `path` ends in (the path itself when it is no
// link). A dangling link gives the missing file it names. False for a loop.
bool FinalTarget(std::string path, std::string& target) {
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat info;
    // A missing path ends the walk as well, so a dangling link yields the file it names, which a
    // replace then creates.
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) {
      target = path;
      return true;
    }
    // A link's st_size is the length of its target; when that is reported as 0, 255 bytes are
    // tried. The extra byte lets a target that grew since lstat be noticed: a read that fills the
    // buffer is refused rather than cut short.
    std::string link(static_cast<size_t>(info.st_size > 0 ? info.st_size : 255) + 1, '\0');
    const ssize_t length = readlink(path.c_str(), link.data(), link.size());
    if (length < 0 || static_cast<size_t>(length) >= link.size()) return false;
    link.resize(static_cast<size_t>(length));
    // A relative target is taken from the link's own folder: a link /a/b reading "c" leads to "c"
    // joined onto /a.
    path = ResolveNextToDocument(path, link);
  }
  return false;
}

bool MakeFolders(const std::string& folder) {
  struct stat info;
  if (stat(folder.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
  const std::string parent = FolderOf(folder);
  // Parents are made first; the recursion stops at "/" or ".", whose folder is itself.
  if (parent != folder && !MakeFolders(parent)) return false;
  // EEXIST counts as success because another process may make the folder between the stat and the
  // mkdir.
  return mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
    // A write of zero bytes counts as failure, so the loop can't spin forever.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += static_cast<size_t>(written);
  }
  return true;
}

// Creates a new, uniquely named file next to `target`; its name is returned in `name`.
int CreateTemporaryNextTo(const std::string& target, std::string& name) {
  std::random_device random;
  const std::string prefix = FolderOf(target) + "/." + BaseNameOf(target) + ".";
  // The name starts with a dot and stays in the target's folder, so the rename below stays within
  // that folder. O_EXCL makes each attempt a new file, and only a name clash (EEXIST) leads to
  // another try, at most 100 in all.
  for (int attempt = 0; attempt < 100; ++attempt) {
    name = prefix + std::to_string(random()) + ".tmp";
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Gives the new file the permissions (and, for root, the owner) of the file it replaces.
void TakeOverAttributes(int fd, const std::string& target) {
  struct stat old;
  // With no old file, the new one keeps the mode open gave it: 0666 less the umask.
  if (stat(target.c_str(), &old) != 0) return;
  fchmod(fd, old.st_mode & 07777);
  // Only root may give a file to another owner; the outcome is ignored.
  if (geteuid() == 0) (void)!fchown(fd, old.st_uid, old.st_gid);
}

bool SyncFolder(const std::string& folder) {
  UniqueFd fd(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  return fd.Get() >= 0 && fsync(fd.Get()) == 0;
}

}  // namespace

bool ReadDocumentFile(const std::string& path, size_t limit, std::string& bytes) {
  bytes.clear();
  // O_NONBLOCK keeps open from waiting on a FIFO; fstat then rejects anything that is not a
  // regular file.
  UniqueFd fd(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  struct stat info;
  if (fd.Get() < 0 || fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode)) return false;
  constexpr size_t kChunk = 1 << 16;
  bytes.reserve(std::min(limit, static_cast<size_t>(std::max<off_t>(info.st_size, 0)) + 1));
  // Reads in chunks of at most 64 KiB up to the limit. With a limit of 100000 and a larger file,
  // 65536 and then 34464 bytes are read, and the loop stops at exactly 100000 while still
  // returning true.
  while (bytes.size() < limit) {
    const size_t before = bytes.size();
    bytes.resize(before + std::min(kChunk, limit - before));
    const ssize_t got = read(fd.Get(), bytes.data() + before, bytes.size() - before);
    if (got < 0 && errno == EINTR) {
      bytes.resize(before);
      continue;
    }
    if (got < 0) {
      bytes.clear();
      return false;
    }
    bytes.resize(before + static_cast<size_t>(got));
    // The search starts at the new chunk, since earlier ones held no NUL; "ab\0cd" reads as "ab".
    const size_t nul = bytes.find('\0', before);
    if (nul != std::string::npos) {
      bytes.resize(nul);
      break;
    }
    if (got == 0) break;
  }
  return true;
}

bool ReplaceDocumentFile(const std::string& path, const std::string& bytes) {
  std::string target;
  // Folders are made for the final target, not for the link that leads to it.
  if (path.empty() || !FinalTarget(path, target) || !MakeFolders(FolderOf(target))) return false;
  std::string temporary;
  UniqueFd fd(CreateTemporaryNextTo(target, temporary));
  if (fd.Get() < 0) return false;
  TakeOverAttributes(fd.Get(), target);
  // The data is flushed and the file closed before the rename, so the target never holds partial
  // contents. On any failure the temporary file is removed and the old file stays as it was.
  const bool stored = WriteAll(fd.Get(), bytes) && fsync(fd.Get()) == 0 && fd.Close() &&
                      rename(temporary.c_str(), target.c_str()) == 0;
  if (!stored) {
    unlink(temporary.c_str());
    return false;
  }
  // Flushes the folder so the rename itself lasts; a failure here still counts as stored.
  SyncFolder(FolderOf(target));
  return true;
}

std::string ResolveNextToDocument(const std::string& document, const std::string& name) {
  // An absolute name is returned unchanged.
  if (!name.empty() && name[0] == kPathSeparator) return name;
  return JoinPath(FolderOf(document), name);
}
