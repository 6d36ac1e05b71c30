// The one error type of the platform layer: an operating-system error with the operation and
// the path it concerned. It keeps the system's own code (errno on Linux, the Win32 error on
// Windows) and a portable category that the rest of the program may test. Each system turns
// its codes into an OsError, and an OsError into text, in one place (linux_os_error.cpp,
// win_os_error.cpp).
#pragma once

#include <string>

// What went wrong, the same on every system.
enum class OsErrorCategory {
  None,          // success
  NotFound,      // nothing at the path, or a folder on the way is missing
  AccessDenied,  // permissions, a read-only entry, a protected file
  InUse,         // another process holds the entry (a sharing violation, a busy mount)
  NotEmpty,      // a folder to remove still holds entries
  WrongKind,     // a folder where a file was expected, or the other way round
  LinkOnWay,     // a link or reparse point where none may be followed
  Other,
};

struct OsError {
  int code = 0;           // the system's code (errno, or a Win32 error); 0 means success
  OsErrorCategory category = OsErrorCategory::None;
  std::string operation;  // "openat", "unlinkat", "CreateFileW", ...
  std::string path;

  bool Failed() const { return code != 0; }
  // "unlinkat /a/b: Permission denied"
  std::string Text() const;
  // The system's description of `code` alone: "Permission denied".
  std::string Description() const;

  // The error `code` of this system for `operation` on `path`, with its category.
  static OsError FromCode(int code, const char* operation, const std::string& path);
  // The category of this system's error `code`.
  static OsErrorCategory CategoryOf(int code);
  // The error of the last failed call of the C library (errno).
  static OsError FromErrno(const char* operation, const std::string& path);
  static OsError Ok() { return OsError(); }
};
