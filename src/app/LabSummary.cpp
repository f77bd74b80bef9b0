/*
 * Reduces a lab run's match records to totals, spreads and means, then renders them as text or
 * JSON. Summarize makes one pass that sets capped matches aside and gathers figures from the
 * finished ones, and FormatSummary and SummaryJson only read its result. Two bases are in use:
 * win, loss and cap rates are shares of all matches, while scores, seconds and event counts are
 * averaged over finished matches. Timing is passed in separately and appears only in the last text
 * line and the "run" object.
 */
#include "app/LabSummary.h"

#include "game/match/MatchNames.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdarg>
#include <cstdio>

namespace app {
namespace {

// `values` must not be empty, since the ends of the range are dereferenced. Summarize calls this
// only when a match has finished.
Spread SpreadOf(const std::vector<double>& values) {
    Spread spread;
    spread.min = *std::min_element(values.begin(), values.end());
    spread.max = *std::max_element(values.begin(), values.end());
    double sum = 0.0;
    for (const double v : values) {
        sum += v;
    }
    spread.mean = sum / static_cast<double>(values.size());
    // Divides by n - 1: for 2, 4 and 6 the mean is 4, the squares sum to 8, and sd is the root of
    // 8 / 2, which is 2. A single value has no such estimate and keeps sd 0.
    if (values.size() > 1) {
        double squares = 0.0;
        for (const double v : values) {
            squares += (v - spread.mean) * (v - spread.mean);
        }
        spread.sd = std::sqrt(squares / static_cast<double>(values.size() - 1));
    }
    return spread;
}

// The attribute lets the compiler check the arguments against the format, which is parameter 2,
// with the values starting at 3.
void Append(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
void Append(std::string& out, const char* format, ...) {
    // Each call adds at most 511 characters; anything longer is cut, so long lines are built from
    // several calls.
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    out += line;
}

// 1 of 8 gives 12.5, and an empty whole gives 0 instead of dividing by zero.
double Percent(int part, int whole) {
    return whole > 0 ? 100.0 * part / whole : 0.0;
}

// The fraction from 0 to 1 for the JSON, where Percent serves the text. The cast avoids integer
// division: 3 of 4 is 0.75, not 0.
double Share(int part, int whole) {
    return whole > 0 ? static_cast<double>(part) / whole : 0.0;
}

// Dashes take the same column widths as the numbers, so the table stays aligned when no match
// finished.
void AppendSpread(std::string& out, const char* name, const std::optional<Spread>& spread) {
    if (!spread) {
        Append(out, "  %-14s %9s %9s %9s %9s\n", name, "-", "-", "-", "-");
        return;
    }
    Append(out, "  %-14s %9.2f %9.2f %9.2f %9.2f\n", name, spread->mean, spread->sd, spread->min,
           spread->max);
}

// JSON null marks a figure without data, which a reader could not tell from a real spread of
// zeros.
nlohmann::ordered_json SpreadJson(const std::optional<Spread>& spread) {
    if (!spread) {
        return nullptr;
    }
    return {{"mean", spread->mean}, {"sd", spread->sd}, {"min", spread->min}, {"max", spread->max}};
}

} // namespace

// Finds the mean by its member pointer, so callers need not know its position in kCountFields. A
// member outside that table gives 0.
double LabSummary::CountMean(int MatchCounts::*member) const {
    for (size_t i = 0; i < kCountFields.size(); ++i) {
        if (kCountFields[i].member == member) {
            return countMeans[i];
        }
    }
    return 0.0;
}

LabSummary Summarize(uint64_t labSeed, std::span<const MatchRecord> records) {
    LabSummary summary;
    summary.seed = labSeed;
    summary.matches = static_cast<int>(records.size());
    // The rows are set up before counting, so a reason that never occurred still shows, with
    // zeros, in the order of kEndReasons.
    for (size_t i = 0; i < kEndReasons.size(); ++i) {
        summary.byReason[i].reason = kEndReasons[i];
    }
    std::vector<double> playerScores;
    std::vector<double> winnerScores;
    std::vector<double> seconds;
    // 64-bit sums, so adding many int counts does not overflow.
    std::array<int64_t, kCountFields.size()> countSums{};
    for (const MatchRecord& record : records) {
        // A capped match has no outcome, so it is kept out of won, lost, the spreads and the count
        // means. Finished plus capped equals the number of records.
        if (!record.finished) {
            summary.capped.push_back({record.index, record.seed});
            continue;
        }
        ++summary.finished;
        ++(record.won ? summary.won : summary.lost);
        for (ReasonTally& tally : summary.byReason) {
            if (tally.reason == record.reason) {
                ++(record.won ? tally.won : tally.lost);
            }
        }
        playerScores.push_back(record.playerScore);
        winnerScores.push_back(record.winnerScore);
        seconds.push_back(record.seconds);
        for (size_t i = 0; i < kCountFields.size(); ++i) {
            countSums[i] += record.counts.*kCountFields[i].member;
        }
    }
    if (summary.finished > 0) {
        summary.playerScore = SpreadOf(playerScores);
        summary.winnerScore = SpreadOf(winnerScores);
        summary.seconds = SpreadOf(seconds);
        for (size_t i = 0; i < kCountFields.size(); ++i) {
            // With jumps of 4 and 7 in two finished matches and a third one capped, the mean is 11
            // / 2 = 5.5.
            summary.countMeans[i] =
                static_cast<double>(countSums[i]) / static_cast<double>(summary.finished);
        }
    }
    return summary;
}

std::string FormatSummary(const LabSummary& s, const LabTiming& timing) {
    std::string out;
    const int n = s.matches;
    const int capped = static_cast<int>(s.capped.size());
    Append(out, "lab: %d matches on seed %" PRIu64 ", the bot playing the player\n", n, s.seed);
    // All three rates share the base n: 90 won, 100 lost and 10 capped of 200 print as 45.0%,
    // 50.0% and 5.0%.
    Append(out, "player won %d (%.1f%%), lost %d (%.1f%%), capped %d (%.1f%%)\n", s.won,
           Percent(s.won, n), s.lost, Percent(s.lost, n), capped, Percent(capped, n));
    Append(out, "  %-14s %15s %15s\n", "end reason", "won", "lost");
    for (const ReasonTally& tally : s.byReason) {
        Append(out, "  %-14s %6d (%5.1f%%) %6d (%5.1f%%)\n", Skater::ToString(tally.reason),
               tally.won, Percent(tally.won, n), tally.lost, Percent(tally.lost, n));
    }
    if (capped > 0) {
        Append(out, "capped (no result within %.0f s of game time):", kLabMatchTimeCap);
        constexpr int kListed = 10;
        // With 12 capped matches the first ten are listed and " ..." follows; the JSON lists them
        // all. Index and seed together are what PlayLabMatch needs to play one again.
        for (int i = 0; i < std::min(capped, kListed); ++i) {
            Append(out, " %d (seed %" PRIu64 ")", s.capped[i].index, s.capped[i].seed);
        }
        out += capped > kListed ? " ...\n" : "\n";
    }
    Append(out, "  %-14s %9s %9s %9s %9s\n", "", "mean", "sd", "min", "max");
    AppendSpread(out, "player score", s.playerScore);
    AppendSpread(out, "winner score", s.winnerScore);
    AppendSpread(out, "match seconds", s.seconds);
    const auto mean = [&](int MatchCounts::*member) { return s.CountMean(member); };
    Append(out, "  %-14s %10s %10s %10s\n", "per match", "all", "by player", "on player");
    Append(out, "  %-14s %10.2f %10.2f %10.2f\n", "knockdowns", mean(&MatchCounts::knockdowns),
           mean(&MatchCounts::knockdownsByPlayer), mean(&MatchCounts::knockdownsOfPlayer));
    Append(out, "  %-14s %10.2f %10.2f %10.2f\n", "steals", mean(&MatchCounts::steals),
           mean(&MatchCounts::stealsByPlayer), mean(&MatchCounts::stealsFromPlayer));
    // Gates and jumps have no count for the "on player" column, so their rows end one column
    // early.
    Append(out, "  %-14s %10.2f %10.2f\n", "gates", mean(&MatchCounts::gates),
           mean(&MatchCounts::gatesByPlayer));
    Append(out, "  %-14s %10.2f %10.2f\n", "jumps", mean(&MatchCounts::jumps),
           mean(&MatchCounts::jumpsByPlayer));
    Append(out, "time: %.2f s on %d %s, %.1f matches/s\n", timing.wallSeconds, timing.jobs,
           timing.jobs == 1 ? "job" : "jobs",
           timing.wallSeconds > 0.0 ? n / timing.wallSeconds : 0.0);
    return out;
}

nlohmann::ordered_json SummaryJson(const LabSummary& s, const LabTiming& timing) {
    const int n = s.matches;
    nlohmann::ordered_json json;
    json["matches"] = n;
    json["seed"] = s.seed;
    json["finished"] = s.finished;
    json["won"] = s.won;
    json["lost"] = s.lost;
    json["capped"] = static_cast<int>(s.capped.size());
    json["winRate"] = Share(s.won, n);
    nlohmann::ordered_json byReason;
    // Keyed by the reason's name; both shares are of all matches, capped ones included.
    for (const ReasonTally& tally : s.byReason) {
        byReason[Skater::ToString(tally.reason)] = {{"won", tally.won},
                                                    {"lost", tally.lost},
                                                    {"wonShare", Share(tally.won, n)},
                                                    {"lostShare", Share(tally.lost, n)}};
    }
    json["byReason"] = std::move(byReason);
    json["playerScore"] = SpreadJson(s.playerScore);
    json["winnerScore"] = SpreadJson(s.winnerScore);
    json["matchSeconds"] = SpreadJson(s.seconds);
    nlohmann::ordered_json perMatch;
    for (size_t i = 0; i < kCountFields.size(); ++i) {
        perMatch[kCountFields[i].name] = s.countMeans[i];
    }
    json["perMatch"] = std::move(perMatch);
    // Made an array explicitly, so a run with nothing capped writes [] and not null.
    nlohmann::ordered_json capped = nlohmann::ordered_json::array();
    for (const CappedMatch& match : s.capped) {
        capped.push_back({{"index", match.index}, {"seed", match.seed}});
    }
    json["cappedMatches"] = std::move(capped);
    // Kept in an object of its own, because these values change from run to run while the findings
    // above do not depend on them.
    json["run"] = {{"jobs", timing.jobs},
                   {"wallSeconds", timing.wallSeconds},
                   {"matchesPerSecond", timing.wallSeconds > 0.0 ? n / timing.wallSeconds : 0.0}};
    return json;
}

} // namespace app
