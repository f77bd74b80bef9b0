#pragma once

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"
#include "game/skater/CharaSkater.h"

namespace engine {
class GameObject;
class Rigidbody;
} // namespace engine

namespace Skater {

// Follows one skater from a fixed world offset, pulls back at speed, lags on jumps and glides
// to the body after a knock-down. A camera whose target is cleared or destroyed stays where it
// is.
class GameCamera : public engine::Component {
public:
    void SetTargetObj(CharaSkater* skater);
    CharaSkater* GetTargetObj() const { return m_targetSkater.Get(); }
    // The match turns the pull-back off when it ends (on at first).
    void SetPullsBackAtSpeed(bool pulls) { m_pullsBackAtSpeed = pulls; }
    float PullK() const { return m_pullK; }
    float FollowingPower() const { return m_followingPower; }

    void Update() override;

    // Per-scene settings.
    engine::Vector3 m_positionWorldOffset{0.0f, 6.2f, -7.8f};
    engine::Vector3 m_lookatLocalOffset{0.0f, 0.5f, 0.0f};
    float m_pullCameraSpeedMin = 6.0f;
    float m_pullCameraSpeedMax = 12.0f;
    float m_pullCameraK = 1.4f;

private:
    void updateCameraPosition(const CharaSkater& target, const engine::GameObject& following,
                              bool mode);

    // The target and its parts belong to the skater's object, which may be destroyed first.
    engine::Ref<CharaSkater> m_targetSkater;
    engine::Ref<engine::Rigidbody> m_targetRb;
    engine::Ref<engine::GameObject> m_followingTarget;
    bool m_pullsBackAtSpeed = true;
    float m_pullK = 1.0f;
    float m_followingPower = 1.0f;
    CharaSkater::State m_lastSkaterState = CharaSkater::State::Ready;
    engine::Vector3 m_lastLookatPosition{0.0f};
    engine::Vector3 m_lastGazePosition{0.0f};
};

} // namespace Skater
