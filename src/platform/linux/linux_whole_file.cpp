/*
 * Reads a whole file into `bytes` and retries reads cut by signals; when open or read fails,
 * `bytes` is left empty and the error names the path.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/whole_file.h"

OsError ReadFileBytes(const std::string& path, std::string& bytes) {
  bytes.clear();
  const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) return OsError::FromErrno("open", path);
  char buffer[65536];
  ssize_t count = 0;
  // A read that returns 0 is the end of the file.
  while ((count = read(file, buffer, sizeof buffer)) != 0) {
    if (count > 0) {
      bytes.append(buffer, static_cast<size_t>(count));
    } else if (errno != EINTR) {
      const OsError error = OsError::FromErrno("read", path);
      close(file);
      bytes.clear();
      return error;
    }
  }
  close(file);
  return OsError::Ok();
}
