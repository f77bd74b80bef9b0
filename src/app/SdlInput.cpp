/*
 * Translates SDL events, one at a time, into calls on the engine's input state. Handle sorts them
 * by type and relies on three tables that live between events: the open pads by slot, the SDL
 * finger ids with their engine slots, and the physical keys held for each control key. A down
 * event fills a table entry and the matching up event clears it, so ReleaseAll has to reset keys
 * and fingers itself when the up events may be lost. Positions arrive with the origin at the
 * top-left and leave with it at the bottom-left.
 */
#include "app/SdlInput.h"

#include "engine/core/Log.h"
#include "engine/platform/InputScript.h"

#include <algorithm>
#include <optional>
#include <string>

namespace app {

namespace {

std::optional<engine::PadAxis> PadAxisOf(Uint8 axis) {
    switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX:
        return engine::PadAxis::LeftX;
    case SDL_CONTROLLER_AXIS_LEFTY:
        return engine::PadAxis::LeftY;
    default:
        return std::nullopt; // the game steers with the left stick only
    }
}

// SDL's axis range is -32768 to 32767; both ends read as full deflection.
float AxisValue(Sint16 raw) {
    // Dividing by 32767 takes 32767 to exactly 1 but -32768 to about -1.00003, which the max cuts
    // to -1.
    return std::max(static_cast<float>(raw) / 32767.0f, -1.0f);
}

// The middle button and any extra side buttons share index 2.
int MouseButton(Uint8 button) {
    switch (button) {
    case SDL_BUTTON_LEFT:
        return 0;
    case SDL_BUTTON_RIGHT:
        return 1;
    default:
        return 2;
    }
}

} // namespace

SdlInput::SdlInput(bool touchPass) : m_touchPass(touchPass) {
    // Pads already plugged in arrive as SDL_CONTROLLERDEVICEADDED events, like new ones.
    m_controllersUp = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    // Not fatal: without the subsystem no pad events arrive, and keys, mouse and touch work as
    // before.
    if (!m_controllersUp) {
        engine::Log::Info(std::string("game pads: unavailable (") + SDL_GetError() + ")");
    }
}

