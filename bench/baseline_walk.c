/* The baseline of the search benchmark: the plain fast walk one would write by hand. One
 * thread, readdir with d_type, fnmatch with FNM_CASEFOLD in the C locale. Prints the path of
 * every regular file whose name matches one of the masks of MASKS_FILE (one per line), below
 * ROOT, leaving out folders named "$hf_mig$" or "winsxs" with everything below them.
 *
 *   baseline_walk ROOT MASKS_FILE
 */
#define _GNU_SOURCE
#include <dirent.h>
#include <fnmatch.h>
#include <limits.h>
#include <locale.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#define MAX_MASKS 64

static char *masks[MAX_MASKS];
static size_t mask_count;
static const char *const directory_exceptions[] = {"$hf_mig$", "winsxs"};

static int matches_any(const char *const *list, size_t count, const char *name) {
  for (size_t i = 0; i < count; ++i)
    if (fnmatch(list[i], name, FNM_CASEFOLD) == 0) return 1;
  return 0;
}

static void read_masks(const char *file) {
  FILE *in = fopen(file, "r");
  char line[256];
  if (!in) {
    perror(file);
    exit(2);
  }
  while (mask_count < MAX_MASKS && fgets(line, sizeof line, in)) {
    line[strcspn(line, "\n")] = '\0';
    if (line[0] != '\0') masks[mask_count++] = strdup(line);
  }
  fclose(in);
}

/* Walks the folder `path` (`length` bytes long, room for PATH_MAX). */
static void walk(char *path, size_t length) {
  DIR *dir = opendir(path);
  struct dirent *entry;
  if (!dir) return;
  while ((entry = readdir(dir)) != NULL) {
    const char *name = entry->d_name;
    const size_t name_length = strlen(name);
    unsigned char type = entry->d_type;
    if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'))) continue;
    if (length + 1 + name_length >= PATH_MAX) continue;
    path[length] = '/';
    memcpy(path + length + 1, name, name_length + 1);
    if (type == DT_UNKNOWN) {
      struct stat st;
      if (lstat(path, &st) != 0) continue;
      type = S_ISDIR(st.st_mode) ? DT_DIR : S_ISREG(st.st_mode) ? DT_REG : DT_UNKNOWN;
    }
    if (type == DT_DIR) {
      if (!matches_any(directory_exceptions, 2, name)) walk(path, length + 1 + name_length);
    } else if (type == DT_REG && matches_any((const char *const *)masks, mask_count, name)) {
      puts(path);
    }
  }
  path[length] = '\0';
  closedir(dir);
}

int main(int argc, char **argv) {
  static char path[PATH_MAX];
  size_t length;
  if (argc != 3) {
    fputs("usage: baseline_walk ROOT MASKS_FILE\n", stderr);
    return 2;
  }
  setlocale(LC_ALL, "C");
  read_masks(argv[2]);
  length = strlen(argv[1]);
  while (length > 1 && argv[1][length - 1] == '/') --length;
  if (length >= PATH_MAX) return 2;
  memcpy(path, argv[1], length);
  path[length] = '\0';
  walk(path, length);
  return 0;
}
