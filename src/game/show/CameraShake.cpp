#include "game/show/CameraShake.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace Skater {

void CameraShake::Shake(float amplitude) {
    const float strength = std::min(amplitude, kMaxAmplitude);
    const float left = m_duration > 0.0f ? m_amplitude * (1.0f - m_time / m_duration) : 0.0f;
    if (strength <= left) {
        return;
    }
    m_amplitude = strength;
    m_time = 0.0f;
    // A stronger blow rings a little longer.
    m_duration = kDuration * (0.7f + strength / kMaxAmplitude);
}

void CameraShake::LateUpdate() {
    engine::Transform& transform = GetTransform();
    // The follow camera writes its position in every frame it follows somebody; when it did
    // not (it stands still), the offset of the last frame is still in the position.
    engine::Vector3 base = transform.Position();
    if (base == m_written) {
        base -= m_applied;
    }
    m_applied = engine::Vector3(0.0f);
    if (m_duration > 0.0f) {
        m_time += engine::Time::DeltaTime();
        const float left = 1.0f - m_time / m_duration;
        if (left <= 0.0f) {
            m_duration = 0.0f;
            m_amplitude = 0.0f;
        } else {
            // Two incommensurate wobbles across the view and one up and down, dying away.
            const float a = m_amplitude * left * left;
            const float t = m_time;
            const engine::Vector3 right = transform.Right();
            const engine::Vector3 up = transform.Up();
            m_applied = right * (a * (0.7f * std::sin(t * 71.0f) + 0.3f * std::sin(t * 113.0f))) +
                        up * (a * 0.8f * std::sin(t * 89.0f + 1.3f));
        }
    }
    if (m_applied != engine::Vector3(0.0f) || base != transform.Position()) {
        transform.SetPosition(base + m_applied);
    }
    m_written = transform.Position();
}

} // namespace Skater
