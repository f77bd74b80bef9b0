#pragma once

namespace app {

// Counts the program's heap allocations (operator new, and Bullet's own: the slabs and big
// blocks its memory pool, engine::BulletMemory, takes from the heap; blocks the pool hands out
// again are no heap allocation) so the debug overlay can show how many a frame makes, and the bytes
// operator new holds. The counting functions live in AllocationCounter.cpp. C code (the GL
// driver, SDL, the C library) allocates with malloc and is not counted; C++ code in the GL
// driver (Mesa's LLVM) is. Sanitizer builds count nothing.
class AllocationCounter {
public:
    static void BeginFrame();
    // Allocations made during the last whole frame, Bullet's included, and Bullet's alone.
    static long long LastFrame();
    static long long LastFrameOfBullet();
    // Allocations since the program started, and Bullet's of them.
    static long long Total();
    static long long BulletTotal();
    // Bytes held by operator new now, and at most so far (malloc's usable sizes).
    static long long LiveBytes();
    static long long PeakBytes();
};

} // namespace app
