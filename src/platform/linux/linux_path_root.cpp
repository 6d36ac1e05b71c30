/*
 * Gives the length of a path's root: one for a leading separator, else zero.
 */
#include "platform/path_text.h"

size_t PathRootLength(const std::string& path) {
  return !path.empty() && path[0] == kPathSeparator ? 1 : 0;
}
