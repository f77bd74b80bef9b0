/*
 * Drives a score panel from two sources: callers push score targets, while the rank is polled from
 * GameMaster in each Update. SetScore only stores the target and rearms m_animTime; Update then
 * closes the gap and rewrites the text. ShowFinalScore sets that timer to zero, so no count-up
 * runs on afterwards.
 */
#include "game/match/PlayerScoreUI.h"

#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/match/GameMaster.h"
#include "game/match/HudMotion.h"

#include <algorithm>
#include <cstdio>

namespace Skater {

std::string PlayerScoreUI::FormatScore(float score) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, score >= 1000.0f ? "%.1f" : "%.2f",
                  static_cast<double>(score));
    return buffer;
}

float PlayerScoreUI::RankScale() const {
    return 1.0f + kRankPopScale * HudMotion::Bump(1.0f - m_rankPopTime / kRankPopTime);
}

void PlayerScoreUI::Start() {
    m_scoreText->SetText("0.00");
    m_crownImage->SetEnabled(false);
}

void PlayerScoreUI::SetScore(float newScore) {
    m_targetScore = newScore;
    m_animTime = ANIM_TIME;
}

void PlayerScoreUI::ShowFinalScore(float finalScore) {
    m_targetScore = finalScore;
    m_nowScore = finalScore;
    m_animTime = 0.0f;
    m_scoreText->SetText(FormatScore(m_nowScore));
}

void PlayerScoreUI::Update() {
    const int rank = GameMaster::Instance()->GetRanking(0);
    if (rank != m_lastRanking) {
        m_lastRanking = rank;
        const bool known = rank >= 0 && rank < static_cast<int>(m_rankingStrings.size());
        m_rankingText->SetText(known ? m_rankingStrings[static_cast<size_t>(rank)] : "Score");
        m_crownImage->SetEnabled(rank == 0);
        m_rankPopTime = kRankPopTime;
    }
    if (m_rankPopTime > 0.0f) {
        // Stops at exactly 0, so the last pass still writes the scale of the pop's end.
        m_rankPopTime = std::max(0.0f, m_rankPopTime - engine::Time::DeltaTime());
        const float scale = RankScale();
        m_rankingText->GetTransform().SetLocalScale({scale, scale, 1.0f});
    }
    if (m_animTime > 0.0f) {
        m_animTime -= engine::Time::DeltaTime();
        // The share of the remaining gap grows as time runs out: 0.25 s left takes half of it, 0 s
        // or less takes all, so the last step lands on the target.
        m_nowScore +=
            (m_targetScore - m_nowScore) * std::clamp(1.0f - m_animTime * 2.0f, 0.0f, 1.0f);
        m_scoreText->SetText(FormatScore(m_nowScore));
    }
}

} // namespace Skater
