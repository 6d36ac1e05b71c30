/* The raw walk of the benchmarks: the least a walk of a tree costs. One thread, each folder
 * opened relative to its parent's descriptor (O_NOFOLLOW), read with getdents64 into one
 * 32 KiB buffer per level, links never followed, no name matched, no path built. Prints the
 * number of folders and of other entries at the end.
 *
 *   raw_walk ROOT
 */
#define _GNU_SOURCE
#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include "dirent_entries.h"

enum { kBufferSize = 32 * 1024 };

static unsigned long folders, others;

static void walk(int fd) {
  char buffer[kBufferSize];
  ssize_t got;
  ++folders;
  while ((got = getdents64(fd, buffer, sizeof buffer)) > 0) {
    const struct dirent64 *entry;
    for (ssize_t pos = 0; (entry = next_entry(buffer, got, &pos)) != NULL;) {
      const char *name = entry->d_name;
      if (entry->d_type == DT_DIR) {
        const int below = openat(fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (below >= 0) walk(below);
      } else {
        ++others;
      }
    }
  }
  close(fd);
}

int main(int argc, char **argv) {
  int fd;
  if (argc != 2) {
    fputs("usage: raw_walk ROOT\n", stderr);
    return 2;
  }
  fd = open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    perror(argv[1]);
    return 1;
  }
  walk(fd);
  printf("%lu folders, %lu other entries\n", folders, others);
  return 0;
}
