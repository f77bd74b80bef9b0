#pragma once

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace Skater {

// A short shake of the camera after a hard hit: an offset added to the position the follow
// camera chose this frame (its rotation, which steers the player's stick, stays as it is).
// The wobble is a fixed function of its own clock, so it never draws from the match's random
// numbers.
class CameraShake : public engine::Component {
public:
    static constexpr float kDuration = 0.35f; // seconds of a shake at strength 1
    static constexpr float kMaxAmplitude = 0.6f;

    // Starts a shake of `amplitude` metres; a weaker one does not cut a stronger one short.
    void Shake(float amplitude);
    float Amplitude() const { return m_amplitude; }
    const engine::Vector3& Offset() const { return m_applied; }

    void LateUpdate() override;

private:
    float m_amplitude = 0.0f;
    float m_time = 0.0f;     // seconds since the shake began
    float m_duration = 0.0f; // how long this shake lasts
    engine::Vector3 m_applied{0.0f};
    engine::Vector3 m_written{0.0f}; // the position this component last wrote
};

} // namespace Skater
