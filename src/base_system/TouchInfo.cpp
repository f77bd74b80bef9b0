/*
 * Fills one touch sample from a platform position, deriving the top-left-origin position first and
 * the app position from that.
 */
#include "base_system/TouchInfo.h"

#include "base_system/RenderManager.h"
#include "base_system/SystemManager.h"
#include "engine/core/Time.h"

namespace BaseSystem {

void TouchInfo::Setup(int id, TouchState state, engine::Vector2 nativePosition) {
    m_id = id;
    m_state = state;
    m_time = static_cast<float>(engine::Time::CurrentTime());
    m_nativePosition = nativePosition;
    // Flips y against the stored screen height: at 1280, a native y of 1000 becomes 280.
    m_position = {nativePosition.x, SystemManager::ScreenSize.y - nativePosition.y};
    m_appPosition = engine::Vector2(RenderManager::ScreenToAppPosition({m_position, 0.0f}));
}

} // namespace BaseSystem
