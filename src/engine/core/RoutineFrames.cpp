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

// Frames are kept in classes of 64 bytes up to 4 KiB; bigger ones are rare and go straight
// to the heap.
constexpr std::size_t kClassBytes = 64;
constexpr std::size_t kClassCount = 64;

struct FreeFrame {
    FreeFrame* next;
};

class FrameCache {
public:
    FrameCache() = default;
    FrameCache(const FrameCache&) = delete;
    FrameCache& operator=(const FrameCache&) = delete;
    ~FrameCache() {
        for (FreeFrame*& head : m_free) {
            while (head != nullptr) {
                FreeFrame* next = head->next;
                ::operator delete(head);
                head = next;
            }
        }
    }

    static std::size_t ClassOf(std::size_t size) { return (size + kClassBytes - 1) / kClassBytes; }

    void* Take(std::size_t cls) {
        FreeFrame*& head = m_free[cls];
        if (head == nullptr) {
            return ::operator new(cls* kClassBytes);
        }
        FreeFrame* frame = head;
        head = frame->next;
        return frame;
    }

    void Give(void* memory, std::size_t cls) noexcept {
        auto* frame = static_cast<FreeFrame*>(memory);
        frame->next = m_free[cls];
        m_free[cls] = frame;
    }

private:
    std::array<FreeFrame*, kClassCount + 1> m_free{};
};

FrameCache& Cache() {
    thread_local FrameCache cache;
    return cache;
}

bool Pooled(std::size_t cls) {
    return kRecycle && cls >= 1 && cls <= kClassCount;
}

} // namespace

void* RoutineFrames::Allocate(std::size_t size) {
    const std::size_t cls = FrameCache::ClassOf(size);
    return Pooled(cls) ? Cache().Take(cls) : ::operator new(size);
}

void RoutineFrames::Free(void* frame, std::size_t size) noexcept {
    const std::size_t cls = FrameCache::ClassOf(size);
    if (Pooled(cls)) {
        Cache().Give(frame, cls);
    } else {
        ::operator delete(frame);
    }
}

} // namespace engine
