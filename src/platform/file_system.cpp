/*
 * Gives each FileSystem its read-ahead setting from the environment.
 */
#include "platform/file_system.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr size_t kReadAheadThreads = 16;

}  // namespace

FileSystem::FileSystem() {
  const char* threads = std::getenv("SWEEPLINE_READ_AHEAD_THREADS");
  const char* atOnce = std::getenv("SWEEPLINE_READ_AHEAD_AT_ONCE");
  // An unset or empty thread count means 16; only exactly "1" turns atOnce on.
  SetReadAhead(threads && *threads ? std::strtoul(threads, nullptr, 10) : kReadAheadThreads,
               atOnce && std::strcmp(atOnce, "1") == 0);
}
