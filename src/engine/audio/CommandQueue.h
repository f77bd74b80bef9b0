#pragma once

#include <array>
#include <atomic>
#include <cstddef>

namespace engine::audio {

// A fixed ring that one thread writes and one other thread reads, without locks or
// allocation: the main thread posts what the mixer should do, the mixing thread takes it.
template <typename T, size_t Capacity> class CommandQueue {
    static_assert((Capacity & (Capacity - 1)) == 0, "the capacity is a power of two");

public:
    // False, and nothing posted, when the ring is full.
    bool Push(const T& item) {
        const size_t head = m_head.load(std::memory_order_relaxed);
        if (head - m_tail.load(std::memory_order_acquire) == Capacity) {
            return false;
        }
        m_items[head & (Capacity - 1)] = item;
        m_head.store(head + 1, std::memory_order_release);
        return true;
    }

    bool Pop(T& item) {
        const size_t tail = m_tail.load(std::memory_order_relaxed);
        if (tail == m_head.load(std::memory_order_acquire)) {
            return false;
        }
        item = m_items[tail & (Capacity - 1)];
        m_tail.store(tail + 1, std::memory_order_release);
        return true;
    }

private:
    std::array<T, Capacity> m_items{};
    std::atomic<size_t> m_head{0};
    std::atomic<size_t> m_tail{0};
};

} // namespace engine::audio
