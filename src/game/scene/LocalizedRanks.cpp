/*
 * Copies rank texts into the PlayerScoreUI on the same object: a routine begun in Start polls the
 * text manager each frame until it is ready and makes the first fill, then Update refills whenever
 * the manager's revision differs from the stored one.
 */
#include "game/scene/LocalizedRanks.h"

#include "game/match/PlayerScoreUI.h"
#include "util/LocalizeTextManager.h"

#include <string>

namespace Skater {

void LocalizedRanks::Start() {
    StartRoutine(CoFill());
}

engine::Routine LocalizedRanks::CoFill() {
    using BaseSystem::LocalizeTextManager;
    while (LocalizeTextManager::Instance() == nullptr ||
           !LocalizeTextManager::Instance()->IsReady()) {
        co_await engine::NextFrame();
    }
    Fill();
}

void LocalizedRanks::Update() {
    const auto* manager = BaseSystem::LocalizeTextManager::Instance();
    // Still -1 until CoFill's first fill, so Update cannot run Fill ahead of it.
    if (m_revision >= 0 && manager != nullptr && manager->Revision() != m_revision) {
        Fill();
    }
}

void LocalizedRanks::Fill() {
    using BaseSystem::LocalizeTextManager;
    m_revision = LocalizeTextManager::Instance()->Revision();
    auto* score = GetComponent<PlayerScoreUI>();
    for (size_t rank = 0; rank < score->m_rankingStrings.size(); ++rank) {
        const std::string* text =
            LocalizeTextManager::Instance()->Get("RANK_" + std::to_string(rank + 1));
        // A missing or empty entry keeps the slot's earlier text, possibly the previous
        // language's.
        if (text != nullptr && !text->empty()) {
            score->m_rankingStrings[rank] = *text;
        }
    }
}

} // namespace Skater
