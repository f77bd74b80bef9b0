/*
 * Keeps the camera on one skater. Update turns the skater's speed into the distance factor m_pullK
 * and changes of its state into the blend factor m_followingPower, and updateCameraPosition then
 * uses both to move the camera and turn its gaze. Until SetTargetObj has given it a skater, which
 * needs a Rigidbody on its object, the camera stays where it is.
 */
#include "game/rivals/GameCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "game/match/GameMaster.h"

#include <algorithm>

namespace Skater {
namespace {
constexpr float kPullSmoothing = 0.2f;
constexpr float kJumpFollowingPower = 0.5f;

engine::Vector3 Lerp(const engine::Vector3& a, const engine::Vector3& b, float t) {
    return a + (b - a) * std::clamp(t, 0.0f, 1.0f);
}
} // namespace

void GameCamera::SetTargetObj(CharaSkater* skater) {
    m_targetSkater = skater;
    if (skater == nullptr) {
        return;
    }
    m_targetRb = skater->GetComponent<engine::Rigidbody>();
    m_followingTargetTr = &skater->GetTransform();
    m_lastLookatPosition = skater->GetTransform().Position();
}

void GameCamera::Update() {
    if (m_targetSkater == nullptr) {
        return;
    }
    const float speed = glm::length(m_targetRb->Velocity());
    float targetScale = 1.0f;
    if (GameMaster::Instance()->IsPlaying()) {
        // With the default settings a speed of 9 gives t = 0.5 and a target scale of 1.2.
        const float t = std::clamp((speed - m_pullCameraSpeedMin) /
                                       (m_pullCameraSpeedMax - m_pullCameraSpeedMin),
                                   0.0f, 1.0f);
        targetScale = 1.0f + (m_pullCameraK - 1.0f) * t;
    }
    m_pullK += (targetScale - m_pullK) * kPullSmoothing;

    const CharaSkater::State state = m_targetSkater->GetState();
    // Acts on the change only: a reset repeated each frame would keep m_followingPower from
    // growing back to 1. From 0 that takes one second, from 0.5 half a second.
    if (state != m_lastSkaterState) {
        m_lastSkaterState = state;
        if (state == CharaSkater::State::Dead) {
            m_followingPower = 0.0f;
            m_followingTargetTr = m_targetSkater->GetBodyTr();
        } else if (state == CharaSkater::State::Jumping) {
            m_followingPower = kJumpFollowingPower;
        }
    }
    m_followingPower = std::min(m_followingPower + engine::Time::DeltaTime(), 1.0f);
    updateCameraPosition(m_lastSkaterState == CharaSkater::State::Dead);
}

void GameCamera::updateCameraPosition(bool mode) {
    const engine::Vector3 p = m_followingTargetTr->Position();
    // Height is dropped so that a jump doesn't move the camera up and down.
    const engine::Vector3 anchor(p.x, 0.0f, p.z);
    m_lastLookatPosition = Lerp(m_lastLookatPosition, anchor, m_followingPower);
    const engine::Vector3 cameraPosition = m_lastLookatPosition + m_positionWorldOffset * m_pullK;
    const engine::Vector3 gazeTarget =
        mode ? anchor : m_targetSkater->GetTransform().TransformPoint(m_lookatLocalOffset);
    m_lastGazePosition = Lerp(m_lastGazePosition, gazeTarget, m_followingPower);
    GetTransform().SetPositionAndRotation(
        cameraPosition,
        engine::LookRotation(m_lastGazePosition - cameraPosition, engine::kVectorUp));
}

} // namespace Skater
