#pragma once

#include "app/LabMatch.h"

#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace app {

// Mean, sample standard deviation and range of one figure over the finished matches.
struct Spread {
    double mean = 0.0;
    double sd = 0.0;
    double min = 0.0;
    double max = 0.0;
};

struct ReasonTally {
    MatchRecord::Reason reason = MatchRecord::Reason::Playing;
    int won = 0;
    int lost = 0;
};

struct CappedMatch {
    int index = 0;
    uint64_t seed = 0;
};

// What a lab run found. It depends on the lab seed and the records alone (taken in match
// order), never on how many workers played them.
struct LabSummary {
    uint64_t seed = 0;
    int matches = 0;
    int finished = 0;
    int won = 0;
    int lost = 0;
    std::vector<CappedMatch> capped;
    std::array<ReasonTally, kEndReasons.size()> byReason{};
    // Over the finished matches; empty when none finished.
    std::optional<Spread> playerScore;
    std::optional<Spread> winnerScore;
    std::optional<Spread> seconds;
    std::array<double, kCountFields.size()> countMeans{}; // per finished match, as kCountFields

    double CountMean(int MatchCounts::*member) const;
};

// How the run went: not part of the findings.
struct LabTiming {
    int jobs = 1;
    double wallSeconds = 0.0;
};

// `records` in match-index order.
LabSummary Summarize(uint64_t labSeed, std::span<const MatchRecord> records);
// The printed summary; the last line is the timing line.
std::string FormatSummary(const LabSummary& summary, const LabTiming& timing);
nlohmann::ordered_json SummaryJson(const LabSummary& summary, const LabTiming& timing);

} // namespace app
