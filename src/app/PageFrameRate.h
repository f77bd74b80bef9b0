#pragma once

#include <optional>
#include <string>

namespace app {

// The frame rate a browser page reports on its console with --stats: one line every
// `kPeriodSeconds` of shown frames, and one for the first frame, timed from the page's start.
class PageFrameRate {
public:
    static constexpr double kPeriodSeconds = 2.0;

    // A frame was shown at `seconds` (any steady clock); returns the line to print when a
    // period ends with it.
    std::optional<std::string> FrameShown(double seconds);
    // The line for the first frame, shown `milliseconds` after the page began loading.
    static std::string FirstFrameLine(double milliseconds);

private:
    std::optional<double> m_periodStart;
    int m_frames = 0;
    double m_slowestFrame = 0.0;
    double m_lastFrame = 0.0;
};

} // namespace app
