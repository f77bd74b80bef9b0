#pragma once

#include "game/match/GameMaster.h"

#include <array>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace app {

// What the balance lab counts in one match, from the match's events.
struct MatchCounts {
    int jumps = 0;
    int jumpsByPlayer = 0;
    int knockdowns = 0;
    int knockdownsByPlayer = 0; // the player knocked a rival down
    int knockdownsOfPlayer = 0; // a rival knocked the player down
    int steals = 0;
    int stealsByPlayer = 0;
    int stealsFromPlayer = 0;
    int gates = 0;
    int gatesByPlayer = 0;

    bool operator==(const MatchCounts&) const = default;
};

// The counts by their names in the records and the summary, in this order.
struct CountField {
    const char* name;
    int MatchCounts::*member;
};
inline constexpr std::array<CountField, 10> kCountFields = {{
    {"jumps", &MatchCounts::jumps},
    {"jumpsByPlayer", &MatchCounts::jumpsByPlayer},
    {"knockdowns", &MatchCounts::knockdowns},
    {"knockdownsByPlayer", &MatchCounts::knockdownsByPlayer},
    {"knockdownsOfPlayer", &MatchCounts::knockdownsOfPlayer},
    {"steals", &MatchCounts::steals},
    {"stealsByPlayer", &MatchCounts::stealsByPlayer},
    {"stealsFromPlayer", &MatchCounts::stealsFromPlayer},
    {"gates", &MatchCounts::gates},
    {"gatesByPlayer", &MatchCounts::gatesByPlayer},
}};

// One lab match: the bot plays a fresh load of the "Game" scene until its result or the time
// cap, whichever comes first.
struct MatchRecord {
    using Reason = Skater::GameMaster::GameOverReason;

    int index = 0;
    uint64_t seed = 0;
    bool finished = false; // false: the time cap ended it before any result
    bool won = false;
    Reason reason = Reason::Playing;
    double playerScore = 0.0;
    double winnerScore = 0.0; // the player's when the player won, else the ranking's top
    int winnerId = -1;
    double seconds = 0.0; // game time from the match's start to its result
    MatchCounts counts;

    bool operator==(const MatchRecord&) const = default;
};

// The end reasons a finished match can have, in the order the summary lists them.
inline constexpr std::array<MatchRecord::Reason, 4> kEndReasons = {
    MatchRecord::Reason::TimeOut, MatchRecord::Reason::SkaterAlone, MatchRecord::Reason::PlayerDead,
    MatchRecord::Reason::FallAbyss};

// The end reason of that name; nullopt for any other name.
std::optional<MatchRecord::Reason> ParseEndReason(std::string_view name);

// Game time a lab match may run, set-up included, before it counts as capped. A match takes
// about 46 s: the fade-in and the first tap, then the 40-s clock.
inline constexpr double kLabMatchTimeCap = 60.0;

// The seed of match `index` of a lab run on `labSeed`: different indices of one run always
// get different seeds, and a match's seed does not depend on how the run is split up.
uint64_t LabMatchSeed(uint64_t labSeed, int index);

// Plays match `index` on `seed` in a new engine until its result or `timeCap` seconds of
// game time. Its save lives in a fresh folder under `dataFolder`, removed after the match, so
// no match sees another's save. The caller sets the platform's screen and kind.
MatchRecord PlayLabMatch(int index, uint64_t seed, const std::string& dataFolder,
                         double timeCap = kLabMatchTimeCap);

// A record as one JSON line, and back; nullopt (with `error` set) for a line that is not one.
nlohmann::ordered_json ToJson(const MatchRecord& record);
std::optional<MatchRecord> MatchRecordFromJson(const std::string& line, std::string& error);

} // namespace app
