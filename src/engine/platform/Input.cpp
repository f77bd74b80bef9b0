/*
 * Holds the input of the current frame and the facts of the screen, and serves both to the game
 * through static readers. BeginFrame first drops what lasted for one frame only; the setters then
 * write the new changes, and the readers see the sum of them until the next BeginFrame. Setters
 * tell the observer about a change before they store it, so an observer that looks at the state
 * still finds the old value. Input and Screen keep no data of their own and read the one Platform
 * instance.
 */
#include "engine/platform/Input.h"

#include <algorithm>

namespace engine {

// Must run before the frame's setters, or it would wipe their down and up flags. Held buttons,
// stick positions, the mouse position and the acceleration carry over. The delta is kept for
// SetTouch.
void InputState::BeginFrame(float deltaTime) {
    m_frameDelta = deltaTime;
    // Ended and cancelled touches go here and not in SetTouch, so that readers get one frame in
    // which to see them.
    m_touches.erase(std::remove_if(m_touches.begin(), m_touches.end(),
                                   [](const Touch& t) {
                                       return t.phase == TouchPhase::Ended ||
                                              t.phase == TouchPhase::Canceled;
                                   }),
                    m_touches.end());
    for (Touch& touch : m_touches) {
        touch.phase = TouchPhase::Stationary;
        touch.deltaPosition = Vector2(0.0f);
        // Grows while the finger sends nothing: set to 0.016 by SetTouch, it reads 0.048 after two
        // more frames of 0.016. The next event puts it back to one frame's length.
        touch.deltaTime += deltaTime;
    }
    m_mouseDown.fill(false);
    m_mouseUp.fill(false);
    m_controlKeyDown = false;
    m_focusLost = false;
    for (ButtonState& key : m_keys) {
        key.down = key.up = false;
    }
    for (PadState& pad : m_pads) {
        pad.moved = false;
        for (ButtonState& button : pad.buttons) {
            button.down = button.up = false;
        }
    }
    m_scroll = 0.0f;
}

// Down and up are separate flags, so a press and release within one frame leaves both set with
// held false, and a quick tap is not lost.
bool InputState::ButtonState::Set(bool pressed) {
    if (held == pressed) {
        return false;
    }
    held = pressed;
    (pressed ? down : up) = true;
    return true;
}

// Calls the observer directly, within the setter. Time and line keep their defaults.
void InputState::Notify(InputEvent::Kind kind, int id, Vector3 value, TouchPhase phase, bool down,
                        int control) const {
    if (!m_observer) {
        return;
    }
    InputEvent event;
    event.kind = kind;
    event.id = id;
    event.value = value;
    event.phase = phase;
    event.down = down;
    event.control = control;
    m_observer(event);
}

// A finger id not yet in the list is added whatever its phase, with its first position also kept
// as the raw one, which later events leave alone.
void InputState::SetTouch(int fingerId, TouchPhase phase, Vector2 position) {
    Notify(InputEvent::Kind::Touch, fingerId, Vector3(position, 0.0f), phase);
    auto found = std::find_if(m_touches.begin(), m_touches.end(),
                              [fingerId](const Touch& t) { return t.fingerId == fingerId; });
    if (found == m_touches.end()) {
        Touch touch;
        touch.fingerId = fingerId;
        touch.position = position;
        touch.rawPosition = position;
        touch.phase = phase;
        m_touches.push_back(touch);
        return;
    }
    // Several events in a frame add up: moving from x 100 to 104 and then to 110 gives a delta of
    // 4 + 6 = 10.
    found->deltaPosition += position - found->position;
    found->position = position;
    found->deltaTime = m_frameDelta;
    // A finger that began this frame still reads Began until it ends.
    if (found->phase != TouchPhase::Began || phase == TouchPhase::Ended ||
        phase == TouchPhase::Canceled) {
        found->phase = phase;
    }
}

void InputState::SetMouseButton(int button, bool down) {
    if (!Valid(button) || m_mouseHeld[button] == down) {
        return;
    }
    // The event carries the last position set, so a click at a new place needs SetMousePosition
    // first.
    Notify(InputEvent::Kind::MouseButton, button, Vector3(m_mousePosition, 0.0f), {}, down);
    m_mouseHeld[button] = down;
    (down ? m_mouseDown : m_mouseUp)[button] = true;
}

void InputState::SetMousePosition(Vector2 position) {
    if (position != m_mousePosition) {
        Notify(InputEvent::Kind::MouseMove, 0, Vector3(position, 0.0f));
    }
    m_mousePosition = position;
}

void InputState::AddScroll(float amount) {
    Notify(InputEvent::Kind::Scroll, 0, Vector3(amount, 0.0f, 0.0f));
    m_scroll += amount;
}

void InputState::SetAcceleration(const Vector3& acceleration) {
    Notify(InputEvent::Kind::Accel, 0, acceleration);
    m_acceleration = acceleration;
}

// Only a real change goes on, so a repeated press neither sets the down flag again nor reaches the
// observer. The control key flag is only ever raised here, so a release later in the frame leaves
// it standing.
void InputState::SetKey(ControlKey key, bool down) {
    ButtonState& state = m_keys[Index(key)];
    if (state.held == down) {
        return;
    }
    Notify(InputEvent::Kind::Key, 0, Vector3(0.0f), {}, down, static_cast<int>(key));
    state.Set(down);
    m_controlKeyDown = m_controlKeyDown || (down && IsSteeringKey(key));
}

void InputState::SetPadAxis(int pad, PadAxis axis, float value) {
    if (!ValidPad(pad)) {
        return;
    }
    // Clamped before the comparison, so 1.5 followed by 1.2 counts as one change: both are stored
    // as 1.
    value = std::clamp(value, -1.0f, 1.0f);
    float& axisValue = m_pads[Index(pad)].axes[Index(axis)];
    if (axisValue == value) {
        return;
    }
    Notify(InputEvent::Kind::PadAxis, pad, Vector3(value, 0.0f, 0.0f), {}, false,
           static_cast<int>(axis));
    axisValue = value;
    m_pads[Index(pad)].moved = true;
}

void InputState::SetPadButton(int pad, PadButton button, bool down) {
    // The pad number is tested first because the second test indexes the array with it.
    if (!ValidPad(pad) || m_pads[Index(pad)].buttons[Index(button)].held == down) {
        return;
    }
    Notify(InputEvent::Kind::PadButton, pad, Vector3(0.0f), {}, down, static_cast<int>(button));
    m_pads[Index(pad)].buttons[Index(button)].Set(down);
    m_controlKeyDown = m_controlKeyDown || down;
}

float InputState::PadAxisValue(int pad, PadAxis axis) const {
    return ValidPad(pad) ? m_pads[Index(pad)].axes[Index(axis)] : 0.0f;
}

bool InputState::PadButtonHeld(int pad, PadButton button) const {
    return ValidPad(pad) && m_pads[Index(pad)].buttons[Index(button)].held;
}

bool InputState::PadButtonUp(int pad, PadButton button) const {
    return ValidPad(pad) && m_pads[Index(pad)].buttons[Index(button)].up;
}

bool InputState::PadButtonDown(int pad, PadButton button) const {
    return ValidPad(pad) && m_pads[Index(pad)].buttons[Index(button)].down;
}

void InputState::SetFocusLost() {
    Notify(InputEvent::Kind::FocusLost, 0, Vector3(0.0f));
    m_focusLost = true;
}

// Going through the setters gives the observer an event and the buttons an up flag, but only for
// what was off centre or held. A pad number out of range does nothing, as each setter turns it
// away.
void InputState::ReleasePad(int pad) {
    for (int axis = 0; axis < kPadAxisCount; ++axis) {
        SetPadAxis(pad, static_cast<PadAxis>(axis), 0.0f);
    }
    for (int button = 0; button < kPadButtonCount; ++button) {
        SetPadButton(pad, static_cast<PadButton>(button), false);
    }
}

void InputState::ReleaseKeysAndPads() {
    for (int key = 0; key < kControlKeyCount; ++key) {
        SetKey(static_cast<ControlKey>(key), false);
    }
    for (int pad = 0; pad < kMaxPads; ++pad) {
        ReleasePad(pad);
    }
}

// Unlike ReleaseKeysAndPads this writes the state directly: the observer hears nothing and no up
// flags are set. The mouse position, the acceleration, the frame delta and the observer itself
// stay.
void InputState::Clear() {
    m_touches.clear();
    m_mouseHeld.fill(false);
    m_mouseDown.fill(false);
    m_mouseUp.fill(false);
    m_controlKeyDown = false;
    m_focusLost = false;
    m_keys.fill({});
    m_pads.fill({});
    m_scroll = 0.0f;
}

// Built on the first call, so it can be used from other static initialisers too.
Platform& Platform::Instance() {
    static Platform platform;
    return platform;
}

// The insets are clamped so that no side of the area turns negative. A 720 x 1280 screen with 80
// off the top and 40 off the bottom gives y 40 and height 1160. At width 100 with 70 off the left
// and 50 off the right, the right edge is held at 70 and the width is 0.
void Platform::SetScreenSize(int width, int height) {
    m_width = width;
    m_height = height;
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    const float left = std::min(m_insets.left, w);
    const float bottom = std::min(m_insets.bottom, h);
    const float right = std::max(left, w - m_insets.right);
    const float top = std::max(bottom, h - m_insets.top);
    m_safeArea = {left, bottom, right - left, top - bottom};
}

// Setting the same size again recomputes the safe area, which replaces one given through
// SetSafeArea.
void Platform::SetSafeAreaInsets(const ScreenInsets& insets) {
    m_insets = insets;
    SetScreenSize(m_width, m_height);
}

int Input::TouchCount() {
    return static_cast<int>(Platform::Instance().GetInput().Touches().size());
}

// An index out of range gives a default Touch, whose phase reads Began, so callers need TouchCount
// to tell it from a real one.
Touch Input::GetTouch(int index) {
    const auto& touches = Platform::Instance().GetInput().Touches();
    if (index < 0 || index >= static_cast<int>(touches.size())) {
        return {};
    }
    return touches[static_cast<size_t>(index)];
}

bool Input::GetMouseButton(int button) {
    return Platform::Instance().GetInput().MouseHeld(button);
}
bool Input::GetMouseButtonDown(int button) {
    return Platform::Instance().GetInput().MouseDown(button);
}
bool Input::GetMouseButtonUp(int button) {
    return Platform::Instance().GetInput().MouseUp(button);
}

bool Input::GetControlKeyDown() {
    return Platform::Instance().GetInput().ControlKeyDown();
}

Vector3 Input::MousePosition() {
    const Vector2 p = Platform::Instance().GetInput().MousePosition();
    return {p.x, p.y, 0.0f};
}

// The name must match exactly, case and space included. The value is the frame's scroll total, not
// a position.
float Input::GetAxis(std::string_view name) {
    return name == "Mouse ScrollWheel" ? Platform::Instance().GetInput().Scroll() : 0.0f;
}

Vector3 Input::Acceleration() {
    return Platform::Instance().GetInput().Acceleration();
}

int Screen::Width() {
    return Platform::Instance().ScreenWidth();
}
int Screen::Height() {
    return Platform::Instance().ScreenHeight();
}
ScreenRect Screen::SafeArea() {
    return Platform::Instance().SafeArea();
}
DeviceOrientation Screen::Orientation() {
    return Platform::Instance().Orientation();
}

} // namespace engine
