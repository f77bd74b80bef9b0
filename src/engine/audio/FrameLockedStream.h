#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

namespace engine::audio {

// The samples of a frame-locked run, from the main thread (one game frame's worth at a time)
// to the device's thread, in order and complete. Where a real device would play silence
// when the game falls behind, the device's thread waits here instead, so sample n of the
// output is always sample n the game rendered, however fast or slow the run goes.
class FrameLockedStream {
public:
    explicit FrameLockedStream(size_t capacity);

    // Main thread: waits for room, then appends `samples` (at most the capacity).
    void Write(std::span<const int16_t> samples);
    // Device thread: waits until `out` can be filled, or the stream is closing (the rest is
    // then silence).
    void Read(std::span<int16_t> out);
    // Main thread, after the last Write: lets readers stop waiting (the rest of a chunk is
    // silence) and waits, at most `timeoutMs`, until everything written has been read and one
    // more read has begun, so the device has played the last samples. False when the time ran
    // out.
    bool Drain(int timeoutMs);

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<int16_t> m_ring;
    size_t m_readPosition = 0;
    size_t m_size = 0;
    uint64_t m_reads = 0;               // reads begun
    uint64_t m_lastReadWithSamples = 0; // the number of the last read that took samples
    bool m_closing = false;
};

} // namespace engine::audio
