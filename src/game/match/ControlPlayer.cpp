/*
 * Feeds the skater's input record from the joystick until StartAutoSkating is called, and from a
 * computed course around the rink's origin after that. Nothing here switches auto-skating off
 * again.
 */
#include "game/match/ControlPlayer.h"

#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/ui/VirtualJoystick.h"
#include "game/match/GameMaster.h"
#include "game/skater/CharaSkater.h"

namespace Skater {
namespace {
constexpr float kAutoSkatingTurnDegrees = 120.0f;
}

void ControlPlayer::Start() {
    m_joystick = GameMaster::Instance()->GetJoystick();
    CharaSkater* skater = GetComponent<CharaSkater>();
    engine::Camera* camera = engine::Camera::Main();
    skater->SetController(this, camera != nullptr ? &camera->GetTransform() : nullptr);
    skater->ChangeMaterial(static_cast<int>(GetCharaType()));
}

void ControlPlayer::InputUpdate() {
    if (!m_isAutoSkating) {
        // If the joystick is gone, the record keeps its last direction and touch.
        if (const engine::VirtualJoystick* joystick = m_joystick.Get()) {
            m_virtualInput.Direction = joystick->Direction();
            m_virtualInput.IsTouching = joystick->IsTouching();
        }
        return;
    }
    m_virtualInput.IsTouching = true;
    engine::Vector3 p = GetTransform().Position();
    p.y = 0.0f;
    const float length = glm::length(p);
    p = length < 0.00001f ? engine::Vector3(0.0f) : p / length;
    // The outward direction turned by 120 degrees is 90 for the tangent plus 30 inwards, so the
    // skater circles while drawing towards the centre. At the origin the direction is zero.
    const float angle = m_autoSkatingDirFlag ? kAutoSkatingTurnDegrees : -kAutoSkatingTurnDegrees;
    const engine::Vector3 d = engine::AngleAxis(angle, engine::kVectorUp) * p;
    m_virtualInput.Direction = {d.x, d.z};
}

void ControlPlayer::StartAutoSkating() {
    m_isAutoSkating = true;
    engine::Vector3 p = GetTransform().Position();
    p.y = 0.0f;
    engine::Vector3 v(0.0f);
    if (auto* body = GetComponent<engine::Rigidbody>(); body != nullptr) {
        v = body->Velocity();
    }
    v.y = 0.0f;
    // The sign of the vertical part of p cross v tells which way the skater already circles; a
    // standstill counts as positive.
    m_autoSkatingDirFlag = (p.z * v.x - p.x * v.z) >= 0.0f;
}

} // namespace Skater
