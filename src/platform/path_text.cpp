#include "platform/path_text.h"

std::string JoinPath(const std::string& base, const std::string& name) {
  if (base.empty()) return std::string();
  std::string joined = WithoutTrailingSeparator(base);
  if (joined.back() != kPathSeparator) joined += kPathSeparator;
  return joined + name;
}

bool PathIsAtOrBelow(const std::string& path, const std::string& ancestor) {
  const std::string inner = WithoutTrailingSeparator(path);
  const std::string outer = WithoutTrailingSeparator(ancestor);
  if (outer.empty() || inner.compare(0, outer.size(), outer) != 0) return false;
  if (inner.size() == outer.size() || outer.back() == kPathSeparator) return true;
  return inner[outer.size()] == kPathSeparator;
}

std::string WithoutTrailingSeparator(const std::string& path) {
  const size_t root = PathRootLength(path);
  size_t end = path.size();
  while (end > 1 && end > root && path[end - 1] == kPathSeparator) --end;
  return path.substr(0, end);
}
