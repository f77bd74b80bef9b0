#include "engine/audio/FrameLockedStream.h"

#include <chrono>
#include <cstdint>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

// The device's thread reads in chunks of its own size while the game writes frames at an
// uneven pace: every sample arrives once, in order, with no silence between frames.
TEST(FrameLockedStreamTest, ReadsEveryWrittenSampleInOrderWithoutGaps) {
    constexpr int kFrame = 800;
    constexpr int kFrames = 60;
    engine::audio::FrameLockedStream stream(kFrame * 4);
    std::vector<int16_t> heard;
    std::thread device([&] {
        std::vector<int16_t> chunk(500); // 96 chunks make the 60 frames
        while (heard.size() < static_cast<size_t>(kFrame * kFrames)) {
            stream.Read(chunk);
            heard.insert(heard.end(), chunk.begin(), chunk.end());
        }
    });
    std::vector<int16_t> frame(kFrame);
    int16_t next = 1;
    for (int f = 0; f < kFrames; ++f) {
        for (int16_t& sample : frame) {
            sample = next++;
        }
        if (f % 7 == 0) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2)); // a slow frame
        }
        stream.Write(frame);
    }
    device.join();
    ASSERT_GE(heard.size(), static_cast<size_t>(kFrame * kFrames));
    for (size_t i = 0; i < static_cast<size_t>(kFrame * kFrames); ++i) {
        ASSERT_EQ(heard[i], static_cast<int16_t>(i + 1)) << "sample " << i;
    }
}

TEST(FrameLockedStreamTest, DrainLetsTheReaderFinishWithSilence) {
    engine::audio::FrameLockedStream stream(1600);
    const std::vector<int16_t> frame(800, 7);
    stream.Write(frame);
    std::vector<int16_t> first(1000);
    std::vector<int16_t> second(1000, 1);
    std::thread device([&] {
        stream.Read(first);  // 800 written, waits for more until the drain
        stream.Read(second); // closing: silence at once
    });
    EXPECT_TRUE(stream.Drain(5000));
    device.join();
    EXPECT_EQ(first[799], 7);
    EXPECT_EQ(first[800], 0);
    EXPECT_EQ(second[0], 0);
}

} // namespace
