// Mask matching speed: MatchesAny over the factory default search masks, and the same masks as
// the walk tests them (TMaskSet), against glibc's fnmatch(FNM_CASEFOLD) in the C locale over
// the same masks, all on the bare names of a real tree (only read, never changed). Prints the
// times and their ratios.
//
//   build/bin/masks_bench [--benchmark_min_time=2]      names from /usr
//   MASKS_BENCH_ROOT=/some/tree build/bin/masks_bench   names from another tree
#include <benchmark/benchmark.h>
#include <fnmatch.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "engine/Masks.h"
#include "engine/mask_set.h"

namespace {

// The factory default file search masks, in their order.
const TStringList kDefaultSearchMasks = {
    "*.---", "*.$$$", "*.??~", "*.?~?", "*._mp", "*.~*", "*.001", "*.002", "*.alt",
    "*.bak", "*.cb", "*.cln", "*.cor", "*.cpy", "*.dmp", "*.err", "*.fix", "*.fts",
    "*.gid", "*.nav", "*.old", "*.prv", "*.qdk", "*.sc0", "*.sik", "*.syd", "*.tmp",
    "*.ubk", "*.umb", "*.ump", "*~.*", "~*.*", "0???????.nch", "bootlog.txt",
    "chkdsk.chk", "Deleted Items.dbx", "drwtsn32.log", "file*.chk", "modem.log",
    "mscreate.dir", "scandisk.log", "swapfile.*", "Thumbs.db"};

constexpr size_t kMaxNames = 300000;

// The bare names below MASKS_BENCH_ROOT (default /usr), links not followed.
const std::vector<std::string>& Names() {
  static const std::vector<std::string> names = [] {
    const char* root = std::getenv("MASKS_BENCH_ROOT");
    namespace fs = std::filesystem;
    std::vector<std::string> found;
    std::error_code error;
    fs::recursive_directory_iterator it(root ? root : "/usr",
                                        fs::directory_options::skip_permission_denied, error);
    for (; !error && it != fs::recursive_directory_iterator() && found.size() < kMaxNames;
         it.increment(error))
      found.push_back(it->path().filename().string());
    return found;
  }();
  return names;
}

const TQKArrayMasks& Masks() {
  static const TQKArrayMasks masks = [] {
    TQKArrayMasks built;
    BuildMasks(built, kDefaultSearchMasks);
    return built;
  }();
  return masks;
}

bool FnmatchAny(const TStringList& patterns, const std::string& name) {
  for (const std::string& pattern : patterns)
    if (fnmatch(pattern.c_str(), name.c_str(), FNM_CASEFOLD) == 0) return true;
  return false;
}

void MatchesAnyDefaultMasks(benchmark::State& state) {
  for (auto _ : state)
    for (const std::string& name : Names()) benchmark::DoNotOptimize(MatchesAny(Masks(), name));
  state.SetItemsProcessed(state.iterations() * Names().size());
}
BENCHMARK(MatchesAnyDefaultMasks);

void MaskSetDefaultMasks(benchmark::State& state) {
  const TMaskSet set(Masks());
  for (auto _ : state)
    for (const std::string& name : Names()) benchmark::DoNotOptimize(set.MatchesAny(name));
  state.SetItemsProcessed(state.iterations() * Names().size());
}
BENCHMARK(MaskSetDefaultMasks);

void FnmatchDefaultMasks(benchmark::State& state) {
  for (auto _ : state)
    for (const std::string& name : Names())
      benchmark::DoNotOptimize(FnmatchAny(kDefaultSearchMasks, name));
  state.SetItemsProcessed(state.iterations() * Names().size());
}
BENCHMARK(FnmatchDefaultMasks);

// Thirty stars against a 255-character name that almost matches; the last "*" leaves no
// fixed ending to reject the name by.
std::string ManyStarsMask() {
  std::string mask;
  for (int i = 0; i < 28; ++i) mask += "*a";
  return mask + "*b*";
}

void MaskManyStars(benchmark::State& state) {
  const TMask mask(ManyStarsMask());
  const std::string name(255, 'a');
  for (auto _ : state) benchmark::DoNotOptimize(mask.IsMatch(name));
}
BENCHMARK(MaskManyStars);

void FnmatchManyStars(benchmark::State& state) {
  const std::string mask = ManyStarsMask();
  const std::string name(255, 'a');
  for (auto _ : state) benchmark::DoNotOptimize(fnmatch(mask.c_str(), name.c_str(), FNM_CASEFOLD));
}
BENCHMARK(FnmatchManyStars);

// Shows the runs as usual and keeps each benchmark's CPU time per iteration (the median when
// repeated), for the ratios.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  RatioReporter() : ConsoleReporter(isatty(STDOUT_FILENO) ? OO_Defaults : OO_Tabular) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs)
      if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median")
        times_[run.run_name.function_name] = run.GetAdjustedCPUTime();
  }

  void PrintRatio(const std::string& peer, const std::string& ours) const {
    const auto p = times_.find(peer), o = times_.find(ours);
    if (p == times_.end() || o == times_.end() || o->second <= 0) return;
    std::printf("%s / %s = %.1f (CPU time)\n", peer.c_str(), ours.c_str(),
                p->second / o->second);
  }

 private:
  std::map<std::string, double> times_;
};

void PrintAgreement() {
  const TMaskSet set(Masks());
  size_t ours = 0, peer = 0, differ = 0;
  for (const std::string& name : Names()) {
    const bool a = MatchesAny(Masks(), name), b = FnmatchAny(kDefaultSearchMasks, name);
    ours += a;
    peer += b;
    differ += a != b || set.MatchesAny(name) != a;
  }
  std::printf("%zu names; matched: MatchesAny %zu, fnmatch %zu; answers differ on %zu\n",
              Names().size(), ours, peer, differ);
}

}  // namespace

int main(int argc, char** argv) {
  std::setlocale(LC_ALL, "C");
  benchmark::Initialize(&argc, argv);
  PrintAgreement();
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  reporter.PrintRatio("FnmatchDefaultMasks", "MatchesAnyDefaultMasks");
  reporter.PrintRatio("MatchesAnyDefaultMasks", "MaskSetDefaultMasks");
  reporter.PrintRatio("FnmatchManyStars", "MaskManyStars");
  benchmark::Shutdown();
  return 0;
}
