#include "app/FramePacer.h"

#include <gtest/gtest.h>

namespace {

using app::FramePacer;
using Clock = FramePacer::Clock;
using std::chrono::microseconds;
using std::chrono::milliseconds;

// Runs frames that take the given times from one instant on and returns when each next frame
// was due, relative to that instant, in microseconds (a frame starts when it is due).
std::vector<long long> Schedule(int framesPerSecond, const std::vector<int>& frameMilliseconds) {
    FramePacer pacer(framesPerSecond);
    const Clock::time_point origin{};
    Clock::time_point start = origin;
    std::vector<long long> due;
    for (const int ms : frameMilliseconds) {
        const Clock::time_point next = pacer.NextFrameDue(start + milliseconds(ms));
        due.push_back(std::chrono::duration_cast<microseconds>(next - origin).count());
        start = next;
    }
    return due;
}

TEST(FramePacerTest, FramesAreDueOnePeriodApart) {
    // 50 frames a second: the schedule starts when the first frame ends, then frames are due
    // 20 ms apart whatever they took, as long as it was less.
    EXPECT_EQ(Schedule(50, {5, 1, 19, 0}), (std::vector<long long>{5000, 25000, 45000, 65000}));
}

TEST(FramePacerTest, ALateFrameIsFollowedAtOnceAndAFarBehindLoopStartsAgain) {
    // The 30 ms frame at 50 a second: the next is due at once (31 ms) and the one after keeps
    // the schedule (41 ms). The 100 ms frame puts the loop more than a period behind: frames are
    // then due a period after it, with no burst of frames to catch up.
    EXPECT_EQ(Schedule(50, {1, 30, 5, 100, 1}),
              (std::vector<long long>{1000, 31000, 41000, 141000, 161000}));
}

TEST(FramePacerTest, NoCapMakesEveryFrameDueAtOnce) {
    EXPECT_EQ(Schedule(0, {5, 1}), (std::vector<long long>{5000, 6000}));
    EXPECT_EQ(FramePacer(0).Period(), Clock::duration::zero());
}

} // namespace
