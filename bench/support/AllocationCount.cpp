/*
 * Replaces the program's global operator new and delete with malloc and free, adding to one shared
 * atomic total while the calling thread's own switch is on.
 */
#include "bench/support/AllocationCount.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
thread_local bool t_counting = false;
std::atomic<long> g_allocations{0};
} // namespace

namespace bench {

void CountAllocations(bool on) { t_counting = on; }
long Allocations() { return g_allocations.load(); }
void ResetAllocations() { g_allocations = 0; }

} // namespace bench

void* operator new(std::size_t n)
{
    if (t_counting)
        g_allocations.fetch_add(1, std::memory_order_relaxed);
    // Zero bytes become one, since malloc(0) may return null and look like failure.
    if (void* p = std::malloc(n ? n : 1))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
