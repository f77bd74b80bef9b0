#include "game/match/ResultUI.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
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

} // namespace

std::string ResultUI::TableText(std::string_view key, std::string_view fallback) {
    const BaseSystem::LocalizeTextManager* table = BaseSystem::LocalizeTextManager::Instance();
    if (table != nullptr && table->IsReady()) {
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
        m_rankText->SetText(known ? TableText("RANK_" + std::to_string(rank + 1),
                                              kEnglishRanks[static_cast<size_t>(rank)])
                                  : std::string());
    }
    if (m_banner != nullptr) {
        m_banner->GetGameObject().SetActive(true);
    }
    m_shownTime = 0.0f;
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
    if (IsPromptShown()) {
        m_promptTime += dt;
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
    m_banner->anchoredPosition =
        m_bannerPosition + engine::Vector2(0.0f, kEnterSlide * (1.0f - HudMotion::EaseOutCubic(t)));
}

} // namespace Skater
