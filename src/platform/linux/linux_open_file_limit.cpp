#include "platform/open_file_limit.h"

#include <sys/resource.h>

#include <algorithm>

namespace {

// Enough for the walk's largest budget of held folders (1,024) to be a quarter of the limit.
constexpr rlim_t kWantedOpenFiles = 4096;

}  // namespace

void RaiseOpenFileLimit() {
  struct rlimit limit;
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
  const rlim_t wanted = limit.rlim_max == RLIM_INFINITY
                            ? kWantedOpenFiles
                            : std::min(kWantedOpenFiles, limit.rlim_max);
  if (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur >= wanted) return;
  limit.rlim_cur = wanted;
  setrlimit(RLIMIT_NOFILE, &limit);  // should it fail, the walk keeps the smaller share
}
