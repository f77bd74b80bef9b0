/*
 * Gathers draw calls, triangles and times frame by frame and turns them into a text report. A
 * frame goes into the whole-run series and, when a scene is named, into that scene's series as
 * well, so the scenes' frames are a subset of the run's. The report then adds the startup times,
 * if set, and memory figures read at the moment it is asked for.
 */
#include "app/RenderStatsRecorder.h"

#include "app/AllocationCounter.h"

#include <algorithm>
#include <cstdio>
#include <malloc.h>
#include <numeric>
#include <sys/resource.h>

namespace app {

void RenderStatsRecorder::Series::Add(const engine::RenderStats& stats, double ms) {
    drawCalls.push_back(stats.drawCalls);
    frameMs.push_back(ms);
    triangles = std::max(triangles, stats.triangles);
}

std::string RenderStatsRecorder::Series::Report(const char* indent) const {
    // With no frames the averages would divide by zero and max_element would return end(). Testing
    // drawCalls covers frameMs too, because Add grows both together.
    if (drawCalls.empty()) {
        return {};
    }
    const double avgCalls = std::accumulate(drawCalls.begin(), drawCalls.end(), 0.0) /
                            static_cast<double>(drawCalls.size());
    const int maxCalls = *std::max_element(drawCalls.begin(), drawCalls.end());
    std::vector<double> sorted = frameMs;
    std::sort(sorted.begin(), sorted.end());
    const double avgMs =
        std::accumulate(sorted.begin(), sorted.end(), 0.0) / static_cast<double>(sorted.size());
    // Integer division rounds the index down: 200 frames pick index 190, 10 frames pick index 9,
    // the slowest, and a single frame picks index 0.
    const double p95 = sorted[std::min(sorted.size() - 1, sorted.size() * 95 / 100)];
    char line[512];
    std::snprintf(line, sizeof line,
                  "%sframes drawn: %zu\n%sdraw calls per frame: %.1f average, %d at most\n"
                  "%striangles per frame: %lld at most\n"
                  "%sframe time (render + present): %.2f ms average, %.2f ms 95th percentile\n",
                  indent, drawCalls.size(), indent, avgCalls, maxCalls, indent,
                  static_cast<long long>(triangles), indent, avgMs, p95);
    return line;
}

void RenderStatsRecorder::AddFrame(const engine::RenderStats& stats, double cpuMilliseconds,
                                   const std::string& scene) {
    m_all.Add(stats, cpuMilliseconds);
    if (scene.empty()) {
        return;
    }
    // A scene shown again adds to its earlier entry; a linear search over a vector keeps the
    // scenes in the order they first appeared.
    auto it = std::find_if(m_scenes.begin(), m_scenes.end(),
                           [&](const auto& entry) { return entry.first == scene; });
    if (it == m_scenes.end()) {
        it = m_scenes.insert(m_scenes.end(), {scene, Series{}});
    }
    it->second.Add(stats, cpuMilliseconds);
}

double HeapInUseMegabytes() {
#ifdef __EMSCRIPTEN__
    // emscripten's allocator has only the older mallinfo (int fields, enough for a page).
    const struct mallinfo info = mallinfo();
#else
    const struct mallinfo2 info = mallinfo2();
#endif
    return static_cast<double>(info.uordblks + info.hblkhd) / (1024.0 * 1024.0);
}

double PeakMemoryMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // Linux reports kilobytes
}

std::string RenderStatsRecorder::Report() const {
    std::string out = m_all.Report("");
    for (const auto& [scene, series] : m_scenes) {
        out += "scene " + scene + ":\n" + series.Report("  ");
    }
    char line[256];
    // The negative default means no startup time was set; phases set without one are not printed
    // either.
    if (m_startupMs >= 0.0) {
        std::snprintf(line, sizeof line, "start to first frame %s: %.1f ms\n",
                      m_firstFrame == FirstFrame::Shown ? "shown" : "run", m_startupMs);
        out += line;
        for (const auto& [phase, ms] : m_startupPhases) {
            std::snprintf(line, sizeof line, "  %s: %.1f ms\n", phase.c_str(), ms);
            out += line;
        }
    }
    // Our code allocates through operator new; the GL driver and the C libraries mostly
    // through malloc, which the first figure includes.
    constexpr double kMegabyte = 1024.0 * 1024.0;
    const double heap = HeapInUseMegabytes();
    const double ours = static_cast<double>(AllocationCounter::LiveBytes()) / kMegabyte;
    // The malloc share is not measured: it is what remains of the heap after operator new's live
    // bytes, so 80.0 MB in use with 50.0 MB live gives 30.0 MB. The two figures come from separate
    // counters, so the remainder is held at zero rather than printed as negative.
    std::snprintf(line, sizeof line,
                  "heap in use: %.1f MB; operator new (our code, the GL driver's LLVM): %.1f MB, "
                  "%.1f MB at most; "
                  "malloc (GL driver, libraries): %.1f MB\n",
                  heap, ours, static_cast<double>(AllocationCounter::PeakBytes()) / kMegabyte,
                  std::max(heap - ours, 0.0));
    out += line;
    std::snprintf(line, sizeof line,
                  "heap allocations since the start: %lld, %lld of them Bullet's\n",
                  AllocationCounter::Total(), AllocationCounter::BulletTotal());
    out += line;
    std::snprintf(line, sizeof line, "peak memory: %.1f MB resident\n", PeakMemoryMegabytes());
    out += line;
    return out;
}

} // namespace app
