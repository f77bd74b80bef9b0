/*
 * Keeps the device input of the current frame and the facts of the screen, and answers the static
 * reads of Input and Screen from the one Platform instance. BeginFrame drops what lasts a single
 * frame and the setters then add the new changes, so it must run before them, or the flags they
 * set are wiped before anyone reads them. The touch, mouse, scroll and acceleration setters tell
 * the observer of a change before they store it.
 */
#include "engine/platform/Input.h"

#include <algorithm>

namespace engine {

void InputState::BeginFrame(float deltaTime) {
    m_frameDelta = deltaTime;
    // An ended touch stays in the list through the frame it ended in, so readers can see its last
    // phase; it goes only here, at the start of the next one.
    m_touches.erase(std::remove_if(m_touches.begin(), m_touches.end(),
                                   [](const Touch& t) {
                                       return t.phase == TouchPhase::Ended ||
                                              t.phase == TouchPhase::Canceled;
                                   }),
                    m_touches.end());
    for (Touch& touch : m_touches) {
        touch.phase = TouchPhase::Stationary;
        touch.deltaPosition = Vector2(0.0f);
        // Grows while the finger rests; SetTouch sets it back to one frame's time when the finger
        // reports again.
        touch.deltaTime += deltaTime;
    }
    m_mouseDown.fill(false);
    m_mouseUp.fill(false);
    m_controlKeyDown = false;
    m_scroll = 0.0f;
}

void InputState::Notify(InputEvent::Kind kind, int id, Vector3 value, TouchPhase phase,
                        bool down) const {
    if (!m_observer) {
        return;
    }
    InputEvent event;
    event.kind = kind;
    event.id = id;
    event.value = value;
    event.phase = phase;
    event.down = down;
    m_observer(event);
}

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
    // Moves within one frame add up: x going 10, 14, 20 leaves a delta of 10, not 6. rawPosition
    // stays where the finger first appeared.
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
    // The range check must come first, since it guards the array index. A press and release within
    // one frame set both the down and the up flag and leave the button not held.
    if (!Valid(button) || m_mouseHeld[button] == down) {
        return;
    }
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

// Sends the observer nothing, and keeps the mouse position, the acceleration and the observer
// itself.
void InputState::Clear() {
    m_touches.clear();
    m_mouseHeld.fill(false);
    m_mouseDown.fill(false);
    m_mouseUp.fill(false);
    m_controlKeyDown = false;
    m_scroll = 0.0f;
}

Platform& Platform::Instance() {
    static Platform platform;
    return platform;
}

void Platform::SetScreenSize(int width, int height) {
    m_width = width;
    m_height = height;
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    // Each far edge is held at or beyond the near one, so no size goes negative: width 100 with
    // insets left 70 and right 50 gives left 70, right max(70, 50) = 70 and width 0.
    const float left = std::min(m_insets.left, w);
    const float bottom = std::min(m_insets.bottom, h);
    const float right = std::max(left, w - m_insets.right);
    const float top = std::max(bottom, h - m_insets.top);
    m_safeArea = {left, bottom, right - left, top - bottom};
}

void Platform::SetSafeAreaInsets(const ScreenInsets& insets) {
    m_insets = insets;
    SetScreenSize(m_width, m_height);
}

int Input::TouchCount() {
    return static_cast<int>(Platform::Instance().GetInput().Touches().size());
}

Touch Input::GetTouch(int index) {
    const auto& touches = Platform::Instance().GetInput().Touches();
    // An index out of range reads as a default Touch, whose phase is Began, so callers can't tell
    // it from a real touch by its phase.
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
