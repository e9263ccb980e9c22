// Counts the heap allocations (operator new) of the calling thread while counting is on; other threads
// (a test server, the driver's workers) allocate as they like. A benchmark that links
// bench_allocation_count gets the counting operator new.
#pragma once

namespace bench {

void CountAllocations(bool on);
long Allocations();
void ResetAllocations();

} // namespace bench
