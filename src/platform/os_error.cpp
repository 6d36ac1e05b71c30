#include "platform/os_error.h"

#include <cerrno>
#include <cstring>

std::string OsError::Text() const {
  if (!Failed()) return std::string();
  std::string text = operation;
  if (!path.empty()) text += " " + path;
  return text + ": " + std::strerror(code);
}

OsError OsError::FromErrno(const char* operation, const std::string& path) {
  OsError error;
  error.code = errno != 0 ? errno : EIO;
  error.operation = operation;
  error.path = path;
  return error;
}
