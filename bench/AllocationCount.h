#pragma once
// Counting heap allocations from any benchmark: `bench/FrameBench.cpp` replaces the program's
// `operator new` with a counting one, and these start and stop its count. Counts do not nest.

#include <cstdint>

namespace bench {

/// Starts counting allocations made through `operator new` on any thread, from zero.
void startCountingAllocations();
/// Stops counting; how many allocations were made since the start.
std::uint64_t stopCountingAllocations();
/// From now on, keeps the call stacks of the next few counted allocations.
void keepAllocationTraces();
/// Stops keeping call stacks and prints those kept to stderr, each headed by `when`.
void printAllocationTraces(const char* when);

}  // namespace bench
