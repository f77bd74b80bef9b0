/*
 * Turns the times of shown frames into a console line about every two seconds. The call that ends
 * a period also starts the next one at the same instant, so no time falls between periods.
 */
#include "app/PageFrameRate.h"

#include <algorithm>
#include <cstdio>

namespace app {

std::optional<std::string> PageFrameRate::FrameShown(double seconds) {
    // The first call only marks the start: 121 calls spanning 2.0 s count 120 frames, giving 60.0
    // a second.
    if (!m_periodStart) {
        m_periodStart = m_lastFrame = seconds;
        return std::nullopt;
    }
    ++m_frames;
    m_slowestFrame = std::max(m_slowestFrame, seconds - m_lastFrame);
    m_lastFrame = seconds;
    const double elapsed = seconds - *m_periodStart;
    if (elapsed < kPeriodSeconds) {
        return std::nullopt;
    }
    char line[128];
    std::snprintf(line, sizeof(line), "page: %.1f frames a second (slowest frame %.1f ms)",
                  m_frames / elapsed, m_slowestFrame * 1000.0);
    m_periodStart = seconds;
    m_frames = 0;
    m_slowestFrame = 0.0;
    return std::string(line);
}

std::string PageFrameRate::FirstFrameLine(double milliseconds) {
    char line[96];
    std::snprintf(line, sizeof(line),
                  "page: first frame shown %.0f ms after the page began loading", milliseconds);
    return line;
}

} // namespace app
