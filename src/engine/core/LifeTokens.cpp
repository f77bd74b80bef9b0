#include "engine/core/LifeTokens.h"

#include "engine/core/FreeList.h"

#include <cstdint>
#include <mutex>
#include <new>

namespace engine {
namespace {

// A control block of a shared flag is a few words; blocks are kept up to this size.
constexpr std::size_t kBlockBytes = 32;
constexpr std::size_t kSlabBytes = 8 * 1024;

struct Slab {
    Slab* next;
};

// Constant-initialised and trivially destructible: usable before main and after it.
struct Pool {
    std::mutex mutex;
    FreeList freeBlocks;
    Slab* slabs = nullptr; // all of them, so the kept memory stays reachable
};
constinit Pool g_pool;

void AddSlab() {
    auto* slab = static_cast<Slab*>(::operator new(kSlabBytes));
    slab->next = g_pool.slabs;
    g_pool.slabs = slab;
    char* const end = reinterpret_cast<char*>(slab) + kSlabBytes;
    for (char* block = reinterpret_cast<char*>(slab) + kBlockBytes; block + kBlockBytes <= end;
         block += kBlockBytes) {
        g_pool.freeBlocks.Push(block);
    }
}

} // namespace

void* LifeTokens::Allocate(std::size_t bytes) {
    if (!kReuseFreedMemory || bytes > kBlockBytes) {
        return ::operator new(bytes);
    }
    const std::lock_guard<std::mutex> lock(g_pool.mutex);
    if (g_pool.freeBlocks.Empty()) {
        AddSlab();
    }
    return g_pool.freeBlocks.Pop();
}

void LifeTokens::Free(void* block, std::size_t bytes) noexcept {
    if (!kReuseFreedMemory || bytes > kBlockBytes) {
        ::operator delete(block);
        return;
    }
    const std::lock_guard<std::mutex> lock(g_pool.mutex);
    g_pool.freeBlocks.Push(block);
}

} // namespace engine
