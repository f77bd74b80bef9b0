/*
 * Passes samples between two threads through a ring guarded by one mutex and one condition
 * variable. Write blocks while there is no room and Read while there are too few samples; each
 * notifies after changing m_size. Drain sets m_closing, which ends both kinds of waiting for good.
 */
#include "engine/audio/FrameLockedStream.h"

#include <algorithm>
#include <chrono>

namespace engine::audio {

FrameLockedStream::FrameLockedStream(size_t capacity) : m_ring(std::max<size_t>(capacity, 1)) {}

void FrameLockedStream::Write(std::span<const int16_t> samples) {
    // More samples than the ring holds would never fit and the wait would never end, so the excess
    // is cut.
    samples = samples.first(std::min(samples.size(), m_ring.size()));
    std::unique_lock lock(m_mutex);
    m_changed.wait(lock, [&] { return m_closing || m_ring.size() - m_size >= samples.size(); });
    if (m_closing) {
        return;
    }
    // With a ring of 6400, a read position of 6000 and 800 queued, writing starts at 400.
    size_t write = (m_readPosition + m_size) % m_ring.size();
    for (const int16_t sample : samples) {
        m_ring[write] = sample;
        write = write + 1 == m_ring.size() ? 0 : write + 1;
    }
    m_size += samples.size();
    lock.unlock();
    m_changed.notify_all();
}

void FrameLockedStream::Read(std::span<int16_t> out) {
    std::unique_lock lock(m_mutex);
    ++m_reads;
    // Wakes Drain, which watches for a read begun after the last one that took samples.
    m_changed.notify_all();
    m_changed.wait(lock,
                   [&] { return m_closing || m_size >= std::min(out.size(), m_ring.size()); });
    // Short only when closing or when out exceeds the ring: 300 left for 800 wanted gives 300
    // samples and 500 zeros.
    const size_t count = std::min(out.size(), m_size);
    for (size_t i = 0; i < count; ++i) {
        out[i] = m_ring[m_readPosition];
        m_readPosition = m_readPosition + 1 == m_ring.size() ? 0 : m_readPosition + 1;
    }
    m_size -= count;
    if (count > 0) {
        m_lastReadWithSamples = m_reads;
    }
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(count), out.end(), int16_t{0});
    lock.unlock();
    m_changed.notify_all();
}

bool FrameLockedStream::Drain(int timeoutMs) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::unique_lock lock(m_mutex);
    // Readers stop waiting for whole chunks: the last samples go out followed by silence.
    m_closing = true;
    m_changed.notify_all();
    // The device plays what a read returned before it reads again.
    return m_changed.wait_until(lock, deadline,
                                [&] { return m_size == 0 && m_reads > m_lastReadWithSamples; });
}

} // namespace engine::audio
