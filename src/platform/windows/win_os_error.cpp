// Win32 errors as OsError.
#include <windows.h>

#include <cerrno>

#include "platform/os_error.h"
#include "platform/windows/win_text.h"

// Maps Win32 codes to the categories the rest of the program checks. A code not listed here is
// Other, and that includes the ERROR_GEN_FAILURE that FromErrno produces.
OsErrorCategory OsError::CategoryOf(int code) {
  switch (code) {
    case ERROR_SUCCESS: return OsErrorCategory::None;
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_DRIVE:
    case ERROR_BAD_NETPATH: return OsErrorCategory::NotFound;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT: return OsErrorCategory::AccessDenied;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_BUSY: return OsErrorCategory::InUse;
    case ERROR_DIR_NOT_EMPTY: return OsErrorCategory::NotEmpty;
    case ERROR_DIRECTORY: return OsErrorCategory::WrongKind;
    case ERROR_CANT_ACCESS_FILE:
    case ERROR_NOT_A_REPARSE_POINT:
    case ERROR_REPARSE_TAG_INVALID: return OsErrorCategory::LinkOnWay;
    default: return OsErrorCategory::Other;
  }
}

// FormatMessageW allocates the text itself, and the buffer is freed before trimming. Trailing line
// breaks, blanks and dots are then stripped, so a message ending in ".\r\n" loses all three. With
// no text left, code 5 reads as "error 5".
std::string OsError::Description() const {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, static_cast<DWORD>(code), 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  // The text is cut to the returned length in wide characters, rather than read up to a
  // terminator.
  std::wstring description = length > 0 && text ? std::wstring(text, length) : std::wstring();
  LocalFree(text);
  while (!description.empty() && (description.back() == L'\n' || description.back() == L'\r' ||
                                  description.back() == L' ' || description.back() == L'.'))
    description.pop_back();
  return description.empty() ? "error " + std::to_string(code) : Utf8(description);
}

// The C library's errno in the Win32 terms the rest of the Windows layer uses.
OsError OsError::FromErrno(const char* operation, const std::string& path) {
  // errno is read here, so this must run straight after the failing C library call. Only three
  // values keep their meaning; any other becomes ERROR_GEN_FAILURE.
  switch (errno) {
    case ENOENT: return FromCode(ERROR_FILE_NOT_FOUND, operation, path);
    case EACCES: return FromCode(ERROR_ACCESS_DENIED, operation, path);
    case ENOTEMPTY: return FromCode(ERROR_DIR_NOT_EMPTY, operation, path);
    default: return FromCode(ERROR_GEN_FAILURE, operation, path);
  }
}
