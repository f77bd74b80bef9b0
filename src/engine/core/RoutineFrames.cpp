#include "engine/core/RoutineFrames.h"

#include "engine/core/FreeList.h"

#include <array>
#include <cstdint>
#include <new>

namespace engine {
namespace {

// Frames are kept in size classes of 64 bytes, up to 4 KiB; bigger ones are rare and go
// straight to the heap. Kept frames are cut from blocks of 64 KiB, so the first routines of a
// kind running side by side (a routine for each rival, say) take no allocation each.
constexpr std::size_t kClassBytes = 64;
constexpr std::size_t kClassCount = 64;
constexpr std::size_t kBlockBytes = 64 * 1024;

// A block starts with one class's worth of header (which keeps the frames after it aligned as
// the heap aligns them); the frames follow.
struct Block {
    Block* next;
};

// Trivially destructible, so its storage lasts as long as the thread, also while the thread's
// other objects go (an engine destroyed late still frees its frames safely).
struct FrameCache {
    std::array<FreeList, kClassCount + 1> freeFrames;
    Block* blocks;
    char* unused; // the newest block's part not cut yet
    char* unusedEnd;
    std::size_t liveFrames;
    bool threadEnded;
};
thread_local FrameCache t_cache{};

void ReleaseBlocks(FrameCache& cache) {
    while (cache.blocks != nullptr) {
        Block* next = cache.blocks->next;
        ::operator delete(cache.blocks);
        cache.blocks = next;
    }
    cache.freeFrames = {};
    cache.unused = nullptr;
    cache.unusedEnd = nullptr;
}

// Hands the blocks back to the heap when the thread ends, or, if frames are still in use then,
// when the last of them is freed.
struct FrameRelease {
    ~FrameRelease() {
        t_cache.threadEnded = true;
        if (t_cache.liveFrames == 0) {
            ReleaseBlocks(t_cache);
        }
    }
};
thread_local FrameRelease t_frameRelease;

std::size_t SizeClass(std::size_t size) {
    return (size + kClassBytes - 1) / kClassBytes;
}

bool Kept(std::size_t sizeClass) {
    return kReuseFreedMemory && sizeClass >= 1 && sizeClass <= kClassCount;
}

void PushFree(FrameCache& cache, void* frame, std::size_t sizeClass) {
    cache.freeFrames[sizeClass].Push(frame);
}

bool InBlocks(const FrameCache& cache, const void* frame) {
    const auto at = reinterpret_cast<std::uintptr_t>(frame);
    for (const Block* block = cache.blocks; block != nullptr; block = block->next) {
        const auto begin = reinterpret_cast<std::uintptr_t>(block);
        if (at >= begin && at < begin + kBlockBytes) {
            return true;
        }
    }
    return false;
}

void StartBlock(FrameCache& cache) {
    // What is left of the last block becomes a free frame of the class that fits it.
    const auto left = static_cast<std::size_t>(cache.unusedEnd - cache.unused);
    if (left >= kClassBytes) {
        PushFree(cache, cache.unused, left / kClassBytes);
    }
    auto* block = static_cast<Block*>(::operator new(kBlockBytes));
    block->next = cache.blocks;
    cache.blocks = block;
    cache.unused = reinterpret_cast<char*>(block) + kClassBytes;
    cache.unusedEnd = reinterpret_cast<char*>(block) + kBlockBytes;
}

} // namespace

void* RoutineFrames::Allocate(std::size_t size) {
    const std::size_t sizeClass = SizeClass(size);
    if (!Kept(sizeClass)) {
        return ::operator new(size);
    }
    (void)&t_frameRelease; // registers the release for this thread
    FrameCache& cache = t_cache;
    ++cache.liveFrames;
    if (FreeList& kept = cache.freeFrames[sizeClass]; !kept.Empty()) {
        return kept.Pop();
    }
    const std::size_t bytes = sizeClass * kClassBytes;
    if (static_cast<std::size_t>(cache.unusedEnd - cache.unused) < bytes) {
        StartBlock(cache);
    }
    void* frame = cache.unused;
    cache.unused += bytes;
    return frame;
}

void RoutineFrames::Free(void* frame, std::size_t size) noexcept {
    const std::size_t sizeClass = SizeClass(size);
    if (!Kept(sizeClass)) {
        ::operator delete(frame);
        return;
    }
    FrameCache& cache = t_cache;
    if (!InBlocks(cache, frame)) {
        // Made on another thread: left as it is (and that thread keeps its blocks), since its
        // cache is not this thread's to touch.
        return;
    }
    PushFree(cache, frame, sizeClass);
    --cache.liveFrames;
    if (cache.threadEnded && cache.liveFrames == 0) {
        ReleaseBlocks(cache);
    }
}

} // namespace engine
