#include "app/AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

std::atomic<long long> g_allocations{0};
long long g_frameStart = 0;
long long g_lastFrame = -1;

void* Allocate(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size == 0 ? 1 : size)) {
        return p;
    }
    throw std::bad_alloc();
}

} // namespace

void* operator new(std::size_t size) {
    return Allocate(size);
}
void* operator new[](std::size_t size) {
    return Allocate(size);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}

namespace app {

void AllocationCounter::BeginFrame() {
    const long long now = g_allocations.load(std::memory_order_relaxed);
    if (g_frameStart > 0 || now > 0) {
        g_lastFrame = now - g_frameStart;
    }
    g_frameStart = now;
}

long long AllocationCounter::LastFrame() {
    return g_lastFrame;
}

} // namespace app
