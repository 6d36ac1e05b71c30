/*
 * Builds the records that the dialog benchmarks share and prints their step times. Paths come from
 * a fixed scheme, a seeded shuffle sets their order and their sizes, and the file list is filled
 * under a configuration that keeps every file. The constructor then times that fill and a sort of
 * an index order by path. PrintStepTime reports each time against the fixed budget.
 */
#include "found_files_bench_common.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "front/record_columns.h"
#include "platform/path_text.h"

namespace {

// Each printed share divides by this, so changing it alters only the budget column.
constexpr double kBudgetSeconds = 2.0;

#ifdef _WIN32
constexpr char kCacheFolder[] = "C:\\home\\user\\.cache";
constexpr char kMissingConfig[] = "C:\\nonexistent\\system.dat";
#else
constexpr char kCacheFolder[] = "/home/user/.cache";
constexpr char kMissingConfig[] = "/nonexistent/system.dat";
#endif

// For example, i = 200 gives app6/cache2/entries/2/F200.tmp, since 200 % 97 = 6 and 200 / 97 = 2.
std::string CachePath(int i) {
  std::string path = JoinPath(kCacheFolder, "app" + std::to_string(i % 97));
  for (const std::string& part : {std::string("cache2"), std::string("entries"),
                                  std::to_string(i / 97), "F" + std::to_string(i) + ".tmp"})
    path = JoinPath(path, part);
  return path;
}

void FillFoundRecords(TQKFileList& list, int count) {
  // The fixed seed makes the shuffle, and the sizes drawn after it, the same for each count.
  std::mt19937 random(42);
  std::vector<int> order(static_cast<size_t>(count));
  std::iota(order.begin(), order.end(), 0);
  std::shuffle(order.begin(), order.end(), random);
  for (int i : order)
    list.Add(CachePath(i), random() % 5000000, kKindFile, static_cast<uint8_t>(i % kGroupCount));
}

// The default settings without the file exceptions, so that every record is kept.
TQKConfig ConfigExceptingNothing() {
  TQKConfig config(kMissingConfig);
  config.Settings.Exceptions.FileMasks.clear();
  return config;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

// config_ is declared before list_, so it is already built when list_ receives it.
TBenchFoundList::TBenchFoundList(int count) : config_(ConfigExceptingNothing()), list_(config_) {
  std::printf("found-files dialog, %d records\n", count);
  auto start = std::chrono::steady_clock::now();
  FillFoundRecords(list_, count);
  PrintStepTime("make the records (no window)", SecondsSince(start));
  std::vector<int> order(static_cast<size_t>(count));
  std::iota(order.begin(), order.end(), 0);
  start = std::chrono::steady_clock::now();
  SortRecords(order, list_, TQKColumn::Path, false);
  PrintStepTime("sort by name (no window)", SecondsSince(start));
}

void PrintStepTime(const char* what, double seconds) {
  std::printf("%-34s %8.3f s   %5.2f of the %.0f s budget\n", what, seconds,
              seconds / kBudgetSeconds, kBudgetSeconds);
}
