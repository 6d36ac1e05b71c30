/* The raw parallel walk of the benchmarks: what the device allows a walk of a tree, cold. THREADS
 * threads (default 32) take folders from one shared stack; each opens its folder relative to
 * the parent's descriptor (O_NOFOLLOW), reads it with getdents64 into a 32 KiB buffer, puts
 * the subfolders it opened on the stack and closes the folder. No stat, no name matched, no
 * path built, no order kept: as many reads in flight as there are threads. The folders on the
 * stack stay open, so the open-file limit is raised to its hard limit first. Prints the number
 * of folders and of other entries at the end.
 *
 *   raw_walk_parallel ROOT [THREADS]
 */
#define _GNU_SOURCE
#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include "dirent_entries.h"

enum { kBufferSize = 32 * 1024 };

static pthread_mutex_t lock = PTHREAD_MUTEX_INITIALIZER;
static pthread_cond_t more = PTHREAD_COND_INITIALIZER;
static int *stack;  /* descriptors of folders opened but not read */
static size_t depth, capacity;
static int busy;    /* threads reading a folder; the walk ends when 0 with an empty stack */
static unsigned long folders, others;

static void push(int fd) {
  pthread_mutex_lock(&lock);
  if (depth == capacity) {
    capacity = capacity ? capacity * 2 : 1024;
    stack = realloc(stack, capacity * sizeof *stack);
    if (!stack) abort();
  }
  stack[depth++] = fd;
  pthread_cond_signal(&more);
  pthread_mutex_unlock(&lock);
}

/* The next folder to read, or -1 once nothing is left and nobody can add more. */
static int take(void) {
  int fd = -1;
  pthread_mutex_lock(&lock);
  while (depth == 0 && busy > 0) pthread_cond_wait(&more, &lock);
  if (depth > 0) {
    fd = stack[--depth];
    ++busy;
  } else {
    pthread_cond_broadcast(&more);
  }
  pthread_mutex_unlock(&lock);
  return fd;
}

static void done(unsigned long found_folders, unsigned long found_others) {
  pthread_mutex_lock(&lock);
  folders += found_folders;
  others += found_others;
  if (--busy == 0 && depth == 0) pthread_cond_broadcast(&more);
  pthread_mutex_unlock(&lock);
}

static void *reader(void *unused) {
  char *buffer = malloc(kBufferSize);
  int fd;
  (void)unused;
  while ((fd = take()) >= 0) {
    unsigned long found_others = 0;
    ssize_t got;
    while ((got = getdents64(fd, buffer, kBufferSize)) > 0) {
      const struct dirent64 *entry;
      for (ssize_t pos = 0; (entry = next_entry(buffer, got, &pos)) != NULL;) {
        const char *name = entry->d_name;
        if (entry->d_type == DT_DIR) {
          const int below = openat(fd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
          if (below >= 0) push(below);
        } else {
          ++found_others;
        }
      }
    }
    close(fd);
    done(1, found_others);
  }
  free(buffer);
  return NULL;
}

int main(int argc, char **argv) {
  const int threads = argc > 2 ? atoi(argv[2]) : 32;
  pthread_t *ids;
  int fd;
  if (argc < 2 || argc > 3 || threads < 1) {
    fputs("usage: raw_walk_parallel ROOT [THREADS]\n", stderr);
    return 2;
  }
  struct rlimit limit;
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0) {
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
  fd = open(argv[1], O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    perror(argv[1]);
    return 1;
  }
  push(fd);
  ids = calloc(threads, sizeof *ids);
  for (int i = 0; i < threads; ++i) pthread_create(&ids[i], NULL, reader, NULL);
  for (int i = 0; i < threads; ++i) pthread_join(ids[i], NULL);
  printf("%lu folders, %lu other entries\n", folders, others);
  return 0;
}
