/*
 * Moves the finger each frame along two sines: the vertical one runs twice as fast as the
 * horizontal, so the path crosses itself at the centre.
 */
#include "game/match/TutorialEight.h"

#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"

#include <cmath>
#include <numbers>

namespace Skater {

void TutorialEight::Update() {
    m_time += engine::Time::DeltaTime();
    const float a = m_time / m_cycle * 2.0f * std::numbers::pi_v<float>;
    if (m_fingerRT != nullptr) {
        m_fingerRT->anchoredPosition = {m_radius * std::sin(a),
                                        m_radius * 0.5f * std::sin(2.0f * a)};
    }
}

} // namespace Skater
