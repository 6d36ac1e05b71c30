/* The least a trash of one folder costs when every entry in it is judged before it goes: the
 * folder is opened (O_NOFOLLOW), listed with getdents64 into one 64 KiB buffer, and each entry
 * looked up with one statx relative to the folder's descriptor (type, mode, owner, size, blocks
 * and modification time: what judging an entry by its age and reporting its size need); then
 * the folder gets its trash-info record (O_EXCL) and is renamed into the trash's "files"
 * folder. No path built per entry, no record kept, no second look. With --names-only the
 * statx calls are left out: judging by names alone.
 *
 *   judged_trash_floor [--names-only] FOLDER TRASH
 *
 * TRASH is the trash folder (with "files" and "info" in it, made when missing), on the
 * folder's drive. Prints the number of entries and their bytes.
 */
#define _GNU_SOURCE
#include <dirent.h>
#include <fcntl.h>
#include <libgen.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include "dirent_entries.h"

enum { kBufferSize = 64 * 1024 };

static int judge_entries(const char *folder, int names_only, unsigned long *entries,
                         unsigned long long *bytes) {
  const int fd = open(folder, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) return -1;
  static char buffer[kBufferSize];
  ssize_t got;
  while ((got = getdents64(fd, buffer, sizeof buffer)) > 0) {
    const struct dirent64 *entry;
    for (ssize_t pos = 0; (entry = next_entry(buffer, got, &pos)) != NULL;) {
      const char *name = entry->d_name;
      ++*entries;
      if (names_only) continue;
      struct statx st;
      if (statx(fd, name, AT_SYMLINK_NOFOLLOW | AT_STATX_DONT_SYNC,
                STATX_TYPE | STATX_MODE | STATX_UID | STATX_SIZE | STATX_BLOCKS | STATX_MTIME,
                &st) == 0)
        *bytes += st.stx_size;
    }
  }
  close(fd);
  return got < 0 ? -1 : 0;
}

static int write_trash_info(const char *trash, const char *name, const char *path) {
  char info[4096];
  snprintf(info, sizeof info, "%s/info/%s.trashinfo", trash, name);
  const int fd = open(info, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return -1;
  char when[32];
  const time_t now = time(NULL);
  strftime(when, sizeof when, "%Y-%m-%dT%H:%M:%S", localtime(&now));
  char text[4200];
  const int length =
      snprintf(text, sizeof text, "[Trash Info]\nPath=%s\nDeletionDate=%s\n", path, when);
  const int written = write(fd, text, length) == length ? 0 : -1;
  close(fd);
  return written;
}

int main(int argc, char **argv) {
  const int names_only = argc == 4 && strcmp(argv[1], "--names-only") == 0;
  if (argc != 3 + names_only) {
    fprintf(stderr, "usage: judged_trash_floor [--names-only] FOLDER TRASH\n");
    return 2;
  }
  const char *folder = argv[1 + names_only], *trash = argv[2 + names_only];
  unsigned long entries = 0;
  unsigned long long bytes = 0;
  if (judge_entries(folder, names_only, &entries, &bytes) != 0) {
    perror(folder);
    return 1;
  }
  char parts[4096], target[4096];
  snprintf(parts, sizeof parts, "%s/files", trash);
  mkdir(trash, 0700);
  mkdir(parts, 0700);
  snprintf(parts, sizeof parts, "%s/info", trash);
  mkdir(parts, 0700);
  char copy[4096];
  snprintf(copy, sizeof copy, "%s", folder);
  const char *name = basename(copy);
  snprintf(target, sizeof target, "%s/files/%s", trash, name);
  if (write_trash_info(trash, name, folder) != 0 || rename(folder, target) != 0) {
    perror(target);
    return 1;
  }
  printf("%lu entries, %llu bytes\n", entries, bytes);
  return 0;
}
