#pragma once

#include "engine/core/MathTypes.h"

namespace BaseSystem {

enum class TouchState { Began = 0, Ended = 1, Moved = 2, Illegal = 3 };

// One sample of one finger. `Illegal` marks an empty sample (no finger).
class TouchInfo {
public:
    int id() const { return m_id; }
    TouchState state() const { return m_state; }
    // The engine's (scaled) time since start-up when the sample was taken.
    float time() const { return m_time; }
    // Pixels, origin top-left, y down: the position every detection uses.
    const engine::Vector2& position() const { return m_position; }
    // `position` in app coordinates.
    const engine::Vector2& appPosition() const { return m_appPosition; }
    // As the platform reported it: pixels, origin bottom-left.
    const engine::Vector2& nativePosition() const { return m_nativePosition; }

    float x() const { return m_position.x; }
    float y() const { return m_position.y; }
    bool IsBegan() const { return m_state == TouchState::Began; }
    bool IsEnded() const { return m_state == TouchState::Ended; }
    bool IsMoved() const { return m_state == TouchState::Moved; }
    bool IsIllegal() const { return m_state == TouchState::Illegal; }

    void Initialize() { *this = TouchInfo(); }
    void Copy(const TouchInfo& src) { *this = src; }
    // Fills the sample from a platform position (pixels, origin bottom-left).
    void Setup(int id, TouchState state, engine::Vector2 nativePosition);

private:
    int m_id = -1;
    TouchState m_state = TouchState::Illegal;
    float m_time = 0.0f;
    engine::Vector2 m_position{0.0f};
    engine::Vector2 m_appPosition{0.0f};
    engine::Vector2 m_nativePosition{0.0f};
};

} // namespace BaseSystem
