#pragma once

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

#include <string>
#include <string_view>

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Text;
} // namespace engine

namespace Skater {

// The end of a match: the win or lose banner with the player's final score and rank, over a
// backdrop, hidden until the match is decided; it takes the half of the screen where the
// player's skater is not. The banner comes in with a short pop; once the
// match waits for a touch, a gently pulsing prompt says so. Its texts come from the text
// table (YOU_WIN, YOU_LOSE, SCORE, RANK_n, TOUCH_TO_NEXT), in English until it is ready.
class ResultUI : public engine::Component {
public:
    static constexpr float kEnterTime = 0.35f;   // seconds of the banner's pop
    static constexpr float kEnterScale = 0.55f;  // the banner's size when it appears
    static constexpr float kEnterSlide = 140.0f; // canvas units it drops while it pops
    static constexpr float kPromptPeriod = 1.4f; // seconds of one pulse of the prompt

    // Shows the backdrop and one banner, with the player's score and rank as they are now.
    void Display(bool isWin);
    // The match now waits for a touch: the prompt appears.
    void ShowTouchPrompt();
    bool IsPromptShown() const;

    void Start() override;
    void Update() override;

    // Parts of the result screen, children of its object: they go with it.
    engine::GameObject* m_objYouWin = nullptr;
    engine::GameObject* m_objYouLose = nullptr;
    engine::Text* m_youWinText = nullptr;
    engine::Text* m_youLoseText = nullptr;
    engine::RectTransform* m_banner = nullptr; // the panel that pops in: both banners' parent
    engine::Text* m_scoreText = nullptr;
    engine::Text* m_rankText = nullptr;
    engine::GameObject* m_prompt = nullptr;
    engine::Text* m_promptText = nullptr;

private:
    // The table's text under `key`, or `fallback` while the table is not ready or lacks it.
    static std::string TableText(std::string_view key, std::string_view fallback);
    void PlaceBanner(float t);

    engine::Image* m_image = nullptr;
    engine::Vector2 m_bannerPosition{0.0f};
    float m_shownTime = -1.0f; // seconds since Display, -1 while hidden
    float m_promptTime = 0.0f;
    bool m_bannerLow = false; // the banner in the lower half, the prompt in the upper one
};

} // namespace Skater
