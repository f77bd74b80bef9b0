#include "app/AllocationCounter.h"

#include "engine/physics/BulletMemory.h"

#include <atomic>
#include <cstdlib>
#include <malloc.h>
#include <new>

// Every replaceable non-aligned operator new counts and uses malloc, so every matching
// delete frees; the aligned forms stay the library's own, paired with their deletes.

namespace {

std::atomic<long long> g_allocations{0};
std::atomic<long long> g_bulletAllocations{0};
std::atomic<long long> g_liveBytes{0};
std::atomic<long long> g_peakBytes{0};
long long g_frameStart = 0;
long long g_lastFrame = -1;
long long g_bulletFrameStart = 0;
long long g_lastFrameOfBullet = -1;

} // namespace

// AddressSanitizer keeps its own operator new; a GL driver loaded later binds to that one, so
// replacing it here would pair its allocations with our delete. Sanitizer builds count nothing.
#ifndef __SANITIZE_ADDRESS__
namespace {

void* Allocate(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        const auto bytes = static_cast<long long>(malloc_usable_size(p));
        const long long live = g_liveBytes.fetch_add(bytes, std::memory_order_relaxed) + bytes;
        long long peak = g_peakBytes.load(std::memory_order_relaxed);
        while (live > peak &&
               !g_peakBytes.compare_exchange_weak(peak, live, std::memory_order_relaxed)) {
        }
        return p;
    }
    throw std::bad_alloc();
}

void Free(void* p) {
    if (p != nullptr) {
        g_liveBytes.fetch_sub(static_cast<long long>(malloc_usable_size(p)),
                              std::memory_order_relaxed);
        std::free(p);
    }
}

} // namespace

namespace {

// Bullet's memory pool takes its slabs and big blocks from these: its pair caches, trees and
// pools count too, whenever they reach the heap.
void* BulletAllocate(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    g_bulletAllocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size);
}

void BulletFree(void* p) {
    std::free(p);
}

// Before main, so every allocation of a physics world is seen.
const bool g_bulletCounted = [] {
    engine::BulletMemory::SetUpstream(&BulletAllocate, &BulletFree);
    engine::BulletMemory::Install();
    return true;
}();

} // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void operator delete(void* p) noexcept {
    Free(p);
}
void operator delete[](void* p) noexcept {
    Free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    Free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    Free(p);
}
#endif

namespace app {

void AllocationCounter::BeginFrame() {
#ifdef __SANITIZE_ADDRESS__
    return;
#endif
    const long long now = g_allocations.load(std::memory_order_relaxed);
    const long long bullet = g_bulletAllocations.load(std::memory_order_relaxed);
    if (g_frameStart > 0 || now > 0) {
        g_lastFrame = now - g_frameStart;
        g_lastFrameOfBullet = bullet - g_bulletFrameStart;
    }
    g_frameStart = now;
    g_bulletFrameStart = bullet;
}

long long AllocationCounter::LastFrame() {
    return g_lastFrame;
}

long long AllocationCounter::LastFrameOfBullet() {
    return g_lastFrameOfBullet;
}

long long AllocationCounter::Total() {
    return g_allocations.load(std::memory_order_relaxed);
}

long long AllocationCounter::BulletTotal() {
    return g_bulletAllocations.load(std::memory_order_relaxed);
}

long long AllocationCounter::LiveBytes() {
    return g_liveBytes.load(std::memory_order_relaxed);
}

long long AllocationCounter::PeakBytes() {
    return g_peakBytes.load(std::memory_order_relaxed);
}

} // namespace app