SdlInput::~SdlInput() {
    for (Pad& pad : m_pads) {
        if (pad.controller != nullptr) {
            SDL_GameControllerClose(pad.controller);
        }
    }
    // Quit only if the start succeeded, as SDL counts the starts of each subsystem; the pads are
    // closed first, while it is still up.
    if (m_controllersUp) {
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
}

int SdlInput::PadCount() const {
    return static_cast<int>(std::count_if(
        m_pads.begin(), m_pads.end(), [](const Pad& pad) { return pad.controller != nullptr; }));
}

int SdlInput::PadSlot(SDL_JoystickID id) const {
    for (size_t slot = 0; slot < m_pads.size(); ++slot) {
        // An empty slot has id -1, which SDL also returns for an invalid device, so the null test
        // keeps such an id from matching an empty slot.
        if (m_pads[slot].controller != nullptr && m_pads[slot].id == id) {
            return static_cast<int>(slot);
        }
    }
    return -1;
}

void SdlInput::AddPad(int deviceIndex) {
    // An added event carries a device index, which shifts as pads come and go, while the other pad
    // events carry the lasting instance id. The slots store the latter, hence the conversion.
    if (PadSlot(SDL_JoystickGetDeviceInstanceID(deviceIndex)) >= 0) {
        return; // already open: SDL reports pads present at start-up once more
    }
    // The lowest empty slot is taken, so a pad plugged in after pad 0 was removed becomes pad 0.
    const auto free = std::find_if(m_pads.begin(), m_pads.end(),
                                   [](const Pad& pad) { return pad.controller == nullptr; });
    if (free == m_pads.end()) {
        engine::Log::Info("game pads: more than " + std::to_string(m_pads.size()) +
                          " pads; the new one is ignored");
        return;
    }
    SDL_GameController* controller = SDL_GameControllerOpen(deviceIndex);
    if (controller == nullptr) {
        engine::Log::Warning(std::string("game pads: cannot open a pad (") + SDL_GetError() + ")");
        return;
    }
    free->controller = controller;
    free->id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
    // Clears any player number SDL gave the pad by itself; UsePad makes it player 0 at its first
    // input.
    SDL_GameControllerSetPlayerIndex(controller, -1);
    const char* name = SDL_GameControllerName(controller);
    engine::Log::Info("game pads: " + std::string(name != nullptr ? name : "a pad") + " is pad " +
                      std::to_string(free - m_pads.begin()));
}

void SdlInput::RemovePad(SDL_JoystickID id, engine::InputState& input) {
    const int slot = PadSlot(id);
    if (slot < 0) {
        return;
    }
    // Its buttons and stick let go, so the skater is not left pushing.
    input.ReleasePad(slot);
    Pad& pad = m_pads[static_cast<size_t>(slot)];
    SDL_GameControllerClose(pad.controller);
    pad = {};
    // Without this, the next UsePad would try to change the player index of a controller that is
    // already closed.
    if (m_padInUse == slot) {
        m_padInUse = -1;
    }
}

// Keeps at most one pad as player 0 by taking the number from the old pad before giving it to the
// new one. The slot must hold an open pad, which both callers make sure of through PadSlot.
void SdlInput::UsePad(int slot) {
    if (slot == m_padInUse) {
        return;
    }
    if (m_padInUse >= 0) {
        SDL_GameControllerSetPlayerIndex(m_pads[static_cast<size_t>(m_padInUse)].controller, -1);
    }
    m_padInUse = slot;
    SDL_GameControllerSetPlayerIndex(m_pads[static_cast<size_t>(slot)].controller, 0);
}

void SdlInput::Handle(const SDL_Event& event, engine::InputState& input, int width, int height) {
    const auto flipY = [height](float y) { return static_cast<float>(height) - y; };
    switch (event.type) {
    case SDL_MOUSEMOTION:
        if (!m_touchPass && event.motion.which != SDL_TOUCH_MOUSEID) {
            input.SetMousePosition(
                {static_cast<float>(event.motion.x), flipY(static_cast<float>(event.motion.y))});
        }
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (!m_touchPass && event.button.which != SDL_TOUCH_MOUSEID) {
            // The position goes in before the button, so a press counts at the place of the click
            // and not at that of the last motion.
            input.SetMousePosition(
                {static_cast<float>(event.button.x), flipY(static_cast<float>(event.button.y))});
            input.SetMouseButton(MouseButton(event.button.button),
                                 event.type == SDL_MOUSEBUTTONDOWN);
        }
        break;
    case SDL_MOUSEWHEEL:
        input.AddScroll(event.wheel.preciseY * 0.1f);
        break;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        if (!m_touchPass) {
            break;
        }
        const bool down = event.type == SDL_FINGERDOWN;
        // Only a finger going down may claim a slot. A motion or lift of a finger that is not
        // tracked, for example after ReleaseAll, gets -1 and is dropped.
        const int slot = FingerSlot(event.tfinger.fingerId, down);
        if (slot < 0) {
            break; // more fingers than the engine tracks, or a motion of an unknown finger
        }
        // SDL gives finger positions as fractions from the top-left: on a 720 x 1280 screen (0.25,
        // 0.25) becomes (180, 960).
        const engine::Vector2 position{event.tfinger.x * static_cast<float>(width),
                                       (1.0f - event.tfinger.y) * static_cast<float>(height)};
        const engine::TouchPhase phase = down                         ? engine::TouchPhase::Began
                                         : event.type == SDL_FINGERUP ? engine::TouchPhase::Ended
                                                                      : engine::TouchPhase::Moved;
        input.SetTouch(slot, phase, position);
        if (event.type == SDL_FINGERUP) {
            // Erased only after the touch has been reported as ended, which frees the slot for the
            // next finger.
            m_fingers.erase(event.tfinger.fingerId);
        }
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        if (event.key.repeat == 0) {
            OnKey(event.key.keysym, event.type == SDL_KEYDOWN, input);
        }
        break;
    case SDL_CONTROLLERDEVICEADDED:
        AddPad(event.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        RemovePad(event.cdevice.which, input);
        break;
    case SDL_CONTROLLERAXISMOTION: {
        const int slot = PadSlot(event.caxis.which);
        const std::optional<engine::PadAxis> axis = PadAxisOf(event.caxis.axis);
        if (slot >= 0 && axis) {
            // Called after the axis check, so moving the right stick or a trigger does not make a
            // pad player 0.
            UsePad(slot);
            input.SetPadAxis(slot, *axis, AxisValue(event.caxis.value));
        }
        break;
    }
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        const int slot = PadSlot(event.cbutton.which);
        // The bound keeps the cast in range. SDL's button number is passed on unchanged, so
        // engine::PadButton has to keep SDL's order.
        if (slot >= 0 && event.cbutton.button < engine::kPadButtonCount) {
            UsePad(slot);
            input.SetPadButton(slot, static_cast<engine::PadButton>(event.cbutton.button),
                               event.type == SDL_CONTROLLERBUTTONDOWN);
        }
        break;
    }
    default:
        break;
    }
}

// Finds the finger's slot or, with `create`, gives it the lowest unused one: with slots 0 and 1
// taken, lifting finger 0 lets the next new finger have slot 0. Returns -1 when the finger is
// unknown or every slot is taken.
int SdlInput::FingerSlot(SDL_FingerID id, bool create) {
    if (auto it = m_fingers.find(id); it != m_fingers.end()) {
        return it->second;
    }
    if (!create) {
        return -1;
    }
    for (int slot = 0; slot < engine::InputScript::kMaxFingers; ++slot) {
        const bool used = std::any_of(m_fingers.begin(), m_fingers.end(),
                                      [slot](const auto& entry) { return entry.second == slot; });
        if (!used) {
            m_fingers[id] = slot;
            return slot;
        }
    }
    return -1;
}

bool SdlInput::OnKey(const SDL_Keysym& key, bool down, engine::InputState& input) {
    using engine::ControlKey;
    ControlKey which = ControlKey::Space;
    unsigned bit = 1u;
    // WASD by where the keys sit (the same keys on AZERTY or Dvorak), the others by scancode
    // too except P, which goes by the letter printed on it.
    switch (key.scancode) {
    // The WASD cases change only the bit, then fall through to the arrow's case for the control
    // key.
    case SDL_SCANCODE_A:
        bit = 2u;
        [[fallthrough]];
    case SDL_SCANCODE_LEFT:
        which = ControlKey::Left;
        break;
    case SDL_SCANCODE_D:
        bit = 2u;
        [[fallthrough]];
    case SDL_SCANCODE_RIGHT:
        which = ControlKey::Right;
        break;
    case SDL_SCANCODE_W:
        bit = 2u;
        [[fallthrough]];
    case SDL_SCANCODE_UP:
        which = ControlKey::Up;
        break;
    case SDL_SCANCODE_S:
        bit = 2u;
        [[fallthrough]];
    case SDL_SCANCODE_DOWN:
        which = ControlKey::Down;
        break;
    case SDL_SCANCODE_SPACE:
        // Space needs nothing set: `which` and `bit` start out with its values.
        break;
    case SDL_SCANCODE_ESCAPE:
        which = ControlKey::Escape;
        break;
    case SDL_SCANCODE_KP_ENTER:
        bit = 2u;
        [[fallthrough]];
    case SDL_SCANCODE_RETURN:
        which = ControlKey::Enter;
        break;
    default:
        // Reached only when the key's place matched none of the cases above, so those places win
        // over the letter P.
        if (key.sym != SDLK_p) {
            return false;
        }
        which = ControlKey::P;
        break;
    }
    // Two physical keys can hold one control key, which lets go only when both bits are clear:
    // with the left arrow and A down the value is 3, releasing A leaves 1, and Left stays pressed.
    unsigned& keys = m_keysDown[static_cast<size_t>(which)];
    keys = down ? keys | bit : keys & ~bit;
    input.SetKey(which, keys != 0u);
    return true;
}

void SdlInput::ReleaseAll(engine::InputState& input) {
    m_keysDown.fill(0u);
    input.ReleaseKeysAndPads();
    for (const auto& [id, slot] : m_fingers) {
        // The mouse position is only the fallback for a finger that is not among the current
        // touches; otherwise the touch is cancelled where it was last seen.
        engine::Vector2 last = input.MousePosition();
        for (const engine::Touch& touch : input.Touches()) {
            if (touch.fingerId == slot) {
                last = touch.position;
            }
        }
        input.SetTouch(slot, engine::TouchPhase::Canceled, last);
    }
    // Cleared after the loop that reads it. A finger still on the glass is then ignored until it
    // goes down again.
    m_fingers.clear();
    for (int button = 0; button < engine::InputState::kMouseButtons; ++button) {
        if (input.MouseHeld(button)) {
            input.SetMouseButton(button, false);
        }
    }
}

} // namespace app
