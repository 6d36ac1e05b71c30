/*
 * Compares what a removal holds with what the search recorded: the device, cut to 32 bits, against
 * the recorded volume, and the inode against the recorded id. Check adds the system-account rule
 * and marks its refusal with an operation name that IsRuleRefusal recognises.
 */
#include "platform/linux/linux_seen_check.h"

#include <cerrno>
#include <cstdint>

namespace {

constexpr const char* kRuleOperation = "refuse";

bool SameIdentity(dev_t device, ino_t inode, uint32_t volume, uint64_t fileId) {
  // A recorded id of 0 never matches, so an entry seen without an id always counts as changed.
  return fileId != 0 && static_cast<uint32_t>(device) == volume &&
         static_cast<uint64_t>(inode) == fileId;
}

}  // namespace

bool SeenRule::IsSeenFolder(dev_t device, ino_t inode) const {
  return SameIdentity(device, inode, seen.volume, seen.folderId);
}

OsError SeenRule::Check(const struct stat& entry, const std::string& path) const {
  if (!SameIdentity(entry.st_dev, entry.st_ino, seen.volume, seen.fileId))
    return ChangedError(path);
  // With uidMin 1000, a file owned by uid 0 or 999 is refused unless the seen entry allows system
  // owners.
  if (entry.st_uid < uidMin && !seen.systemOwnedAllowed) {
    errno = EPERM;
    return OsError::FromErrno(kRuleOperation, path);
  }
  return OsError::Ok();
}

OsError ChangedError(const std::string& path) {
  errno = ESTALE;
  return OsError::FromErrno("identity", path);
}

bool IsRuleRefusal(const OsError& error) { return error.operation == kRuleOperation; }
