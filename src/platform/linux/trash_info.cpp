/*
 * Builds the texts of freedesktop.org trash records: the percent-escaped original path, the
 * .trashinfo body with its local-time deletion date, and numbered names for entries whose name is
 * already taken in the trash.
 */
#include "platform/linux/trash_info.h"

#include <cstring>

namespace {

bool KeptAsIs(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         (c != '\0' && std::strchr("/-_.!~*'()", c) != nullptr);
}

}  // namespace

std::string EscapeTrashPath(std::string_view path) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string escaped;
  escaped.reserve(path.size());
  for (unsigned char c : path) {
    if (KeptAsIs(c)) {
      escaped += static_cast<char>(c);
    } else {
      escaped += '%';
      // High nibble first, so a space (0x20) becomes "%20".
      escaped += kHex[c >> 4];
      escaped += kHex[c & 0xF];
    }
  }
  return escaped;
}

std::string TrashInfoText(std::string_view path, std::time_t when) {
  std::tm local{};
  localtime_r(&when, &local);
  char date[32];
  std::strftime(date, sizeof date, "%Y-%m-%dT%H:%M:%S", &local);
  return "[Trash Info]\nPath=" + EscapeTrashPath(path) + "\nDeletionDate=" + date + "\n";
}

std::string TrashName(const std::string& name, int attempt) {
  if (attempt <= 1) return name;
  const size_t dot = name.rfind('.');
  // A leading dot is no extension. At attempt 2, ".bashrc" gives ".bashrc.2" and "a.tar.gz" gives
  // "a.tar.2.gz".
  const size_t split = (dot == std::string::npos || dot == 0) ? name.size() : dot;
  return name.substr(0, split) + "." + std::to_string(attempt) + name.substr(split);
}
