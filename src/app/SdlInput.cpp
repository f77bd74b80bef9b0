#include "app/SdlInput.h"

#include "engine/platform/InputScript.h"

#include <algorithm>

namespace app {

namespace {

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
        const int slot = FingerSlot(event.tfinger.fingerId, down);
        if (slot < 0) {
            break; // more fingers than the engine tracks, or a motion of an unknown finger
        }
        const engine::Vector2 position{event.tfinger.x * static_cast<float>(width),
                                       (1.0f - event.tfinger.y) * static_cast<float>(height)};
        const engine::TouchPhase phase = down                         ? engine::TouchPhase::Began
                                         : event.type == SDL_FINGERUP ? engine::TouchPhase::Ended
                                                                      : engine::TouchPhase::Moved;
        input.SetTouch(slot, phase, position);
        if (event.type == SDL_FINGERUP) {
            m_fingers.erase(event.tfinger.fingerId);
        }
        break;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        const bool down = event.type == SDL_KEYDOWN;
        if (event.key.repeat == 0 && OnKey(event.key.keysym.sym, down) && down) {
            input.PressControlKey();
        }
        break;
    }
    default:
        break;
    }
}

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

bool SdlInput::OnKey(SDL_Keycode key, bool down) {
    Key which = kKeyCount;
    switch (key) {
    case SDLK_LEFT:
    case SDLK_a:
        which = kLeft;
        break;
    case SDLK_RIGHT:
    case SDLK_d:
        which = kRight;
        break;
    case SDLK_UP:
    case SDLK_w:
        which = kUp;
        break;
    case SDLK_DOWN:
    case SDLK_s:
        which = kDown;
        break;
    case SDLK_SPACE:
        which = kSpace;
        break;
    default:
        return false;
    }
    m_keys[which] = down;
    if (down) {
        m_keyboardActive = true;
    }
    return true;
}

engine::Vector2 SdlInput::KeyboardDirection() const {
    const engine::Vector2 d{(m_keys[kRight] ? 1.0f : 0.0f) - (m_keys[kLeft] ? 1.0f : 0.0f),
                            (m_keys[kUp] ? 1.0f : 0.0f) - (m_keys[kDown] ? 1.0f : 0.0f)};
    const float length = glm::length(d);
    return length > 0.0f ? d / length : d;
}

void SdlInput::EndFrame() {
    m_keyboardActive = std::any_of(m_keys.begin(), m_keys.end(), [](bool k) { return k; });
}

void SdlInput::ReleaseAll(engine::InputState& input) {
    m_keys.fill(false);
    for (const auto& [id, slot] : m_fingers) {
        engine::Vector2 last = input.MousePosition();
        for (const engine::Touch& touch : input.Touches()) {
            if (touch.fingerId == slot) {
                last = touch.position;
            }
        }
        input.SetTouch(slot, engine::TouchPhase::Canceled, last);
    }
    m_fingers.clear();
    for (int button = 0; button < engine::InputState::kMouseButtons; ++button) {
        if (input.MouseHeld(button)) {
            input.SetMouseButton(button, false);
        }
    }
}

} // namespace app
