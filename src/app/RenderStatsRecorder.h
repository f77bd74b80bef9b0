#pragma once

#include "engine/render/RenderStats.h"

#include <cstdint>
#include <string>
#include <vector>

namespace app {

// Collects per-frame figures of a windowed run and prints them for --stats.
class RenderStatsRecorder {
public:
    void AddFrame(const engine::RenderStats& stats, double cpuMilliseconds);
    void SetStartupMilliseconds(double ms) { m_startupMs = ms; }
    std::string Report() const;

private:
    std::vector<int> m_drawCalls;
    std::vector<double> m_frameMs;
    int64_t m_triangles = 0;
    double m_startupMs = -1.0;
};

// Peak resident memory of the process so far, in megabytes.
double PeakMemoryMegabytes();

} // namespace app
