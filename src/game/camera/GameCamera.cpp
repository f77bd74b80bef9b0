/*
 * Moves the camera each Update from a few smoothed values kept between frames: the pull-back
 * scale, the look-at point and the gaze point. The following power is the blend weight for both
 * points, so 1 snaps to the target and lower values trail behind it. State changes lower that
 * weight, and it then climbs back with time.
 */
#include "game/camera/GameCamera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"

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
    m_followingTarget = &skater->GetGameObject();
    // Starts the look-at point at the new skater, so the camera position does not glide over from
    // the previous target.
    m_lastLookatPosition = skater->GetTransform().Position();
}

void GameCamera::Update() {
    const CharaSkater* target = m_targetSkater.Get();
    if (target == nullptr) {
        return;
    }
    const engine::Rigidbody* body = m_targetRb.Get();
    const float speed = body != nullptr ? glm::length(body->Velocity()) : 0.0f;
    float targetScale = 1.0f;
    if (m_pullsBackAtSpeed) {
        // With the default settings a speed of 9 gives t = 0.5 and a target scale of 1.2.
        const float t = std::clamp((speed - m_pullCameraSpeedMin) /
                                       (m_pullCameraSpeedMax - m_pullCameraSpeedMin),
                                   0.0f, 1.0f);
        targetScale = 1.0f + (m_pullCameraK - 1.0f) * t;
    }
    // Closes a fifth of the gap per Update, whatever the frame time: from 1.0 towards 1.2 the
    // first step reaches 1.04.
    m_pullK += (targetScale - m_pullK) * kPullSmoothing;

    const CharaSkater::State state = target->GetState();
    // Acts only on the change of state; lowering the power every frame would keep it from
    // recovering.
    if (state != m_lastSkaterState) {
        m_lastSkaterState = state;
        if (state == CharaSkater::State::Dead) {
            m_followingPower = 0.0f;
            if (engine::Transform* body = target->GetBodyTr()) {
                m_followingTarget = &body->GetGameObject();
            }
        } else if (state == CharaSkater::State::Jumping) {
            m_followingPower = kJumpFollowingPower;
        }
    }
    // Gains 1 per second, so full following returns half a second after a jump starts and one
    // second after a knock-down.
    m_followingPower = std::min(m_followingPower + engine::Time::DeltaTime(), 1.0f);
    if (const engine::GameObject* following = m_followingTarget.Get()) {
        updateCameraPosition(*target, *following, m_lastSkaterState == CharaSkater::State::Dead);
    }
}

void GameCamera::updateCameraPosition(const CharaSkater& target,
                                      const engine::GameObject& following, bool mode) {
    const engine::Vector3 p = following.GetTransform().Position();
    // Height is dropped, so a jump does not lift the camera.
    const engine::Vector3 anchor(p.x, 0.0f, p.z);
    m_lastLookatPosition = Lerp(m_lastLookatPosition, anchor, m_followingPower);
    const engine::Vector3 cameraPosition = m_lastLookatPosition + m_positionWorldOffset * m_pullK;
    const engine::Vector3 gazeTarget =
        mode ? anchor : target.GetTransform().TransformPoint(m_lookatLocalOffset);
    m_lastGazePosition = Lerp(m_lastGazePosition, gazeTarget, m_followingPower);
    GetTransform().SetPositionAndRotation(
        cameraPosition,
        engine::LookRotation(m_lastGazePosition - cameraPosition, engine::kVectorUp));
}

} // namespace Skater
