#pragma once

#include "app/LabMatch.h"

#include <nlohmann/json.hpp>

namespace Skater {
class GameMaster;
}

namespace app {

// Fills a lab match's record from the match's events (the fields the trace documents) and,
// after each frame, from the match itself: the player's score, kept from the last frame the
// player was there, and the winner once the result came.
class MatchTally {
public:
    explicit MatchTally(MatchRecord& record) : m_record(record) {}

    // One match event at `time` seconds of game time.
    void Count(const nlohmann::json& event, double time);
    void AfterFrame(const Skater::GameMaster* master);
    bool ResultCame() const { return m_record.finished; }

private:
    MatchRecord& m_record;
    double m_startTime = 0.0;
};

} // namespace app
