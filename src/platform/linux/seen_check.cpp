/*
 * Checks an entry against what the search saw before the remover touches it. A different device or
 * inode fails with ESTALE. An owner below uidMin is refused with EPERM unless system ownership was
 * allowed. Refusals carry the operation "refuse", which IsRuleRefusal tests.
 */
#include "platform/linux/seen_check.h"

#include <cerrno>
#include <cstdint>

namespace {

constexpr const char* kRuleOperation = "refuse";

bool SameIdentity(const struct stat& st, uint32_t volume, uint64_t fileId) {
  // A fileId of 0 is unknown and never matches. The device number is compared by its low 32 bits
  // only.
  return fileId != 0 && static_cast<uint32_t>(st.st_dev) == volume &&
         static_cast<uint64_t>(st.st_ino) == fileId;
}

}  // namespace

bool SeenRule::IsSeenFolder(const struct stat& folder) const {
  return SameIdentity(folder, seen.volume, seen.folderId);
}

OsError SeenRule::Check(const struct stat& entry, const std::string& path) const {
  if (!SameIdentity(entry, seen.volume, seen.fileId)) return ChangedError(path);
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
