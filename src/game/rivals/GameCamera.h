#pragma once

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "game/skater/CharaSkater.h"

namespace engine {
class Rigidbody;
class Transform;
} // namespace engine

namespace Skater {

// Follows one skater from a fixed world offset, pulls back at speed, lags on jumps and glides
// to the body after a knock-down.
class GameCamera : public engine::Component {
public:
    void SetTargetObj(CharaSkater* skater);
    CharaSkater* GetTargetObj() const { return m_targetSkater; }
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
    void updateCameraPosition(bool mode);

    CharaSkater* m_targetSkater = nullptr;
    engine::Rigidbody* m_targetRb = nullptr;
    float m_pullK = 1.0f;
    float m_followingPower = 1.0f;
    CharaSkater::State m_lastSkaterState = CharaSkater::State::Ready;
    engine::Transform* m_followingTargetTr = nullptr;
    engine::Vector3 m_lastLookatPosition{0.0f};
    engine::Vector3 m_lastGazePosition{0.0f};
};

} // namespace Skater
