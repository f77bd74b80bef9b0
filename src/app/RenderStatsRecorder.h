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
    // Time from the program's start to its first frame: shown in a window, or run headless.
    enum class FirstFrame { Shown, Run };
    void SetStartupMilliseconds(double ms, FirstFrame frame = FirstFrame::Shown) {
        m_startupMs = ms;
        m_firstFrame = frame;
    }
    // Where the time to the first frame went, in order: a name and milliseconds each.
    void SetStartupPhases(std::vector<std::pair<std::string, double>> phases) {
        m_startupPhases = std::move(phases);
    }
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
    FirstFrame m_firstFrame = FirstFrame::Shown;
    std::vector<std::pair<std::string, double>> m_startupPhases;
};

// Peak resident memory of the process so far, in megabytes.
double PeakMemoryMegabytes();

// The heap as malloc sees it (arenas and separately mapped blocks in use), in megabytes:
// everything, the GL driver's and the C libraries' share included.
double HeapInUseMegabytes();

} // namespace app
