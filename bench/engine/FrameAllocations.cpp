// Counts the heap allocations of steady-state frames: 1,000 objects with a per-frame component
// and 1,000 routines waiting one frame, over 10,000 frames. Every operator new and every
// malloc of the process is counted (operator new below, malloc in bench/common); the figure
// must be 0 per frame.

#include "BenchScene.h"
#include "HeapCounter.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {

// The operator new forms defined here pass through two helpers that count the call and take the
// memory from the C allocator, which has a counter of its own. The main function fills a scene,
// lets it settle, and compares readings of both counters taken around the measured frames. It also
// checks that the routines really ran, since idle frames would allocate nothing either. The
// counter is atomic because any thread may allocate.
std::atomic<uint64_t> g_newCalls{0};

void* CountedNew(size_t size) {
    g_newCalls.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would look like a failure here, so an empty request asks
    // for one byte.
    if (void* pointer = std::malloc(size == 0 ? 1 : size)) {
        return pointer;
    }
    // This form of operator new must not return null; callers rely on the exception.
    throw std::bad_alloc();
}

void* CountedAlignedNew(size_t size, std::align_val_t alignment) {
    g_newCalls.fetch_add(1, std::memory_order_relaxed);
    const size_t align = static_cast<size_t>(alignment);
    // Rounds up to a multiple of the alignment, as aligned_alloc expects: 100 bytes at 64 give 163
    // / 64 = 2, so 128. A size of 0 stays 0, and one whole alignment unit is requested instead.
    const size_t rounded = (size + align - 1) / align * align;
    if (void* pointer = std::aligned_alloc(align, rounded == 0 ? align : rounded)) {
        return pointer;
    }
    throw std::bad_alloc();
}

} // namespace

void* operator new(size_t size) {
    return CountedNew(size);
}
void* operator new[](size_t size) {
    return CountedNew(size);
}
void* operator new(size_t size, std::align_val_t alignment) {
    return CountedAlignedNew(size, alignment);
}
void* operator new[](size_t size, std::align_val_t alignment) {
    return CountedAlignedNew(size, alignment);
}
// free takes memory from both malloc and aligned_alloc, so the delete forms share one body and
// ignore size and alignment.
void operator delete(void* pointer) noexcept {
    std::free(pointer);
}
void operator delete[](void* pointer) noexcept {
    std::free(pointer);
}
void operator delete(void* pointer, size_t) noexcept {
    std::free(pointer);
}
void operator delete[](void* pointer, size_t) noexcept {
    std::free(pointer);
}
void operator delete(void* pointer, std::align_val_t) noexcept {
    std::free(pointer);
}
void operator delete[](void* pointer, std::align_val_t) noexcept {
    std::free(pointer);
}
void operator delete(void* pointer, size_t, std::align_val_t) noexcept {
    std::free(pointer);
}
void operator delete[](void* pointer, size_t, std::align_val_t) noexcept {
    std::free(pointer);
}

int main() {
    constexpr int kObjects = 1000;
    constexpr int kRoutines = 1000;
    constexpr int kWarmupFrames = 10;
    constexpr int kFrames = 10000;

    bench::BenchEngine engine;
    engine.AddTickers(kObjects);
    bench::RoutineHost& host = engine.AddRoutines(kRoutines);
    for (int i = 0; i < kWarmupFrames; ++i) {
        engine.Frame(); // first runs, registry growth
    }
    // Building the scene allocates: a non-zero figure here shows the hooks are in place.
    const uint64_t setupMallocs = bench::MallocCalls();

    const uint64_t resumesBefore = host.Resumes();
    const uint64_t mallocBefore = bench::MallocCalls();
    // The readings are taken after the warm-up, so only the loop below lies between them and the
    // second set.
    const uint64_t newBefore = g_newCalls.load();
    for (int i = 0; i < kFrames; ++i) {
        engine.Frame();
    }
    // The differences are taken before anything is printed, because printf may allocate a buffer
    // of its own.
    const uint64_t mallocs = bench::MallocCalls() - mallocBefore;
    const uint64_t news = g_newCalls.load() - newBefore;
    const uint64_t resumes = host.Resumes() - resumesBefore;

    std::printf("frames: %d, objects with a per-frame component: %d, routines: %d\n", kFrames,
                kObjects, kRoutines);
    // This total runs from the start of the process, so it includes the warm-up frames.
    std::printf("malloc calls while building the scene: %llu\n",
                static_cast<unsigned long long>(setupMallocs));
    // One resume per routine per frame makes 10,000 * 1,000 = 10,000,000.
    std::printf("routine resumes: %llu (expected %llu)\n", static_cast<unsigned long long>(resumes),
                static_cast<unsigned long long>(kFrames) * kRoutines);
    std::printf("operator new calls per frame: %.4f\n", static_cast<double>(news) / kFrames);
    std::printf("malloc calls per frame: %.4f\n", static_cast<double>(mallocs) / kFrames);
    // Zero counts alone prove little: the setup figure shows that the malloc counter works, and
    // the exact number of resumes that no routine stopped or skipped a frame unnoticed.
    const bool clean = setupMallocs > 0 && mallocs == 0 && news == 0 &&
                       resumes == static_cast<uint64_t>(kFrames) * kRoutines;
    std::printf("%s\n", clean ? "OK: steady-state frames allocate nothing"
                              : "FAIL: steady-state frames allocate");
    return clean ? 0 : 1;
}
