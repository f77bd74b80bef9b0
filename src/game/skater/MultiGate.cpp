/*
 * Turns a trigger entry into at most one MultipleScore call on the skater that owns the collider.
 * An entry passes a layer test, a search up the hierarchy and a time test against the skater's
 * last counted pass. The time is written just for passes that count, so refused entries don't
 * lengthen the wait.
 */
#include "game/skater/MultiGate.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/events/Haptics.h"
#include "game/skater/CharaSkater.h"
#include "persistence/CommonDefines.h"

#include <algorithm>

namespace Skater {
namespace {
// Eight skaters in a match: their first passes never allocate.
constexpr size_t kExpectedSkaters = 8;
} // namespace

void MultiGate::Awake() {
    m_collidedDictionary.reserve(kExpectedSkaters);
}

void MultiGate::OnTriggerEnter(engine::Collider& other) {
    const engine::GameObject& object = other.GetGameObject();
    if (object.Layer() != ProjectName::CommonDefines::OBJ_LAYER_SKATER) {
        return;
    }
    CharaSkater* skater = object.GetComponentInParent<CharaSkater>();
    if (skater == nullptr) {
        return;
    }
    auto entry =
        std::find_if(m_collidedDictionary.begin(), m_collidedDictionary.end(),
                     [&](const CountedPass& pass) { return pass.skaterId == skater->GetId(); });
    const float last = entry != m_collidedDictionary.end() ? entry->realtime : 0.0f;
    const float now = static_cast<float>(engine::Time::RealtimeSinceStartup());
    // The gap must exceed the span: after a pass counted at 10.0 s, one at 10.75 s is refused and
    // one at 10.8 s counts.
    if (now - last <= LEAST_TIME_SPAN) {
        return;
    }
    if (entry != m_collidedDictionary.end()) {
        entry->realtime = now;
    } else {
        m_collidedDictionary.push_back({skater->GetId(), now});
    }
    if (skater->GetId() == 0) {
        Haptics::Vibrate(Haptics::Strength::Small2);
    }
    skater->MultipleScore();
}

} // namespace Skater
