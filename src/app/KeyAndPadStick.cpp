/*
 * Adds up keys, D-pads and left sticks into one deflection and hands it to the first virtual
 * joystick found on the canvases. SteerWithKeysAndPads is the way in: it asks Read for the
 * combined stick and leaves the joystick alone when Read gives nothing. Read calls PadDirection
 * and DpadDirection for each pad and limits the sum to length 1. No state is kept between calls,
 * so the input must already hold this frame's keys and pads.
 */
#include "app/KeyAndPadStick.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/VirtualJoystick.h"

#include <algorithm>
#include <vector>

namespace app {

using engine::ControlKey;
using engine::PadButton;

engine::Vector2 KeyAndPadStick::PadDirection(const engine::InputState& input, int pad) {
    // LeftY is negated because the result's y points up.
    const engine::Vector2 raw{input.PadAxisValue(pad, engine::PadAxis::LeftX),
                              -input.PadAxisValue(pad, engine::PadAxis::LeftY)};
    const float length = glm::length(raw);
    if (length <= kPadDeadZone) {
        return engine::Vector2(0.0f);
    }
    // Starts from zero at the edge of the dead zone instead of jumping: a length of 0.6 gives (0.6
    // - 0.2) / 0.8 = 0.5. The cap holds corners, where the raw length can pass 1.
    const float stretched = std::min((length - kPadDeadZone) / (1.0f - kPadDeadZone), 1.0f);
    return raw * (stretched / length);
}

engine::Vector2 KeyAndPadStick::DpadDirection(const engine::InputState& input, int pad) {
    const auto held = [&](PadButton button) {
        return input.PadButtonHeld(pad, button) ? 1.0f : 0.0f;
    };
    engine::Vector2 direction{held(PadButton::DpadRight) - held(PadButton::DpadLeft),
                              held(PadButton::DpadUp) - held(PadButton::DpadDown)};
    // Opposite buttons cancel to a zero vector, which must not be divided; a diagonal (1, 1)
    // becomes about (0.71, 0.71).
    if (const float length = glm::length(direction); length > 0.0f) {
        direction /= length;
    }
    return direction;
}

std::optional<KeyAndPadStick> KeyAndPadStick::Read(const engine::InputState& input) {
    bool inPlay = false;
    KeyAndPadStick stick;
    for (int key = 0; key < engine::kSteeringKeyCount; ++key) {
        const auto which = static_cast<ControlKey>(key);
        // A release counts too, so the frame in which a key is let go still yields a stick,
        // centred if nothing else is held.
        inPlay = inPlay || input.KeyHeld(which) || input.KeyUp(which);
    }
    const auto held = [&input](ControlKey key) { return input.KeyHeld(key) ? 1.0f : 0.0f; };
    engine::Vector2 keys{held(ControlKey::Right) - held(ControlKey::Left),
                         held(ControlKey::Up) - held(ControlKey::Down)};
    if (const float length = glm::length(keys); length > 0.0f) {
        keys /= length;
    }
    stick.direction = keys;
    stick.touching = input.KeyHeld(ControlKey::Space);
    for (int pad = 0; pad < engine::InputState::kMaxPads; ++pad) {
        const engine::Vector2 direction = PadDirection(input, pad) + DpadDirection(input, pad);
        const bool a = input.PadButtonHeld(pad, PadButton::A);
        bool dpadChanged = false;
        for (const PadButton button :
             {PadButton::DpadLeft, PadButton::DpadRight, PadButton::DpadUp, PadButton::DpadDown}) {
            dpadChanged = dpadChanged || input.PadButtonUp(pad, button);
        }
        inPlay = inPlay || a || input.PadButtonUp(pad, PadButton::A) || input.PadMoved(pad) ||
                 dpadChanged || direction != engine::Vector2(0.0f);
        stick.direction += direction;
        stick.touching = stick.touching || a;
    }
    if (!inPlay) {
        return std::nullopt;
    }
    // Right on the keys and right on a D-pad add up to length 2 and are cut to 1; shorter sums
    // keep their length, so a half-tilted stick stays half.
    if (const float length = glm::length(stick.direction); length > 1.0f) {
        stick.direction /= length;
    }
    return stick;
}

void SteerWithKeysAndPads(const engine::InputState& input) {
    // Keys and pads work the pause menu while the game stands still.
    if (engine::Engine::Instance().IsPaused()) {
        return;
    }
    const std::optional<KeyAndPadStick> stick = KeyAndPadStick::Read(input);
    auto* ui = stick ? engine::Engine::Instance().FindSystem<engine::UiSystem>() : nullptr;
    if (ui == nullptr) {
        return;
    }
    std::vector<engine::Canvas*> canvases;
    ui->CanvasesInDrawOrder(canvases);
    for (engine::Canvas* canvas : canvases) {
        if (auto* joystick =
                canvas->GetGameObject().GetComponentInChildren<engine::VirtualJoystick>()) {
            joystick->SetExternalDirection(stick->direction, stick->touching);
            return;
        }
    }
}

} // namespace app
