/*
 * Finds a resource file first beside the executable, whose folder comes from /proc/self/exe, then
 * under share/sweepline in that folder's parent. When neither exists, the path beside the
 * executable is returned anyway.
 */
#include <sys/stat.h>
#include <unistd.h>

#include <climits>

#include "platform/resources.h"

namespace {

bool PathExists(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0;
}

// "/usr/bin" gives "/usr", "/bin" gives "".
std::string ParentOf(const std::string& dir) {
  const size_t slash = dir.rfind('/');
  return slash == std::string::npos ? std::string() : dir.substr(0, slash);
}

}  // namespace

std::string ExecutableDir() {
  char buffer[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", buffer, sizeof buffer);
  // readlink does not end the text with a NUL, and a length that fills the buffer may be cut
  // short, so both cases give "".
  if (length <= 0 || static_cast<size_t>(length) >= sizeof buffer) return std::string();
  const std::string path(buffer, static_cast<size_t>(length));
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return std::string();
  // An executable at "/tool" gives "/", not "".
  return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string ResourcePath(const std::string& name) {
  const std::string dir = ExecutableDir();
  // For "/" the folder is left out so the path is "/name", not "//name". For "/usr/bin/tool" the
  // candidates are "/usr/bin/name", then "/usr/share/sweepline/name".
  const std::string besideExecutable = (dir == "/" ? std::string() : dir) + "/" + name;
  if (PathExists(besideExecutable)) return besideExecutable;
  const std::string installed = ParentOf(dir) + "/share/sweepline/" + name;
  return PathExists(installed) ? installed : besideExecutable;
}
