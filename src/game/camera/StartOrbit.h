#pragma once

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"

namespace engine {
class GameObject;
} // namespace engine

namespace Skater {

// The start view's camera: while `m_startView` is shown (until the match's first touch), the
// camera circles the rink slowly, low enough to see the sky, looking at the ice. It moves the
// camera late in the frame, after the game camera has placed it, and stops in the frame the
// start view goes, so the first frame of play and everything that reads the camera see only
// the game camera's placement.
class StartOrbit : public engine::Component {
public:
    engine::Ref<engine::GameObject> m_startView;
    float m_radius = 32.0f;
    float m_height = 11.0f;
    float m_degreesPerSecond = 9.0f;
    engine::Vector3 m_lookAt{0.0f, 2.5f, 0.0f};

    // The camera's place `seconds` into the orbit: it starts behind the rink's centre, where
    // the game camera looks from.
    engine::Vector3 PositionAt(float seconds) const;

    void LateUpdate() override;

private:
    float m_time = 0.0f;
};

} // namespace Skater
