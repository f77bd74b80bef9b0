#pragma once

#include <cstddef>

namespace engine {

// Where Bullet's memory comes from. Bullet makes and frees small things all through play: a
// proxy and tree nodes each time an object joins the broadphase, a collision algorithm with its
// own pair cache each time two compound shapes start to overlap, shapes and objects for a
// rebuilt collider. Blocks of up to 8 KiB are kept when Bullet frees them, by size class, and
// handed out again (zeroed, as Bullet's own allocator hands them out), so that churn reaches the
// heap only while a match needs more of a size than ever before. Fresh blocks are cut from
// slabs of 16 KiB (or of four blocks). The kept memory stays for the process (it is bounded by the
// most Bullet ever held at once); the pool is shared by all threads, behind a lock. Sanitizer
// builds keep Bullet's own allocator, so that a stale pointer is still caught.
class BulletMemory {
public:
    using AllocateFunction = void* (*)(std::size_t);
    using FreeFunction = void (*)(void*);

    // Hands Bullet's allocations to the pool; done before main in any program that links the
    // physics world, and safe to call again.
    static void Install();
    // Where the pool gets its slabs and big blocks: malloc and free unless set (the allocation
    // counter counts through this). The functions must be malloc's or pass their blocks to it.
    static void SetUpstream(AllocateFunction allocate, FreeFunction free);
};

} // namespace engine
