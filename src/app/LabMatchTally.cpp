/*
 * Builds a match record from two sources: Count adds up events as they arrive, and AfterFrame
 * copies scores from the live match. The result event sets `finished`, which tells AfterFrame to
 * fill in the winner and the match loop to stop.
 */
#include "app/LabMatchTally.h"

#include "game/match/GameMaster.h"
#include "game/skater/CharaSkater.h"

namespace app {
namespace {
constexpr int kPlayerId = 0;
} // namespace

void MatchTally::Count(const nlohmann::json& event, double time) {
    const std::string name = event.value("event", "");
    MatchCounts& counts = m_record.counts;
    // A missing field reads as -1, which is not the player. The bool adds 0 or 1 to a count.
    const auto isPlayer = [&](const char* field) { return event.value(field, -1) == kPlayerId; };
    if (name == "start") {
        m_startTime = time;
    } else if (name == "jump") {
        ++counts.jumps;
        counts.jumpsByPlayer += isPlayer("id");
    } else if (name == "knockdown") { // id: the one knocked down
        ++counts.knockdowns;
        counts.knockdownsByPlayer += isPlayer("attacker");
        counts.knockdownsOfPlayer += isPlayer("id");
    } else if (name == "steal") {
        ++counts.steals;
        counts.stealsByPlayer += isPlayer("to");
        counts.stealsFromPlayer += isPlayer("from");
    } else if (name == "gate") {
        ++counts.gates;
        // The first result stands; later ones are ignored.
        counts.gatesByPlayer += isPlayer("id");
    } else if (name == "result" && !m_record.finished) {
        m_record.finished = true;
        m_record.won = event.value("won", false);
        m_record.reason =
            ParseEndReason(event.value("reason", "")).value_or(MatchRecord::Reason::Playing);
        // A start at 5.5 s and a result at 45.5 s give 40 s.
        m_record.seconds = time - m_startTime;
    }
}

void MatchTally::AfterFrame(const Skater::GameMaster* master) {
    if (master == nullptr) {
        return;
    }
    // With no player this frame, the score from an earlier frame stays.
    if (const Skater::CharaSkater* player = master->GetPlayerSkater()) {
        m_record.playerScore = player->Score();
    }
    if (!m_record.finished) {
        return;
    }
    if (m_record.won) {
        m_record.winnerId = kPlayerId;
        m_record.winnerScore = m_record.playerScore;
        return;
    }
    // Reached only on a loss. If no listed skater is live, winnerId stays -1 and winnerScore 0.
    for (const engine::Ref<Skater::CharaSkater>& skater : master->GetAllSkaterList()) {
        if (const Skater::CharaSkater* top = skater.Get()) { // the first live one leads
            m_record.winnerId = top->GetId();
            m_record.winnerScore = top->Score();
            return;
        }
    }
}

} // namespace app
