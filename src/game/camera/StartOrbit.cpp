/*
 * Moves the camera round a circle for as long as the start view is active in the hierarchy.
 */
#include "game/camera/StartOrbit.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <cmath>

namespace Skater {

engine::Vector3 StartOrbit::PositionAt(float seconds) const {
    const float angle = seconds * m_degreesPerSecond * (3.14159265f / 180.0f);
    // At the default settings, 0 seconds gives (0, 11, -32) and 10 seconds, a quarter turn, gives
    // (32, 11, 0).
    return {std::sin(angle) * m_radius, m_height, -std::cos(angle) * m_radius};
}

void StartOrbit::LateUpdate() {
    const engine::GameObject* view = m_startView.Get();
    if (view == nullptr || !view->ActiveInHierarchy()) {
        return;
    }
    m_time += engine::Time::UnscaledDeltaTime();
    const engine::Vector3 position = PositionAt(m_time);
    GetTransform().SetPositionAndRotation(position, engine::LookRotation(m_lookAt - position));
}

} // namespace Skater
