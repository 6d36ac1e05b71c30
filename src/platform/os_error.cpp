/*
 * Text is "" on success and leaves out the path with its space when the path is empty. FromCode
 * fills the category through CategoryOf.
 */
#include "platform/os_error.h"

std::string OsError::Text() const {
  if (!Failed()) return std::string();
  std::string text = operation;
  if (!path.empty()) text += " " + path;
  return text + ": " + Description();
}

OsError OsError::FromCode(int code, const char* operation, const std::string& path) {
  OsError error;
  error.code = code;
  error.category = CategoryOf(code);
  error.operation = operation;
  error.path = path;
  return error;
}
