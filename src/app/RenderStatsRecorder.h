#pragma once

#include "engine/render/RenderStats.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace app {

// Collects per-frame figures of a windowed run and prints them for --stats: for the whole run
// and for each scene shown (the match's own figures are what its budgets are about).
class RenderStatsRecorder {
public:
    void AddFrame(const engine::RenderStats& stats, double cpuMilliseconds,
                  const std::string& scene = {});
    void SetStartupMilliseconds(double ms) { m_startupMs = ms; }
    std::string Report() const;

private:
    struct Series {
        std::vector<int> drawCalls;
        std::vector<double> frameMs;
        int64_t triangles = 0;

        void Add(const engine::RenderStats& stats, double ms);
        std::string Report(const char* indent) const;
    };

    Series m_all;
    std::vector<std::pair<std::string, Series>> m_scenes; // in the order first shown
    double m_startupMs = -1.0;
};

// Peak resident memory of the process so far, in megabytes.
double PeakMemoryMegabytes();

} // namespace app
