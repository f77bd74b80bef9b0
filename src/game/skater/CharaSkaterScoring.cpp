/*
 * Turns animation events, gates and stolen tokens into points on a skater's total. Nearly every
 * gain ends in GetScore, which adds only while the arena is playing, so that one check closes
 * scoring when the match stops. Performance clips pay at once through CalcScore, while spin clips
 * only fill a bank that its SpinJump formula takes as a parameter. Stolen score is also tracked in
 * flight, so it can be settled early.
 */
#include "engine/animation/AnimationEvents.h"
#include "engine/core/Random.h"
#include "engine/physics/Rigidbody.h"
#include "game/events/MatchEvents.h"
#include "game/skater/CharaSkater.h"
#include "game/skater/SkatingArena.h"
#include "game/sound/MatchSounds.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

namespace Skater {
namespace {

// Acting: the skater's speed adds up to two points, from nothing at 3 to full at 13.
constexpr float kActingBonusStartSpeed = 3.0f;
constexpr float kActingBonusSpeedPerPoint = 5.0f;
constexpr float kActingBonusMax = 2.0f;
// Spin jump: a bank b pays b + b^3 / 64 and up to half a point of luck.
constexpr float kSpinBankScale = 0.125f;
constexpr float kSpinLuckMax = 0.5f;

const char* KindName(CharaSkater::ScoreType scoreType) {
    return scoreType == CharaSkater::ScoreType::SpinJump ? "SpinJump" : "Acting";
}

} // namespace

// The static's initializer runs once per program, so each skater may call this without registering
// the handlers again.
void CharaSkater::RegisterScoringEvents() {
    static const bool registered = [] {
        engine::AnimationEvents::Register<CharaSkater>("AnimEvent_SpinJumpScore",
                                                       &CharaSkater::AnimEvent_SpinJumpScore);
        engine::AnimationEvents::Register<CharaSkater>("AnimEvent_Evaluation",
                                                       &CharaSkater::AnimEvent_Evaluation);
        return true;
    }();
    (void)registered;
}

bool CharaSkater::CountsScore() const {
    const SkatingArena* arena = m_arena.Get();
    return arena != nullptr && arena->IsPlaying();
}

// Passing CountsScore proves that the arena exists, which is why m_arena is used unchecked further
// down.
float CharaSkater::CalcScore(ScoreType scoreType, float param) {
    if (!CountsScore()) {
        return 0.0f;
    }
    float score = 0.0f;
    switch (scoreType) {
    case ScoreType::Acting: {
        const float speed = glm::length(m_rigidbody->Velocity());
        // At speed 8 the bonus is (8 - 3) / 5 = 1, so a clip worth 2 pays 3. The clamp keeps slow
        // skaters from losing points.
        score = std::clamp((speed - kActingBonusStartSpeed) / kActingBonusSpeedPerPoint, 0.0f,
                           kActingBonusMax) +
                param;
        break;
    }
    case ScoreType::SpinJump: {
        // For a bank of 8, x is 1 and the score is (1 + 1) * 8 = 16, plus the luck.
        const float x = param * kSpinBankScale;
        score = (x * x + 1.0f) * param + engine::Random::Range(0.0f, kSpinLuckMax);
        break;
    }
    default:
        return 0.0f;
    }
    if (score > 0.0f) {
        if (m_id == 0) {
            m_arena->CreateEarnedScore(EarnedScore::Type::Gain, score, m_scoreTr);
        }
        GetScore(score);
        if (MatchEvents::IsListening()) {
            MatchEvents::Emit(
                "score",
                {{"id", m_id}, {"kind", KindName(scoreType)}, {"param", param}, {"amount", score}});
        }
    }
    return score;
}

void CharaSkater::GetScore(float score) {
    SkatingArena* arena = m_arena.Get();
    if (arena == nullptr || !arena->IsPlaying()) {
        return;
    }
    m_totalScore += score;
    if (m_materialNo == 0) {
        arena->SetPlayerTotalScore(m_totalScore);
    }
}

// The maximum with zero matters after SettleScoreInFlight, when a late token would otherwise drive
// the count negative.
void CharaSkater::ReceiveStolenScore(float score) {
    m_scoreInFlight = std::max(0.0f, m_scoreInFlight - score);
    GetScore(score);
}

// Must run while the arena is still playing: the count is cleared first, and GetScore would then
// discard the amount.
void CharaSkater::SettleScoreInFlight() {
    const float flying = std::exchange(m_scoreInFlight, 0.0f);
    if (flying > 0.0f) {
        GetScore(flying);
    }
}

void CharaSkater::MultipleScore() {
    SkatingArena* arena = m_arena.Get();
    if (arena == nullptr) {
        return;
    }
    // The bonus shows even after the match has ended; only the doubling stops.
    if (m_id == 0) {
        arena->CreateEarnedScore(EarnedScore::Type::Bonus, m_totalScore, m_scoreTr);
    }
    const float before = m_totalScore;
    // Read before the call so that the sound and the event go with a real doubling only.
    const bool doubles = arena->IsPlaying();
    // Adding the total to itself doubles it: 12 becomes 24.
    GetScore(m_totalScore);
    if (doubles) {
        MatchSounds::Skater(SoundCue::Gate, m_id);
    }
    if (doubles && MatchEvents::IsListening()) {
        MatchEvents::Emit("gate", {{"id", m_id}, {"before", before}, {"after", m_totalScore}});
    }
}

// Only the bank grows here. The payout rises faster than the bank, so one bank of 8 pays 16 while
// two of 4 pay 5 each, luck aside.
void CharaSkater::AnimEvent_SpinJumpScore(float score) {
    m_spinScoreBank += score;
}

void CharaSkater::AnimEvent_Evaluation(float score) {
    CalcScore(ScoreType::Acting, score);
}

} // namespace Skater
