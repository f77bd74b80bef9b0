#pragma once

#include <chrono>

namespace app {

// Holds a loop to a frame rate: after each frame it names the instant the next one is due,
// one period after the last one was. A frame that ran long is followed at once; when the loop
// has fallen more than a period behind, the schedule starts again from now instead of
// hurrying through frames to catch up. Vsync, when the driver gives it, paces the loop as well;
// the pacer then only waits out what the swap has not.
class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    static constexpr int kDefaultFramesPerSecond = 60;

    // 0 frames a second: no cap, every frame is due at once.
    explicit FramePacer(int framesPerSecond = kDefaultFramesPerSecond);

    // Call when a frame is done, at `now`; returns when the next frame is due (never before
    // `now`).
    Clock::time_point NextFrameDue(Clock::time_point now);
    Clock::duration Period() const { return m_period; }

private:
    Clock::duration m_period{0};
    Clock::time_point m_due{};
    bool m_started = false;
};

} // namespace app
