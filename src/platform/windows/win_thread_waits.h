// Whether a thread waited, told from the time it spent off the processor: Windows counts the
// processor cycles each thread used, and what the clock shows beyond them the thread spent
// waiting (for the disk, a lock, or, which this cannot tell apart, for a processor).
#pragma once

#include <cstdint>

// How many times the calling thread was off the processor for at least 50 µs between two
// calls of this function on it. 0 where the system does not count a thread's cycles.
uint64_t CountThreadWaits();
