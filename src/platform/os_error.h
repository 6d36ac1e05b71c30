// The one error type of the platform layer: an operating-system error code with the
// operation and the path it concerned. errno is turned into it in one place, FromErrno.
#pragma once

#include <string>

struct OsError {
  int code = 0;           // errno value; 0 means success
  std::string operation;  // "openat", "unlinkat", ...
  std::string path;

  bool Failed() const { return code != 0; }
  // "unlinkat /a/b: Permission denied"
  std::string Text() const;

  // The error of the last failed call (errno) for `operation` on `path`.
  static OsError FromErrno(const char* operation, const std::string& path);
  static OsError Ok() { return OsError(); }
};
