#pragma once

#include "engine/core/MathTypes.h"

#include <optional>

namespace engine {
class InputState;
}

namespace app {

// The stick that keys and game pads make: arrows or WASD, each pad's D-pad and each pad's left
// stick past its dead zone deflect it; space or a pad's A button held counts as the finger on the
// stick, so letting go jumps. Both runners read it from the frame's input before the frame runs, so
// a recording of keys and pads steers its replay the same way.
struct KeyAndPadStick {
    // Stick deflections below this length read as the centre; beyond it the range is stretched
    // back to 0..1.
    static constexpr float kPadDeadZone = 0.2f;

    engine::Vector2 direction{0.0f}; // length 0 to 1
    bool touching = false;

    // Nothing when no key or pad is in play this frame (none held, none released, no stick
    // moved or deflected), so that the pointer keeps the stick.
    static std::optional<KeyAndPadStick> Read(const engine::InputState& input);
    // A pad's left stick with the dead zone applied, y pointing up.
    static engine::Vector2 PadDirection(const engine::InputState& input, int pad);
    // A pad's D-pad as a direction of length 0 or 1, y pointing up.
    static engine::Vector2 DpadDirection(const engine::InputState& input, int pad);
};

// Deflects the first virtual joystick on an enabled canvas when keys or pads are in play (not
// while the game is paused: then they work the pause menu).
void SteerWithKeysAndPads(const engine::InputState& input);

} // namespace app
