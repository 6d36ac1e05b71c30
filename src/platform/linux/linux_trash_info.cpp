/*
 * Builds the text of trash records: a percent-escaped path and a local deletion time after the
 * program's own head. It also builds the names entries take in files/, numbered per attempt and
 * cut to a byte limit.
 */
#include "platform/linux/linux_trash_info.h"

#include <cstring>

namespace {

bool KeptAsIs(unsigned char c) {
  // The check for a nonzero byte is needed because strchr would otherwise match the string's
  // terminator.
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
         (c != '\0' && std::strchr("/-_.!~*'()", c) != nullptr);
}

// A byte that continues a UTF-8 character begun before it.
bool IsUtf8Continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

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
      // A space, 0x20, becomes "%20": the high nibble, then the low one.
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
  return std::string(kOwnTrashInfoHead) + "Path=" + EscapeTrashPath(path) +
         "\nDeletionDate=" + date + "\n";
}

std::string TrashName(const std::string& name, int attempt, size_t maxLength) {
  const size_t dot = name.rfind('.');
  // A dot at position 0 marks a dot-file, so ".bashrc" has no extension and gets ".2" at its end.
  size_t split = (dot == std::string::npos || dot == 0) ? name.size() : dot;
  // "photo.jpg" at attempt 2 gives tail ".2.jpg", so the name becomes "photo.2.jpg".
  if (name.size() - split > maxLength / 2) split = name.size();
  const std::string tail =
      (attempt > 1 ? "." + std::to_string(attempt) : std::string()) + name.substr(split);
  std::string stem = name.substr(0, split);
  if (stem.size() + tail.size() > maxLength) {
    // stem[keep] is the first byte cut off. Stepping back past continuation bytes makes the cut
    // land at the start of a UTF-8 character.
    size_t keep = maxLength > tail.size() ? maxLength - tail.size() : 0;
    while (keep > 0 && IsUtf8Continuation(stem[keep])) --keep;
    stem.resize(keep);
  }
  return stem + tail;
}
