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
// crown icon while the player leads.
class PlayerScoreUI : public engine::Component {
public:
    static constexpr float ANIM_TIME = 0.5f;

    void SetScore(float newScore);
    float NowScore() const { return m_nowScore; }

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
};

} // namespace Skater
