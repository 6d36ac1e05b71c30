// errno as OsError.
#include <cerrno>
#include <cstring>

#include "platform/os_error.h"

// EROFS counts as denied access, and both EBUSY and ETXTBSY count as a file in use; every other
// nonzero code is Other.
OsErrorCategory OsError::CategoryOf(int code) {
  switch (code) {
    case 0: return OsErrorCategory::None;
    case ENOENT: return OsErrorCategory::NotFound;
    case EACCES:
    case EPERM:
    case EROFS: return OsErrorCategory::AccessDenied;
    case EBUSY:
    case ETXTBSY: return OsErrorCategory::InUse;
    case ENOTEMPTY: return OsErrorCategory::NotEmpty;
    case ENOTDIR:
    case EISDIR: return OsErrorCategory::WrongKind;
    case ELOOP: return OsErrorCategory::LinkOnWay;
    default: return OsErrorCategory::Other;
  }
}

std::string OsError::Description() const { return std::strerror(code); }

OsError OsError::FromErrno(const char* operation, const std::string& path) {
  // A zero errno after a failed call becomes EIO, so the error still reads as a failure.
  return FromCode(errno != 0 ? errno : EIO, operation, path);
}
