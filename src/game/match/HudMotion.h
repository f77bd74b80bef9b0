#pragma once

#include <algorithm>
#include <cmath>
#include <numbers>

// Easing curves of the HUD's short animations; `t` runs from 0 (start) to 1 (done) and is
// clamped to that range.
namespace Skater::HudMotion {

// Overshoots a little past 1 and settles back: a pop that lands.
inline float EaseOutBack(float t) {
    constexpr float kOvershoot = 1.70158f;
    const float u = std::clamp(t, 0.0f, 1.0f) - 1.0f;
    return 1.0f + u * u * ((kOvershoot + 1.0f) * u + kOvershoot);
}

// Fast at first, slowing to a stop.
inline float EaseOutCubic(float t) {
    const float u = 1.0f - std::clamp(t, 0.0f, 1.0f);
    return 1.0f - u * u * u;
}

// A bump that rises from 0 to 1 and falls back to 0 over t in [0, 1].
inline float Bump(float t) {
    return std::sin(std::clamp(t, 0.0f, 1.0f) * std::numbers::pi_v<float>);
}

// A gentle wave between 0 and 1, `period` seconds per cycle, at its low point at time 0.
inline float Pulse(float time, float period) {
    return 0.5f - 0.5f * std::cos(time / period * 2.0f * std::numbers::pi_v<float>);
}

} // namespace Skater::HudMotion
