/*
 * Fills in the result screen and animates it. Start hides the parts and records the banner's
 * resting position, so it has to run before Display; Display sets the texts, picks the screen half
 * and sets m_shownTime to zero, which is what lets Update work. Update then moves the banner in
 * through PlaceBanner and, once ShowTouchPrompt has activated the prompt, makes it pulse. Text,
 * banner and prompt parts left null are skipped, but m_objYouWin, m_objYouLose and an Image on the
 * same object are required.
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
#include "game/skater/CharaSkater.h"
#include "util/LocalizeTextManager.h"

#include <array>

namespace Skater {
namespace {

constexpr std::array<std::string_view, 8> kEnglishRanks{"1st", "2nd", "3rd", "4th",
                                                        "5th", "6th", "7th", "8th"};

// Swaps the element's place between the upper and the lower half of its parent.
void MirrorVertically(engine::RectTransform& rect) {
    // Kept because the next line overwrites anchorMin.y, which the new anchorMax.y is computed
    // from. Anchors of 0.6 to 0.9 become 0.1 to 0.4, and a second call brings the old place back.
    const float low = rect.anchorMin.y;
    rect.anchorMin.y = 1.0f - rect.anchorMax.y;
    rect.anchorMax.y = 1.0f - low;
    rect.pivot.y = 1.0f - rect.pivot.y;
    rect.anchoredPosition.y = -rect.anchoredPosition.y;
}

// Whether the middle of the player's skater shows in the upper half of the screen.
bool PlayerShowsHigh(const CharaSkater* player) {
    const engine::Camera* camera = engine::Camera::Main();
    if (player == nullptr || camera == nullptr) {
        return false;
    }
    constexpr float kBodyMiddle = 0.8f; // metres above the skater's feet
    const engine::Vector3 point = camera->WorldToViewportPoint(
        player->GetTransform().Position() + engine::Vector3(0.0f, kBodyMiddle, 0.0f));
    // A point behind the camera can still project to a y above 0.5, so the depth has to be
    // positive too.
    return point.z > 0.0f && point.y > 0.5f;
}

} // namespace

std::string ResultUI::TableText(std::string_view key, std::string_view fallback) {
    const BaseSystem::LocalizeTextManager* table = BaseSystem::LocalizeTextManager::Instance();
    if (table != nullptr && table->IsReady()) {
        // An empty entry counts as missing, so a blank translation doesn't leave a blank label.
        if (const std::string* text = table->Get(key); text != nullptr && !text->empty()) {
            return *text;
        }
    }
    return std::string(fallback);
}

void ResultUI::Start() {
    m_image = GetComponent<engine::Image>();
    m_image->SetEnabled(false);
    m_objYouWin->SetActive(false);
    m_objYouLose->SetActive(false);
    if (m_banner != nullptr) {
        // Saved before PlaceBanner first writes anchoredPosition; later positions are computed
        // from this copy.
        m_bannerPosition = m_banner->anchoredPosition;
        m_banner->GetGameObject().SetActive(false);
    }
    if (m_prompt != nullptr) {
        m_prompt->SetActive(false);
    }
}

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
        const bool known = rank >= 0 && rank < static_cast<int>(kEnglishRanks.size());
        // Ranks count from zero: rank 0 asks for RANK_1 and falls back to "1st".
        m_rankText->SetText(known ? TableText("RANK_" + std::to_string(rank + 1),
                                              kEnglishRanks[static_cast<size_t>(rank)])
                                  : std::string());
    }
    // The banner takes the upper half unless the skater shows there (the camera of a lost
    // match stops where it was); the prompt takes the other half.
    const bool low = PlayerShowsHigh(player);
    // Mirrors only when the half changes, since a second mirroring would undo the first. The saved
    // position is flipped as well because PlaceBanner derives the banner's position from it, not
    // from the mirrored rectangle.
    if (low != m_bannerLow && m_banner != nullptr) {
        m_bannerLow = low;
        MirrorVertically(*m_banner);
        m_bannerPosition.y = -m_bannerPosition.y;
        if (m_prompt != nullptr) {
            if (auto* promptRect = m_prompt->GetComponent<engine::RectTransform>()) {
                MirrorVertically(*promptRect);
            }
        }
    }
    if (m_banner != nullptr) {
        m_banner->GetGameObject().SetActive(true);
    }
    m_shownTime = 0.0f;
    // Sets the starting size and offset at once, so the banner isn't left at its resting place
    // until the next Update.
    PlaceBanner(0.0f);
}

void ResultUI::ShowTouchPrompt() {
    if (m_prompt == nullptr) {
        return;
    }
    if (m_promptText != nullptr) {
        m_promptText->SetText(TableText("TOUCH_TO_NEXT", "Touch to play again"));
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
    if (m_shownTime < kEnterTime) {
        m_shownTime += dt;
        PlaceBanner(m_shownTime / kEnterTime);
    }
    // IsPromptShown also rules out a null m_prompt, which is used unchecked in this block.
    if (IsPromptShown()) {
        m_promptTime += dt;
        // A wave of 0 gives alpha 0.55 and scale 1; a wave of 1 gives alpha 1 and scale 1.06.
        const float wave = HudMotion::Pulse(m_promptTime, kPromptPeriod);
        if (m_promptText != nullptr) {
            m_promptText->SetColor(m_promptText->GetColor().WithAlpha(0.55f + 0.45f * wave));
        }
        m_prompt->GetTransform().SetLocalScale(engine::Vector3(1.0f + 0.06f * wave));
    }
}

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
