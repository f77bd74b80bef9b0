#pragma once

#include "engine/core/MathTypes.h"

#include <array>
#include <functional>
#include <string_view>
#include <vector>

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

// One finger on the screen in this frame. Positions are pixels, origin bottom-left.
struct Touch {
    int fingerId = 0;
    Vector2 position{0.0f};
    Vector2 rawPosition{0.0f};
    Vector2 deltaPosition{0.0f};
    TouchPhase phase = TouchPhase::Began;
    float deltaTime = 0.0f;
    int tapCount = 1;
};

// The keys the game reads: arrows or WASD steer and space held then released jumps (the
// steering keys, the first five); escape, P and enter work the pause menu.
enum class ControlKey { Left, Right, Up, Down, Space, Escape, P, Enter };
inline constexpr int kControlKeyCount = 8;
inline constexpr int kSteeringKeyCount = 5;
inline constexpr bool IsSteeringKey(ControlKey key) {
    return static_cast<int>(key) < kSteeringKeyCount;
}

// A game pad's left stick, each axis -1 to 1 as the pad reports it (y grows downwards).
enum class PadAxis { LeftX, LeftY };
inline constexpr int kPadAxisCount = 2;

// A game pad's buttons, in the order of SDL's game-controller API.
enum class PadButton {
    A,
    B,
    X,
    Y,
    Back,
    Guide,
    Start,
    LeftStick,
    RightStick,
    LeftShoulder,
    RightShoulder,
    DpadUp,
    DpadDown,
    DpadLeft,
    DpadRight
};
inline constexpr int kPadButtonCount = 15;

// One change to the device input: a line of an input script, or what a recording writes.
// "TIME touch ID PHASE X Y", "TIME mouse BUTTON down|up X Y", "TIME mouse move X Y",
// "TIME scroll AMOUNT", "TIME accel X Y Z", "TIME key down|up KEY",
// "TIME pad PAD axis AXIS VALUE", "TIME pad PAD down|up BUTTON", "TIME focus lost".
struct InputEvent {
    enum class Kind {
        Touch,
        MouseButton,
        MouseMove,
        Scroll,
        Accel,
        Key,
        PadAxis,
        PadButton,
        FocusLost
    };
    double time = 0.0;
    Kind kind = Kind::Touch;
    int id = 0;      // finger id, mouse button or pad
    int control = 0; // the ControlKey, PadAxis or PadButton
    TouchPhase phase = TouchPhase::Began;
    bool down = false;   // mouse buttons, keys, pad buttons
    Vector3 value{0.0f}; // position (x, y) or scroll (x) or acceleration or axis value (x)
    int line = 0;
};

// The device input of the current frame. The platform (SDL events or an input script) writes
// it before each frame; components read it through Input.
class InputState {
public:
    static constexpr int kMouseButtons = 3;
    static constexpr int kMaxPads = 4;

    // Starts a new frame: ended touches go, began/moved ones become stationary, the down/up
    // flags of mouse buttons, keys and pad buttons, the pads' moved flags, the control key's
    // down flag and the scroll axis clear.
    void BeginFrame(float deltaTime);

    void SetTouch(int fingerId, TouchPhase phase, Vector2 position);
    void SetMouseButton(int button, bool down);
    void SetMousePosition(Vector2 position);
    void AddScroll(float amount);
    void SetAcceleration(const Vector3& acceleration);
    // A steering key or pad button going down also counts as this frame's control key press.
    void SetKey(ControlKey key, bool down);
    // `value` is clamped to -1..1; pads outside 0 to kMaxPads - 1 are ignored.
    void SetPadAxis(int pad, PadAxis axis, float value);
    void SetPadButton(int pad, PadButton button, bool down);
    // Lets go of every key and pad button and centres every stick, through the setters.
    void ReleaseKeysAndPads();
    void ReleasePad(int pad);
    // The window lost the focus this frame (the game pauses); recorded like any input.
    void SetFocusLost();
    void Clear();
    // Sees every change the setters above make (a mouse button or position that does not
    // change is none), in the order they happen; the event's time is left at 0.
    void SetObserver(std::function<void(const InputEvent&)> observer) {
        m_observer = std::move(observer);
    }

