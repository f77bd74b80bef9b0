/*
 * Gathers the "min" aggregates of the paired benchmarks while they are reported and, once the run
 * ends, prints a line for each complete pair. ReportRuns files both sides of a pair under one key
 * in m_scenes. Finalize reads that map, so the ratios come after the ordinary console output.
 */
#include "RatioReporter.h"

#include <cstdio>

namespace bench {
namespace {} // namespace

void RatioReporter::ReportRuns(const std::vector<Run>& runs) {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
        if (run.run_type != Run::RT_Aggregate || run.aggregate_name != "min" ||
            run.error_occurred) {
            continue;
        }
        std::string name = run.run_name.function_name;
        if (name.rfind("BM_", 0) == 0) {
            name.erase(0, 3);
        }
        const std::string arg = run.run_name.args.empty() ? "" : "/" + run.run_name.args;
        for (const char* side : {"_Ours", "_Bullet"}) {
            // The suffix must end the name: in "Bodies_Ours" it is found at 6, and 6 + 5 is the
            // full length of 11. With argument 100 the key becomes "Bodies/100", the same as for
            // "Bodies_Bullet".
            const size_t at = name.rfind(side);
            if (at == std::string::npos ||
                at + std::char_traits<char>::length(side) != name.size()) {
                continue;
            }
            Times& times = m_scenes[name.substr(0, at) + arg];
            (side[1] == 'O' ? times.ours : times.bullet) = run.GetAdjustedRealTime();
        }
    }
}

void RatioReporter::Finalize() {
    ConsoleReporter::Finalize();
    std::printf("\n%-24s %12s %12s %8s %9s  %s\n", "scene (fastest run)", "layer", "Bullet",
                "ratio", "overhead", "target");
    for (const auto& [scene, times] : m_scenes) {
        // Zero means that no time arrived for that side, for instance because a filter left it
        // out, so there is nothing to divide.
        if (times.ours == 0.0 || times.bullet == 0.0) {
            continue;
        }
        const double ratio = times.ours / times.bullet;
        std::printf("%-24s %9.1f us %9.1f us %7.3fx %+8.1f%%", scene.c_str(), times.ours,
                    times.bullet, ratio, (ratio - 1.0) * 100.0);
        if (const auto target = m_targets.find(scene); target != m_targets.end()) {
            const bool met = ratio - 1.0 <= target->second;
            std::printf("  <= %+.0f%%: %s", target->second * 100.0, met ? "met" : "MISSED");
        }
        std::printf("\n");
    }
}

} // namespace bench
