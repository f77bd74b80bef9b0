/*
 * Counts heap calls by standing in for malloc, calloc and realloc, then passing each request to
 * glibc, whose free still fits the blocks.
 */
#include "HeapCounter.h"

#include <atomic>
#include <cstddef>

extern "C" {
// Calling malloc by its plain name below would recurse without end.
void* __libc_malloc(size_t size);
void* __libc_calloc(size_t count, size_t size);
void* __libc_realloc(void* pointer, size_t size);
}

namespace {
// Constant-initialised, so allocations made by earlier static constructors count too.
std::atomic<uint64_t> g_mallocCalls{0};
} // namespace

// The C allocator: every allocation of the program, operator new included, ends here.
extern "C" void* malloc(size_t size) {
    g_mallocCalls.fetch_add(1, std::memory_order_relaxed);
    return __libc_malloc(size);
}
extern "C" void* calloc(size_t count, size_t size) {
    g_mallocCalls.fetch_add(1, std::memory_order_relaxed);
    return __libc_calloc(count, size);
}
extern "C" void* realloc(void* pointer, size_t size) {
    // Counts one call even when the block is resized in place.
    g_mallocCalls.fetch_add(1, std::memory_order_relaxed);
    return __libc_realloc(pointer, size);
}

namespace bench {

uint64_t MallocCalls() {
    return g_mallocCalls.load(std::memory_order_relaxed);
}

} // namespace bench
