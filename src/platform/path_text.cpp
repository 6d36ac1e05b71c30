/*
 * Compares and splits path strings as text, folding ASCII case only where kPathsIgnoreCase is set.
 * JoinPath, PathIsAtOrBelow and FolderOfPath strip trailing separators through
 * WithoutTrailingSeparator, which keeps a root whole by its PathRootLength.
 */
#include "platform/path_text.h"

namespace {

char Folded(char c) {
  return kPathsIgnoreCase && c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// Whether the first `count` bytes of `a` and `b` (both at least that long) are the same text.
bool SameText(const std::string& a, const std::string& b, size_t count) {
  for (size_t i = 0; i < count; ++i)
    if (Folded(a[i]) != Folded(b[i])) return false;
  return true;
}

}  // namespace

bool SamePathText(const std::string& a, const std::string& b) {
  return a.size() == b.size() && SameText(a, b, a.size());
}

std::string JoinPath(const std::string& base, const std::string& name) {
  if (base.empty()) return std::string();
  std::string joined = WithoutTrailingSeparator(base);
  // Only a root such as "/" still ends in a separator here, so "/" and "x" give "/x", not "//x".
  if (joined.back() != kPathSeparator) joined += kPathSeparator;
  return joined + name;
}

bool PathIsAtOrBelow(const std::string& path, const std::string& ancestor) {
  const std::string inner = WithoutTrailingSeparator(path);
  const std::string outer = WithoutTrailingSeparator(ancestor);
  if (outer.empty() || inner.size() < outer.size() || !SameText(inner, outer, outer.size()))
    return false;
  // A root ancestor such as "/" already ends in a separator, so any path sharing it lies below it.
  if (inner.size() == outer.size() || outer.back() == kPathSeparator) return true;
  // The byte after the shared prefix must start a component, so "/homer" against "/home" fails
  // here.
  return inner[outer.size()] == kPathSeparator;
}

std::string WithoutTrailingSeparator(const std::string& path) {
  const size_t root = PathRootLength(path);
  size_t end = path.size();
  while (end > 1 && end > root && path[end - 1] == kPathSeparator) --end;
  return path.substr(0, end);
}

std::string FolderOfPath(const std::string& path) {
  const size_t separator = path.rfind(kPathSeparator);
  if (separator == std::string::npos) return ".";
  // Keeping the separator before stripping leaves "/" for "/a", where the text before it is empty.
  return WithoutTrailingSeparator(path.substr(0, separator + 1));
}

std::string NameOfPath(const std::string& path) {
  const size_t separator = path.rfind(kPathSeparator);
  return separator == std::string::npos ? path : path.substr(separator + 1);
}
