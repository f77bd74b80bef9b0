/*
 * Ties a blade's contact with the ground to the scar it draws. Touching down asks the arena for a
 * new scar, Update feeds it the blade's position, and lifting off ends it and lets go of it.
 */
#include "game/skater/IceBlade.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/skater/CharaSkater.h"
#include "game/skater/ScarsOfIce.h"
#include "game/skater/SkatingArena.h"
#include "persistence/CommonDefines.h"

namespace Skater {
namespace {
bool IsGround(const engine::Collider& collider) {
    return collider.GetGameObject().Layer() == ProjectName::CommonDefines::OBJ_LAYER_GROUND;
}
} // namespace

void IceBlade::Start() {
    m_skater = GetGameObject().GetComponentInParent<CharaSkater>();
}

engine::Vector3 IceBlade::ScarPoint() const {
    const engine::Vector3 p = GetTransform().Position();
    return {p.x, SCARS_POS_Y, p.z};
}

void IceBlade::Update() {
    ScarsOfIce* scars = m_scarsOfIce.Get();
    const uint64_t frame = engine::Time::FrameCount();
    // The frame number stored at touchdown also counts here, so an Update in that same frame adds
    // no further point.
    if (scars != nullptr && m_updateTime != frame) {
        scars->SetPosition(ScarPoint());
        m_updateTime = frame;
    }
}

void IceBlade::OnTriggerEnter(engine::Collider& other) {
    if (!IsGround(other)) {
        return;
    }
    // A scar still held is left as it is: it neither fades nor goes.
    SkatingArena* arena = m_skater != nullptr ? m_skater->GetArena() : nullptr;
    m_scarsOfIce = arena != nullptr ? arena->CreateScarsOfIce(ScarPoint()) : nullptr;
    m_updateTime = engine::Time::FrameCount();
}

void IceBlade::OnTriggerExit(engine::Collider& other) {
    if (!IsGround(other)) {
        return;
    }
    // The scar may already have been destroyed, so the weak reference is checked before the scar
    // is told to end.
    if (ScarsOfIce* scars = m_scarsOfIce.Get()) {
        scars->EndScars();
    }
    m_scarsOfIce = nullptr;
}

} // namespace Skater
