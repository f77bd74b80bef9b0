#pragma once

#include <benchmark/benchmark.h>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

// The console report, then each scene's step time on the layer against plain Bullet as a
// ratio. Benchmarks pair up by name, "X_Ours/arg" with "X_Bullet/arg", and compare their "min"
// statistic: the fastest repetition is the one least disturbed by the rest of the machine.
// Scenes with a target overhead (0.1 for 10 %) show it beside their ratio, and whether it holds.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    explicit RatioReporter(std::map<std::string, double> targets) : m_targets(std::move(targets)) {}

    void ReportRuns(const std::vector<Run>& runs) override;
    void Finalize() override;

private:
    struct Times {
        double ours = 0.0;
        double bullet = 0.0;
    };
    std::map<std::string, double> m_targets;
    std::map<std::string, Times> m_scenes;
};

// The fastest of a benchmark's repetitions, as the statistic the reporter compares.
inline double Fastest(const std::vector<double>& values) {
    double fastest = values.empty() ? 0.0 : values.front();
    for (const double value : values) {
        fastest = value < fastest ? value : fastest;
    }
    return fastest;
}

} // namespace bench
