#include "engine/core/LifeTokens.h"

#include <cstdint>
#include <mutex>
#include <new>

namespace engine {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kRecycle = false;
#else
constexpr bool kRecycle = true;
#endif

// A control block of a shared flag is a few words; blocks are kept up to this size.
constexpr std::size_t kBlockBytes = 32;
constexpr std::size_t kSlabBytes = 8 * 1024;

struct FreeBlock {
    FreeBlock* next;
};

struct Slab {
    Slab* next;
};

// Constant-initialised and trivially destructible: usable before main and after it.
struct Pool {
    std::mutex mutex;
    FreeBlock* freeBlocks = nullptr;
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
        auto* free = reinterpret_cast<FreeBlock*>(block);
        free->next = g_pool.freeBlocks;
        g_pool.freeBlocks = free;
    }
}

} // namespace

void* LifeTokens::Allocate(std::size_t bytes) {
    if (!kRecycle || bytes > kBlockBytes) {
        return ::operator new(bytes);
    }
    const std::lock_guard<std::mutex> lock(g_pool.mutex);
    if (g_pool.freeBlocks == nullptr) {
        AddSlab();
    }
    FreeBlock* block = g_pool.freeBlocks;
    g_pool.freeBlocks = block->next;
    return block;
}

void LifeTokens::Free(void* block, std::size_t bytes) noexcept {
    if (!kRecycle || bytes > kBlockBytes) {
        ::operator delete(block);
        return;
    }
    auto* free = static_cast<FreeBlock*>(block);
    const std::lock_guard<std::mutex> lock(g_pool.mutex);
    free->next = g_pool.freeBlocks;
    g_pool.freeBlocks = free;
}

} // namespace engine
