// Shreds one file with the platform's remover and prints the time and the overwrite rate.
// Used by bench/shred.sh; never run it on a file you want to keep.
//
//   shred_bench FILE
#include <sys/stat.h>

#include <chrono>
#include <cstdio>

#include "platform/remover.h"
#include "support/seen_now_remover.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: shred_bench FILE\n");
    return 2;
  }
  struct stat st;
  if (lstat(argv[1], &st) != 0) {
    std::perror(argv[1]);
    return 1;
  }
  const auto start = std::chrono::steady_clock::now();
  const OsError error = sweepline::test::SeenNowRemover().ShredEntry(argv[1], false);
  const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  if (error.Failed()) {
    std::fprintf(stderr, "shred_bench: %s\n", error.Text().c_str());
    return 1;
  }
  const double megabytes = 5.0 * static_cast<double>(st.st_size) / 1e6;
  std::printf("%.3f s, %.0f MB/s\n", took.count(), megabytes / took.count());
  return 0;
}
