#include "platform/os_error.h"

std::string OsError::Text() const {
  if (!Failed()) return std::string();
  std::string text = operation;
  if (!path.empty()) text += " " + path;
  return text + ": " + Description();
}
