#pragma once

#include <cstddef>

namespace engine {

// Where the liveness flags of objects and components (their shared_ptr control blocks) come
// from: freed blocks are kept and handed out again, so making a pop-up, a scar or a rag doll's
// parts in play does not ask the heap for a flag each. Fresh blocks are cut from 8 KiB slabs,
// kept for the process; one lock guards them, as a flag may go on any thread its last Ref
// dies on. Sanitizer builds use plain new and delete so that a stale flag is still caught.
class LifeTokens {
public:
    static void* Allocate(std::size_t bytes);
    static void Free(void* block, std::size_t bytes) noexcept;
};

// The allocator Object hands to std::allocate_shared.
template <class T> struct LifeTokenAllocator {
    using value_type = T;

    LifeTokenAllocator() = default;
    template <class U> LifeTokenAllocator(const LifeTokenAllocator<U>&) noexcept {}

    T* allocate(std::size_t count) {
        return static_cast<T*>(LifeTokens::Allocate(count * sizeof(T)));
    }
    void deallocate(T* block, std::size_t count) noexcept {
        LifeTokens::Free(block, count * sizeof(T));
    }
    template <class U> bool operator==(const LifeTokenAllocator<U>&) const noexcept { return true; }
};

} // namespace engine
