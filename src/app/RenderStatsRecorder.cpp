#include "app/RenderStatsRecorder.h"

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <sys/resource.h>

namespace app {

void RenderStatsRecorder::AddFrame(const engine::RenderStats& stats, double cpuMilliseconds) {
    m_drawCalls.push_back(stats.drawCalls);
    m_frameMs.push_back(cpuMilliseconds);
    m_triangles = std::max(m_triangles, stats.triangles);
}

double PeakMemoryMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // Linux reports kilobytes
}

std::string RenderStatsRecorder::Report() const {
    char line[512];
    std::string out;
    if (!m_drawCalls.empty()) {
        const double avgCalls = std::accumulate(m_drawCalls.begin(), m_drawCalls.end(), 0.0) /
                                static_cast<double>(m_drawCalls.size());
        const int maxCalls = *std::max_element(m_drawCalls.begin(), m_drawCalls.end());
        std::vector<double> sorted = m_frameMs;
        std::sort(sorted.begin(), sorted.end());
        const double avgMs =
            std::accumulate(sorted.begin(), sorted.end(), 0.0) / static_cast<double>(sorted.size());
        const double p95 = sorted[std::min(sorted.size() - 1, sorted.size() * 95 / 100)];
        std::snprintf(line, sizeof line,
                      "frames drawn: %zu\ndraw calls per frame: %.1f average, %d at most\n"
                      "triangles per frame: %lld at most\n"
                      "frame time (render + present): %.2f ms average, %.2f ms 95th percentile\n",
                      m_drawCalls.size(), avgCalls, maxCalls, static_cast<long long>(m_triangles),
                      avgMs, p95);
        out += line;
    }
    if (m_startupMs >= 0.0) {
        std::snprintf(line, sizeof line, "start to first frame shown: %.1f ms\n", m_startupMs);
        out += line;
    }
    std::snprintf(line, sizeof line, "peak memory: %.1f MB\n", PeakMemoryMegabytes());
    out += line;
    return out;
}

} // namespace app
