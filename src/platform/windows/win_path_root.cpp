#include "platform/path_text.h"

namespace {

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// The end of the component of `path` that starts at `from`.
size_t ComponentEnd(const std::string& path, size_t from) {
  const size_t end = path.find(kPathSeparator, from);
  return end == std::string::npos ? path.size() : end;
}

}  // namespace

size_t PathRootLength(const std::string& path) {
  if (path.size() >= 3 && IsLetter(path[0]) && path[1] == ':' && path[2] == kPathSeparator)
    return 3;
  if (path.size() >= 2 && path[0] == kPathSeparator && path[1] == kPathSeparator) {
    // "\\server\share\": both names must be there.
    const size_t server = ComponentEnd(path, 2);
    if (server == 2 || server >= path.size()) return 0;
    const size_t share = ComponentEnd(path, server + 1);
    if (share == server + 1) return 0;
    return share < path.size() ? share + 1 : share;
  }
  return 0;
}
