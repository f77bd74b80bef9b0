#pragma once

#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace engine {
class Image;
class Text;
} // namespace engine

namespace Skater {

// The player's score, counting up smoothly to each new value, and the player's rank with a
// crown icon while the player leads; a new rank pops the rank label.
class PlayerScoreUI : public engine::Component {
public:
    static constexpr float ANIM_TIME = 0.5f;
    static constexpr float kRankPopTime = 0.25f;  // seconds of the rank label's pop
    static constexpr float kRankPopScale = 0.45f; // how much bigger it is at the pop's peak

    void SetScore(float newScore);
    // The match is decided: the count-up ends on `finalScore` now, so the panel and the
    // result banner show the same number.
    void ShowFinalScore(float finalScore);
    float NowScore() const { return m_nowScore; }
    float TargetScore() const { return m_targetScore; }
    // The rank label's scale now: 1 at rest, above 1 during a pop.
    float RankScale() const;

    // "0.00" below 1000, "0.0" from 1000 on.
    static std::string FormatScore(float score);

    void Start() override;
    void Update() override;

    // Parts of the score panel, children of its object: they go with it.
    engine::Text* m_scoreText = nullptr;
    engine::Text* m_rankingText = nullptr;
    engine::Image* m_crownImage = nullptr;
    std::vector<std::string> m_rankingStrings;

private:
    float m_nowScore = 0.0f;
    float m_targetScore = 0.0f;
    float m_animTime = 0.0f;
    int m_lastRanking = -1;
    float m_rankPopTime = 0.0f; // seconds of pop left
};

} // namespace Skater
