/*
 * Fills, places and animates the screen that ends a match. Start hides the parts and fetches the
 * backdrop image, so it has to run before Display. Display writes the texts from GameMaster's
 * state, lays out the banner and starts its clock; Update then moves the banner and, after
 * ShowTouchPrompt, pulses the prompt. m_shownTime is the switch: it is negative until Display, and
 * Update does nothing before that. LayOut and PlaceBanner share m_bannerPosition, the banner's
 * place of rest, and m_bannerLow, the half it takes.
 */
#include "game/match/ResultUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/match/GameMaster.h"
#include "game/match/HudMotion.h"
#include "game/match/PlayerScoreUI.h"
#include "game/match/PromptWording.h"
#include "game/match/TableText.h"
#include "game/skater/CharaSkater.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

namespace Skater {
namespace {

constexpr std::array<std::string_view, 8> kEnglishRanks{"1st", "2nd", "3rd", "4th",
                                                        "5th", "6th", "7th", "8th"};
constexpr float kBannerMargin = 30.0f;
constexpr float kBannerMaxWidth = 660.0f;
constexpr float kPromptRoom = 250.0f; // canvas units from the edge to the prompt's middle
constexpr engine::Color kPlayerRowInk = engine::Color::FromBytes(255, 224, 80);

// Where the middle of the player's skater shows: the fraction of the screen's height from
// its top, or none when it is not in front of the camera.
std::optional<float> PlayerHeightOnScreen(const CharaSkater* player) {
    const engine::Camera* camera = engine::Camera::Main();
    if (player == nullptr || camera == nullptr) {
        return std::nullopt;
    }
    constexpr float kBodyMiddle = 0.8f; // metres above the skater's feet
    const engine::Vector3 point = camera->WorldToViewportPoint(
        player->GetTransform().Position() + engine::Vector3(0.0f, kBodyMiddle, 0.0f));
    // At or behind the camera's plane a projected height says nothing about where the skater
    // shows, so the layout gets none.
    if (point.z <= 0.0f) {
        return std::nullopt;
    }
    // Viewport y grows upwards from the bottom: 0.8 there is 0.2 from the top.
    return 1.0f - point.y;
}

} // namespace

void ResultUI::Start() {
    m_image = GetComponent<engine::Image>();
    m_image->SetEnabled(false);
    m_objYouWin->SetActive(false);
    m_objYouLose->SetActive(false);
    if (m_banner != nullptr) {
        m_bannerPosition = m_banner->anchoredPosition;
        m_banner->GetGameObject().SetActive(false);
    }
    for (const RankingRow& row : m_rankingRows) {
        if (row.row != nullptr) {
            row.row->SetActive(false);
        }
    }
    if (m_prompt != nullptr) {
        m_prompt->SetActive(false);
    }
}

// The order of the steps matters: FillRanking counts the rows that LayOut needs for the banner's
// height, and LayOut sets the place and half that PlaceBanner starts from. With no GameMaster or
// player the score reads as 0 and the rank stays empty.
void ResultUI::Display(bool isWin) {
    m_image->SetEnabled(true);
    m_objYouWin->SetActive(isWin);
    m_objYouLose->SetActive(!isWin);
    if (m_youWinText != nullptr) {
        m_youWinText->SetText(TableText("YOU_WIN", "YOU WIN!"));
    }
    if (m_youLoseText != nullptr) {
        m_youLoseText->SetText(TableText("YOU_LOSE", "YOU LOSE..."));
    }
    const GameMaster* master = GameMaster::Instance();
    const CharaSkater* player = master != nullptr ? master->GetPlayerSkater() : nullptr;
    if (m_scoreText != nullptr) {
        const float score = player != nullptr ? player->Score() : 0.0f;
        m_scoreText->SetText(TableText("SCORE", "Score") + "  " +
                             PlayerScoreUI::FormatScore(score));
    }
    if (m_rankText != nullptr) {
        // No rank while nobody has scored: the line stays empty.
        const int rank = master != nullptr ? master->GetRanking(0) : -1;
        m_rankText->SetText(RankText(rank));
    }
    FillRanking();
    // The banner takes the upper part unless it would cover the skater there (the camera of
    // a lost match stops where it was); the prompt takes the other part.
    LayOut(PlayerHeightOnScreen(player));
    if (m_banner != nullptr) {
        m_banner->GetGameObject().SetActive(true);
    }
    // Zero starts the pop in Update; PlaceBanner(0) puts the banner in its starting pose at once,
    // so it is not seen at its place of rest first.
    m_shownTime = 0.0f;
    PlaceBanner(0.0f);
}

// Ranks count from 0 but table keys from 1: rank 0 looks up RANK_1 and falls back to "1st". A rank
// outside 0 to 7 gives an empty string.
std::string ResultUI::RankText(int rank) {
    const bool known = rank >= 0 && rank < static_cast<int>(kEnglishRanks.size());
    return known ? TableText("RANK_" + std::to_string(rank + 1),
                             kEnglishRanks[static_cast<size_t>(rank)])
                 : std::string();
}

// Takes the order of GetAllSkaterList as the ranking: a skater's index in it, once dead references
// are dropped, is the place shown. Id 0 is the player.
void ResultUI::FillRanking() {
    const GameMaster* master = GameMaster::Instance();
    std::vector<const CharaSkater*> order;
    if (master != nullptr) {
        for (const engine::Ref<CharaSkater>& skater : master->GetAllSkaterList()) {
            if (const CharaSkater* live = skater.Get()) {
                order.push_back(live);
            }
        }
    }
    // The top three, and the player's row under them when the player is not among them.
    std::array<int, kRankingRows> shown{-1, -1, -1, -1};
    int count = 0;
    for (int i = 0; i < static_cast<int>(order.size()) && count < kRankingRows - 1; ++i) {
        shown[static_cast<size_t>(count++)] = i;
    }
    // Starts after the top three, so a player already shown is not added twice. With five skaters
    // and the player last, shown becomes 0, 1, 2, 4 and the fourth row reads "5th".
    for (int i = kRankingRows - 1; i < static_cast<int>(order.size()); ++i) {
        if (order[static_cast<size_t>(i)]->GetId() == 0) {
            shown[static_cast<size_t>(count++)] = i;
        }
    }
    m_shownRows = count;
    for (size_t row = 0; row < m_rankingRows.size(); ++row) {
        const RankingRow& view = m_rankingRows[row];
        if (view.row == nullptr) {
            continue;
        }
        // -1 marks a row with no skater; it is hidden, and m_shownRows leaves it out of the
        // banner's height.
        const int index = shown[row];
        view.row->SetActive(index >= 0);
        if (index < 0) {
            continue;
        }
        const CharaSkater& skater = *order[static_cast<size_t>(index)];
        const bool isPlayer = skater.GetId() == 0;
        if (view.place != nullptr) {
            view.place->SetText(RankText(index));
        }
        if (view.name != nullptr) {
            view.name->SetText(isPlayer ? TableText("RESULT_YOU", "YOU")
                                        : TableText("RESULT_RIVAL", "Rival") + " " +
                                              std::to_string(skater.GetId()));
        }
        if (view.score != nullptr) {
            view.score->SetText(PlayerScoreUI::FormatScore(skater.Score()));
        }
        if (view.highlight != nullptr) {
            view.highlight->SetEnabled(isPlayer);
        }
        const engine::Color ink = isPlayer ? kPlayerRowInk : engine::Color::White();
        for (engine::Text* text : {view.place, view.name, view.score}) {
            if (text != nullptr) {
                text->SetColor(ink);
            }
        }
    }
}

// With the default sizes, a 720 x 1280 area and four rows, the banner is 660 wide and 236 + 200 +
// 30 = 466 high from 214 down. It covers 0.17 to 0.53 of the height, so a skater at 0.5 sends it
// to the bottom.
void ResultUI::LayOut(std::optional<float> playerHeight) {
    if (m_banner == nullptr) {
        return;
    }
    const engine::RectTransform* area = m_banner->ParentRect();
    const engine::Vector2 size =
        area != nullptr ? area->RectSize() : engine::Vector2(720.0f, 1280.0f);
    const bool landscape = size.x > size.y;
    // In a portrait view the banner spans the width below the corner panels; in a landscape
    // one it sits between them (the clock's is the narrower), from the top.
    const float width = landscape
                            ? std::min(kBannerMaxWidth, size.x - m_hudLeftBand - m_hudSideBand)
                            : size.x - 2.0f * kBannerMargin;
    // Half the difference of the side bands centres the banner in the gap between them: 0.5 * (222
    // - 380) = -79, a shift to the left.
    const float shiftX = landscape ? 0.5f * (m_hudLeftBand - m_hudSideBand) : 0.0f;
    const float top = landscape ? kBannerMargin : m_hudTopBand;
    const float height = m_bannerHeadHeight + kRowHeight * static_cast<float>(m_shownRows) +
                         (m_shownRows > 0 ? kBannerMargin : 0.0f);
    // Low when the skater shows in the band the banner would cover at the top.
    const float coveredFrom = top / std::max(size.y, 1.0f);
    const float coveredTo = (top + height) / std::max(size.y, 1.0f);
    // The 0.04 on both sides widens the band, as playerHeight is only the middle of the body. An
    // unknown height counts as not covered.
    const bool covered = playerHeight.has_value() && *playerHeight > coveredFrom - 0.04f &&
                         *playerHeight < coveredTo + 0.04f;
    // A landscape banner stays at the top even over the skater; only a portrait one moves down.
    m_bannerLow = covered && !landscape;
    // Anchor and pivot are the same point on the top or bottom edge, so the offset below is the
    // gap to that edge: negative y goes down from the top, positive y up from the bottom.
    m_banner->anchorMin = {0.5f, m_bannerLow ? 0.0f : 1.0f};
    m_banner->anchorMax = m_banner->anchorMin;
    m_banner->pivot = m_banner->anchorMin;
    m_banner->sizeDelta = {std::max(width, 0.0f), height};
    m_bannerPosition = {shiftX, m_bannerLow ? kBannerMargin + 10.0f : -top};
    m_banner->anchoredPosition = m_bannerPosition;
    if (m_prompt == nullptr) {
        return;
    }
    // The prompt goes to the other part: under the skater, or under the corner panels.
    if (auto* prompt = m_prompt->GetComponent<engine::RectTransform>()) {
        prompt->anchorMin = {0.5f, m_bannerLow ? 1.0f : 0.0f};
        prompt->anchorMax = prompt->anchorMin;
        prompt->pivot = {0.5f, 0.5f};
        const float fromEdge = landscape ? kPromptRoom * 0.5f : kPromptRoom;
        prompt->anchoredPosition = {0.0f, m_bannerLow ? -(m_hudTopBand + 60.0f) : fromEdge};
    }
}

// Picks the words at the moment of the call, by the last kind of input, and restarts the pulse
// from its beginning.
void ResultUI::ShowTouchPrompt() {
    if (m_prompt == nullptr) {
        return;
    }
    if (m_promptText != nullptr) {
        m_promptText->SetText(m_wording != nullptr
                                  ? m_wording->Text("TOUCH_TO_NEXT", "Touch to play again",
                                                    "CLICK_TO_NEXT", "Click or press a key")
                                  : TableText("TOUCH_TO_NEXT", "Touch to play again"));
    }
    m_promptTime = 0.0f;
    m_prompt->SetActive(true);
}

bool ResultUI::IsPromptShown() const {
    return m_prompt != nullptr && m_prompt->ActiveSelf();
}

void ResultUI::Update() {
    if (m_shownTime < 0.0f) {
        return;
    }
    const float dt = engine::Time::DeltaTime();
    // m_shownTime stops growing once it passes kEnterTime, so the banner is no longer moved after
    // the pop.
    if (m_shownTime < kEnterTime) {
        m_shownTime += dt;
        PlaceBanner(m_shownTime / kEnterTime);
    }
    if (IsPromptShown()) {
        m_promptTime += dt;
        const float wave = HudMotion::Pulse(m_promptTime, kPromptPeriod);
        if (m_promptText != nullptr) {
            // A wave of 0 gives 0.55 alpha at normal size, a wave of 1 full alpha at 1.06 times
            // the size; text and scale move together.
            m_promptText->SetColor(m_promptText->GetColor().WithAlpha(0.55f + 0.45f * wave));
        }
        m_prompt->GetTransform().SetLocalScale(engine::Vector3(1.0f + 0.06f * wave));
    }
}

// Works from m_bannerPosition in each call instead of adding to the current position, so the slide
// builds up no error and depends only on t, the elapsed share of kEnterTime.
void ResultUI::PlaceBanner(float t) {
    if (m_banner == nullptr) {
        return;
    }
    const float scale = kEnterScale + (1.0f - kEnterScale) * HudMotion::EaseOutBack(t);
    m_banner->GetTransform().SetLocalScale({scale, scale, 1.0f});
    // It drops in from above in the upper half and rises from below in the lower one.
    const float slide = (m_bannerLow ? -kEnterSlide : kEnterSlide);
    m_banner->anchoredPosition =
        m_bannerPosition + engine::Vector2(0.0f, slide * (1.0f - HudMotion::EaseOutCubic(t)));
}

} // namespace Skater
