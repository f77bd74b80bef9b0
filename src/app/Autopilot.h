#pragma once

#include "engine/core/MathTypes.h"

#include <cstdio>
#include <string>

namespace engine {
class InputState;
}

namespace app {

// A simple player bot for headless runs: it touches the floating stick, skates circles around
// the rink building speed, lets go now and then to (spin-)jump, taps to restart after the
// result, and prints one line per match.
class Autopilot {
public:
    explicit Autopilot(FILE* report = stdout) : m_report(report) {}

    // Writes this frame's pointer input (touch or mouse, as the platform reads it).
    void BeforeFrame(engine::InputState& input);
    // Notices the end of a match and reports it.
    void AfterFrame();

    int MatchesReported() const { return m_matchesReported; }

private:
    enum class Finger { Up, Down };

    void Press(engine::InputState& input, engine::Vector2 position);
    void MoveTo(engine::InputState& input, engine::Vector2 position);
    void Release(engine::InputState& input);
    engine::Vector2 SteerDirection() const;
    float StickRadiusPixels() const;

    FILE* m_report;
    Finger m_finger = Finger::Up;
    engine::Vector2 m_base{0.0f};
    engine::Vector2 m_fingerPosition{0.0f};
    float m_holdTime = 0.0f;
    float m_sinceJump = 0.0f;
    float m_resultTime = 0.0f;
    int m_upFrames = 0;
    bool m_matchReported = false;
    int m_matchesReported = 0;
};

} // namespace app
