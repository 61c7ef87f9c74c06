/*
 * Replaces the global operator new and delete, so that allocations made through them pass through
 * Allocate and Release. Counting happens only while g_armed is set, between the constructor and
 * destructor of a HeapLimit. The counters are shared by the whole process, so only one limit can
 * be in force at a time.
 */
#include "HeapLimit.h"

#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <new>

namespace {
std::atomic<bool> g_armed{false};
// Signed, because freeing blocks from before the limit takes it below zero.
std::atomic<long long> g_live{0};
std::atomic<long long> g_peak{0};
long long g_cap = 0;

void* Allocate(std::size_t n) {
    // operator new must return a non-null pointer even for size 0, which malloc does not promise.
    void* p = std::malloc(n ? n : 1);
    if (!p) throw std::bad_alloc();
    if (g_armed.load(std::memory_order_relaxed)) {
        // The usable size is counted, since Release can ask for the same figure again without
        // storing it.
        auto size = static_cast<long long>(malloc_usable_size(p));
        long long live = g_live.fetch_add(size) + size;
        // With a cap of 100 and 80 held, a block of 32 gives 112: the count goes back to 80 and
        // the allocation fails.
        if (live > g_cap) {
            g_live.fetch_sub(size);
            std::free(p);
            throw std::bad_alloc();
        }
        long long peak = g_peak.load();
        // A failed exchange reloads peak, so the loop ends once another thread has recorded a
        // higher value.
        while (live > peak && !g_peak.compare_exchange_weak(peak, live)) {
        }
    }
    return p;
}

void Release(void* p) noexcept {
    if (!p) return;
    // The size has to be read before free, after which the pointer is no longer valid.
    if (g_armed.load(std::memory_order_relaxed)) g_live.fetch_sub(static_cast<long long>(malloc_usable_size(p)));
    std::free(p);
}
}  // namespace

HeapLimit::HeapLimit(std::size_t growthBytes) {
    // Counters and cap are set before arming, so counting never starts from old values.
    g_live = 0;
    g_peak = 0;
    g_cap = static_cast<long long>(growthBytes);
    g_armed = true;
}

HeapLimit::~HeapLimit() { g_armed = false; }

std::size_t HeapLimit::Peak() const { return static_cast<std::size_t>(g_peak.load()); }

void* operator new(std::size_t n) { return Allocate(n); }
void* operator new[](std::size_t n) { return Allocate(n); }
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return Allocate(n);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return Allocate(n);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void operator delete(void* p) noexcept { Release(p); }
void operator delete[](void* p) noexcept { Release(p); }
void operator delete(void* p, std::size_t) noexcept { Release(p); }
void operator delete[](void* p, std::size_t) noexcept { Release(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { Release(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { Release(p); }
