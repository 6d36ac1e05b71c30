/*
 * Tells waits apart from running by comparing two readings taken on the same thread: the wall time
 * from the performance counter, and the time the thread's cycle count accounts for at a rate
 * measured once by busy spinning. Each thread keeps its last readings in thread-local state, so
 * the first call on a thread only records them.
 */
#include "platform/windows/win_thread_waits.h"

#include <windows.h>

#include <algorithm>

namespace {

// A gap between wall time and processor time that is smaller than this is treated as noise, not as
// a wait.
constexpr double kLeastWait = 50e-6;  // seconds

double Seconds(const LARGE_INTEGER& counter) {
  // The counter frequency is fixed while the system runs, so it is read once.
  static const double frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<double>(f.QuadPart);
  }();
  return static_cast<double>(counter.QuadPart) / frequency;
}

// The cycles a thread counts per second: the most of a few short busy spins, as a spin the
// processor was taken from during counts fewer.
double CyclesPerSecond() {
  double most = 0;
  for (int spin = 0; spin < 3; ++spin) {
    ULONG64 cyclesBefore, cyclesAfter;
    LARGE_INTEGER start, now;
    QueryThreadCycleTime(GetCurrentThread(), &cyclesBefore);
    QueryPerformanceCounter(&start);
    do {
      QueryPerformanceCounter(&now);
    } while (Seconds(now) - Seconds(start) < 500e-6);
    QueryThreadCycleTime(GetCurrentThread(), &cyclesAfter);
    most = std::max(most, static_cast<double>(cyclesAfter - cyclesBefore) /
                              (Seconds(now) - Seconds(start)));
  }
  return most;
}

struct ThreadClock {
  bool started = false;
  double seconds = 0;
  ULONG64 cycles = 0;
  uint64_t waits = 0;
};

}  // namespace

uint64_t CountThreadWaits() {
  static const bool counted = [] {
    ULONG64 cycles;
    return QueryThreadCycleTime(GetCurrentThread(), &cycles) != 0;
  }();
  // The rate is measured once per process, on whichever thread calls first.
  static const double cyclesPerSecond = counted ? CyclesPerSecond() : 0;
  if (cyclesPerSecond <= 0) return 0;
  thread_local ThreadClock clock;
  ULONG64 cycles;
  LARGE_INTEGER now;
  QueryThreadCycleTime(GetCurrentThread(), &cycles);
  QueryPerformanceCounter(&now);
  const double seconds = Seconds(now);
  if (clock.started) {
    const double onProcessor = static_cast<double>(cycles - clock.cycles) / cyclesPerSecond;
    // For example, 1 ms of wall time against 0.9 ms worth of cycles leaves 100 µs off the
    // processor, which counts as one wait; against 0.97 ms it leaves 30 µs, which does not.
    if (seconds - clock.seconds - onProcessor >= kLeastWait) ++clock.waits;
  }
  // The new readings replace the old ones, and the tally carries over.
  clock = ThreadClock{true, seconds, cycles, clock.waits};
  return clock.waits;
}
