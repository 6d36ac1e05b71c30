/*
 * Writes the whole view through repeated write calls and retries EINTR; a write of zero bytes
 * counts as failure, so the loop cannot spin.
 */
#include "platform/linux/linux_write_all.h"

#include <unistd.h>

#include <cerrno>

bool WriteAll(int fd, std::string_view bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t written = write(fd, bytes.data() + done, bytes.size() - done);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    done += static_cast<size_t>(written);
  }
  return true;
}
