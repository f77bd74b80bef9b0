#include "engine/core/RoutineFrames.h"

#include <array>
#include <new>

namespace engine {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kRecycle = false;
#else
constexpr bool kRecycle = true;
#endif

// Frames are kept in size classes of 64 bytes, up to 4 KiB; bigger ones are rare and go
// straight to the heap.
constexpr std::size_t kClassBytes = 64;
constexpr std::size_t kClassCount = 64;

struct FreeFrame {
    FreeFrame* next;
};

// Trivially destructible, so their storage lasts as long as the thread, also while the
// thread's other objects go (an engine destroyed late still frees its frames safely).
thread_local std::array<FreeFrame*, kClassCount + 1> t_freeFrames{};
thread_local bool t_released = false;

// Hands the kept frames back to the heap when the thread ends; frames freed later go there
// directly.
struct FrameRelease {
    ~FrameRelease() {
        for (FreeFrame*& head : t_freeFrames) {
            while (head != nullptr) {
                FreeFrame* next = head->next;
                ::operator delete(head);
                head = next;
            }
        }
        t_released = true;
    }
};
thread_local FrameRelease t_frameRelease;

std::size_t SizeClass(std::size_t size) {
    return (size + kClassBytes - 1) / kClassBytes;
}

bool Kept(std::size_t sizeClass) {
    return kRecycle && !t_released && sizeClass >= 1 && sizeClass <= kClassCount;
}

} // namespace

void* RoutineFrames::Allocate(std::size_t size) {
    const std::size_t sizeClass = SizeClass(size);
    if (!Kept(sizeClass)) {
        return ::operator new(size);
    }
    (void)&t_frameRelease; // registers the release for this thread
    FreeFrame*& head = t_freeFrames[sizeClass];
    if (head == nullptr) {
        return ::operator new(sizeClass* kClassBytes);
    }
    FreeFrame* frame = head;
    head = frame->next;
    return frame;
}

void RoutineFrames::Free(void* frame, std::size_t size) noexcept {
    const std::size_t sizeClass = SizeClass(size);
    if (!Kept(sizeClass)) {
        ::operator delete(frame);
        return;
    }
    auto* kept = static_cast<FreeFrame*>(frame);
    kept->next = t_freeFrames[sizeClass];
    t_freeFrames[sizeClass] = kept;
}

} // namespace engine
