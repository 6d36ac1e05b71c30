/* The entries of a getdents64 buffer, "." and ".." left out: the one loop of the raw walks and
 * of the trash floor over what the kernel returned.
 *
 *   for (ssize_t pos = 0; (entry = next_entry(buffer, got, &pos)) != NULL;) ...
 */
#pragma once

#include <dirent.h>
#include <stddef.h>
#include <sys/types.h>

static inline const struct dirent64 *next_entry(const char *buffer, ssize_t got, ssize_t *pos) {
  while (*pos < got) {
    const struct dirent64 *entry = (const struct dirent64 *)(buffer + *pos);
    const char *name = entry->d_name;
    *pos += entry->d_reclen;
    if (!(name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))))
      return entry;
  }
  return NULL;
}
