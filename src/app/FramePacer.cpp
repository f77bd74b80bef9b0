#include "app/FramePacer.h"

#include <algorithm>

namespace app {

FramePacer::FramePacer(int framesPerSecond) {
    if (framesPerSecond > 0) {
        m_period = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(1.0 / static_cast<double>(framesPerSecond)));
    }
}

FramePacer::Clock::time_point FramePacer::NextFrameDue(Clock::time_point now) {
    if (m_period == Clock::duration::zero()) {
        return now;
    }
    if (!m_started) {
        // The first frame's start is not known: the schedule begins at its end.
        m_started = true;
        m_due = now;
        return now;
    }
    m_due += m_period;
    if (m_due + m_period < now) {
        m_due = now; // too far behind to catch up: start the schedule again
    }
    return std::max(m_due, now);
}

} // namespace app