    const std::vector<Touch>& Touches() const { return m_touches; }
    bool MouseHeld(int button) const { return Valid(button) && m_mouseHeld[button]; }
    bool MouseDown(int button) const { return Valid(button) && m_mouseDown[button]; }
    bool MouseUp(int button) const { return Valid(button) && m_mouseUp[button]; }
    Vector2 MousePosition() const { return m_mousePosition; }
    float Scroll() const { return m_scroll; }
    Vector3 Acceleration() const { return m_acceleration; }
    // True in the frame a key that steers or jumps, or any pad button, went down.
    bool ControlKeyDown() const { return m_controlKeyDown; }
    bool FocusLost() const { return m_focusLost; }
    bool KeyHeld(ControlKey key) const { return m_keys[Index(key)].held; }
    bool KeyDown(ControlKey key) const { return m_keys[Index(key)].down; }
    bool KeyUp(ControlKey key) const { return m_keys[Index(key)].up; }
    float PadAxisValue(int pad, PadAxis axis) const;
    // An axis of the pad changed this frame.
    bool PadMoved(int pad) const { return ValidPad(pad) && m_pads[Index(pad)].moved; }
    bool PadButtonHeld(int pad, PadButton button) const;
    bool PadButtonUp(int pad, PadButton button) const;
    bool PadButtonDown(int pad, PadButton button) const;

private:
    struct ButtonState {
        bool held = false;
        bool down = false; // this frame
        bool up = false;   // this frame
        // False when nothing changed.
        bool Set(bool pressed);
    };
    struct PadState {
        std::array<float, kPadAxisCount> axes{};
        std::array<ButtonState, kPadButtonCount> buttons{};
        bool moved = false;
    };

    static bool Valid(int button) { return button >= 0 && button < kMouseButtons; }
    static bool ValidPad(int pad) { return pad >= 0 && pad < kMaxPads; }
    template <class E> static size_t Index(E e) { return static_cast<size_t>(e); }
    void Notify(InputEvent::Kind kind, int id, Vector3 value, TouchPhase phase = {},
                bool down = false, int control = 0) const;

    std::vector<Touch> m_touches;
    std::array<bool, kMouseButtons> m_mouseHeld{};
    std::array<bool, kMouseButtons> m_mouseDown{};
    std::array<bool, kMouseButtons> m_mouseUp{};
    Vector2 m_mousePosition{0.0f};
    float m_scroll = 0.0f;
    bool m_controlKeyDown = false;
    bool m_focusLost = false;
    std::array<ButtonState, kControlKeyCount> m_keys{};
    std::array<PadState, kMaxPads> m_pads{};
    float m_frameDelta = 0.0f;
    Vector3 m_acceleration{0.0f, -1.0f, 0.0f};
    std::function<void(const InputEvent&)> m_observer;
};

enum class DeviceOrientation {
    Unknown,
    Portrait,
    PortraitUpsideDown,
    LandscapeLeft,
    LandscapeRight,
    FaceUp,
    FaceDown
};

struct ScreenRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

// Pixels of each screen edge covered by a notch, rounded corners or system bars.
struct ScreenInsets {
    float top = 0.0f;
    float bottom = 0.0f;
    float left = 0.0f;
    float right = 0.0f;
};

// What the program runs on: a desktop (the framework reads the mouse) or a touch device.
enum class PlatformKind { Desktop, TouchDevice };

// The device: screen, input and platform facts. One per process, written by the window or the
// headless runner.
class Platform {
public:
    static Platform& Instance();

    InputState& GetInput() { return m_input; }

    int ScreenWidth() const { return m_width; }
    int ScreenHeight() const { return m_height; }
    // Also resets the safe area: the screen minus the safe-area insets.
    void SetScreenSize(int width, int height);
    ScreenRect SafeArea() const { return m_safeArea; }
    void SetSafeArea(const ScreenRect& area) { m_safeArea = area; }
    // Edges a device covers (a notch): kept across screen size changes, which take them off
    // the new screen. Insets that meet or cross leave an empty safe area.
    void SetSafeAreaInsets(const ScreenInsets& insets);
    const ScreenInsets& SafeAreaInsets() const { return m_insets; }
    DeviceOrientation Orientation() const { return m_orientation; }
    void SetOrientation(DeviceOrientation orientation) { m_orientation = orientation; }
    PlatformKind Kind() const { return m_kind; }
    void SetKind(PlatformKind kind) { m_kind = kind; }

private:
    InputState m_input;
    int m_width = 720;
    int m_height = 1280;
    ScreenRect m_safeArea{0.0f, 0.0f, 720.0f, 1280.0f};
    ScreenInsets m_insets;
    DeviceOrientation m_orientation = DeviceOrientation::Unknown;
    PlatformKind m_kind = PlatformKind::Desktop;
};

// Reads of the current frame's input, in the engine's usual names.
class Input {
public:
    static int TouchCount();
    // The touch at `index`; index must be below TouchCount().
    static Touch GetTouch(int index);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    // Pixels, origin bottom-left; z is 0.
    static Vector3 MousePosition();
    // True in the frame a key that steers or jumps, or any pad button, went down.
    static bool GetControlKeyDown();
    // "Mouse ScrollWheel" is the only axis; others read 0.
    static float GetAxis(std::string_view name);
    static Vector3 Acceleration();
};

// Screen facts of the current device.
class Screen {
public:
    static int Width();
    static int Height();
    static ScreenRect SafeArea();
    static DeviceOrientation Orientation();
};

} // namespace engine
