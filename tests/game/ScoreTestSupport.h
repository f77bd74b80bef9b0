#pragma once

#include "MatchFixture.h"
#include "engine/core/GameObject.h"
#include "engine/render/TextMesh.h"
#include "game/skater/EarnedScore.h"
#include "game/skater/StolenScore.h"

#include <string_view>
#include <vector>

// The live score pop-ups and tokens of a match scene.
// Rivals stand still on their set-up circle, so a lane of the ice stays clear of them.
class ScoreMatchTest : public MatchTest {
protected:
    ScoreMatchTest() { m_holdRivals = true; }
    template <class T> std::vector<T*> Live() {
        std::vector<engine::GameObject*> roots;
        engine.ActiveScene().GetRootObjects(roots);
        std::vector<T*> found;
        for (engine::GameObject* object : roots) {
            if (object == nullptr || object->IsDestroyRequested()) {
                continue;
            }
            if (T* component = object->GetComponent<T>()) {
                found.push_back(component);
            }
        }
        return found;
    }
    std::vector<Skater::EarnedScore*> PopUps() { return Live<Skater::EarnedScore>(); }
    std::vector<Skater::StolenScore*> Tokens() { return Live<Skater::StolenScore>(); }

    Skater::CharaSkater* Rival(int id) const {
        for (const auto& skater : Master()->GetAllSkaterList()) {
            if (skater && skater->GetId() == id) {
                return skater.Get();
            }
        }
        return nullptr;
    }
};
