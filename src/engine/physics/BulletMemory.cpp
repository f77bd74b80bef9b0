#include "engine/physics/BulletMemory.h"

#include "engine/core/FreeList.h"

#include <LinearMath/btAlignedAllocator.h>
#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace engine {
namespace {

// Blocks are kept in classes of 16 bytes up to 1 KiB, then of 2, 4 and 8 KiB (Bullet's lists as
// they double). Each starts with a header that names its class (0 for a block
// bigger than that, which goes straight to the upstream allocator), so that a free, which Bullet
// makes without a size, finds the block's class; the header's 16 bytes keep the block aligned
// as malloc aligns.
constexpr std::size_t kGrain = 16;
constexpr std::size_t kSmallClasses = 64;
constexpr std::size_t kClassCount = kSmallClasses + 3;
constexpr std::size_t kHeaderBytes = 16;
constexpr std::size_t kSlabBytes = 16 * 1024;

std::size_t ClassFor(std::size_t size) {
    if (size <= kSmallClasses * kGrain) {
        return (size + kGrain - 1) / kGrain;
    }
    std::size_t sizeClass = kSmallClasses + 1;
    for (std::size_t bytes = 2 * kSmallClasses * kGrain; sizeClass <= kClassCount;
         bytes *= 2, ++sizeClass) {
        if (size <= bytes) {
            return sizeClass;
        }
    }
    return 0;
}

std::size_t BlockBytes(std::size_t sizeClass) {
    return sizeClass <= kSmallClasses ? sizeClass * kGrain
                                      : (kSmallClasses * kGrain) << (sizeClass - kSmallClasses);
}

struct Slab {
    Slab* next;
};

// Constant-initialised and trivially destructible: valid before main and after it, in any order
// of the program's other statics.
struct Pool {
    std::mutex mutex;
    std::array<FreeList, kClassCount + 1> freeBlocks{};
    Slab* slabs = nullptr; // all of them, so the kept memory stays reachable
};
constinit Pool g_pool;

void* MallocUpstream(std::size_t size) {
    return std::malloc(size);
}
void FreeUpstream(void* block) {
    std::free(block);
}
constinit std::atomic<BulletMemory::AllocateFunction> g_upstreamAllocate{&MallocUpstream};
constinit std::atomic<BulletMemory::FreeFunction> g_upstreamFree{&FreeUpstream};

std::size_t& ClassOf(void* raw) {
    return *static_cast<std::size_t*>(raw);
}

// Room for four blocks at least.
std::size_t SlabBytes(std::size_t sizeClass) {
    return std::max(kSlabBytes, kHeaderBytes + 4 * (kHeaderBytes + BlockBytes(sizeClass)));
}

// Cuts a new slab into free blocks of one class; false when the upstream allocator has none.
bool AddSlab(std::size_t sizeClass) {
    void* memory = g_upstreamAllocate.load(std::memory_order_relaxed)(SlabBytes(sizeClass));
    if (memory == nullptr) {
        return false;
    }
    auto* slab = static_cast<Slab*>(memory);
    slab->next = g_pool.slabs;
    g_pool.slabs = slab;
    const std::size_t stride = kHeaderBytes + BlockBytes(sizeClass);
    char* const end = static_cast<char*>(memory) + SlabBytes(sizeClass);
    for (char* raw = static_cast<char*>(memory) + kHeaderBytes; raw + stride <= end;
         raw += stride) {
        ClassOf(raw) = sizeClass;
        g_pool.freeBlocks[sizeClass].Push(raw + kHeaderBytes);
    }
    return true;
}

void* Allocate(std::size_t size) {
    const std::size_t sizeClass = ClassFor(size);
    if (sizeClass == 0) {
        char* raw = static_cast<char*>(
            g_upstreamAllocate.load(std::memory_order_relaxed)(kHeaderBytes + size));
        if (raw == nullptr) {
            return nullptr;
        }
        ClassOf(raw) = 0;
        return raw + kHeaderBytes;
    }
    void* block = nullptr;
    {
        const std::lock_guard<std::mutex> lock(g_pool.mutex);
        if (g_pool.freeBlocks[sizeClass].Empty() && !AddSlab(sizeClass)) {
            return nullptr;
        }
        block = g_pool.freeBlocks[sizeClass].Pop();
    }
    std::memset(block, 0, size); // as Bullet's own allocator hands blocks out
    return block;
}

void Free(void* pointer) {
    if (pointer == nullptr) {
        return;
    }
    char* raw = static_cast<char*>(pointer) - kHeaderBytes;
    const std::size_t sizeClass = ClassOf(raw);
    if (sizeClass == 0) {
        g_upstreamFree.load(std::memory_order_relaxed)(raw);
        return;
    }
    const std::lock_guard<std::mutex> lock(g_pool.mutex);
    g_pool.freeBlocks[sizeClass].Push(pointer);
}

const bool g_installed = [] {
    BulletMemory::Install();
    return true;
}();

} // namespace

void BulletMemory::Install() {
    if (kReuseFreedMemory) {
        btAlignedAllocSetCustom(&Allocate, &Free);
    }
}

void BulletMemory::SetUpstream(AllocateFunction allocate, FreeFunction free) {
    g_upstreamAllocate.store(allocate != nullptr ? allocate : &MallocUpstream);
    g_upstreamFree.store(free != nullptr ? free : &FreeUpstream);
}

} // namespace engine
