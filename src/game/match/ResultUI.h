#pragma once

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace engine {
class GameObject;
class Image;
class RectTransform;
class Text;
} // namespace engine

namespace Skater {

class PromptWording;

// The end of a match: the win or lose banner with the final ranking (the top three and the
// player's own row, highlighted) and the player's score and rank, over a backdrop, hidden
// until the match is decided. The banner is laid out from the safe area and the screen's
// shape: clear of the clock and the score panel, in the half of the screen where the
// player's skater is not. It comes in with a short pop; once the match waits for a touch, a
// gently pulsing prompt says so, in the desktop's words after a key, mouse or pad. Its texts
// come from the text table (YOU_WIN, YOU_LOSE, SCORE, RANK_n, RESULT_YOU, RESULT_RIVAL,
// TOUCH_TO_NEXT, CLICK_TO_NEXT), in English until it is ready.
class ResultUI : public engine::Component {
public:
    static constexpr float kEnterTime = 0.35f;   // seconds of the banner's pop
    static constexpr float kEnterScale = 0.55f;  // the banner's size when it appears
    static constexpr float kEnterSlide = 140.0f; // canvas units it drops while it pops
    static constexpr float kPromptPeriod = 1.4f; // seconds of one pulse of the prompt
    static constexpr int kRankingRows = 4;       // the top three and the player's own row
    static constexpr float kRowHeight = 50.0f;   // canvas units of one ranking row

    // One row of the ranking: place, name and score, over a highlight for the player's.
    struct RankingRow {
        engine::GameObject* row = nullptr;
        engine::Image* highlight = nullptr;
        engine::Text* place = nullptr;
        engine::Text* name = nullptr;
        engine::Text* score = nullptr;
    };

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
    std::array<RankingRow, kRankingRows> m_rankingRows{};
    // Picks the prompt's words; a part of the HUD built with it (none: the touch words).
    const PromptWording* m_wording = nullptr;
    // The banner's height above the ranking (title and the player's line), in canvas units.
    float m_bannerHeadHeight = 236.0f;
    // Canvas units the HUD's corner panels (clock, score) take from the safe area's top.
    float m_hudTopBand = 214.0f;
    // Canvas units the HUD's corner panels take from the sides of a landscape screen: the
    // clock's on the left, the score panel's on the right.
    float m_hudLeftBand = 222.0f;
    float m_hudSideBand = 380.0f;

private:
    // "1st" (the table's RANK_n) for a rank counted from 0; empty for none.
    static std::string RankText(int rank);
    void FillRanking();
    // Sizes and anchors the banner and the prompt for the safe area's size, clear of the
    // skater (`playerHeight`: where it shows, as a fraction of the screen from the top).
    void LayOut(std::optional<float> playerHeight);
    void PlaceBanner(float t);

    engine::Image* m_image = nullptr;
    engine::Vector2 m_bannerPosition{0.0f};
    float m_shownTime = -1.0f; // seconds since Display, -1 while hidden
    float m_promptTime = 0.0f;
    bool m_bannerLow = false; // the banner in the lower part, the prompt in the upper one
    int m_shownRows = 0;
};

} // namespace Skater
