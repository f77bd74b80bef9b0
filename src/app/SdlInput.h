#pragma once

#include "engine/core/MathTypes.h"
#include "engine/platform/Input.h"

#include <SDL.h>
#include <array>
#include <map>

namespace app {

// Turns SDL events into the engine's input of the frame. The mouse pass feeds the mouse; the
// touch pass feeds SDL finger events as touches (ids 0 to 9, pixels with the origin at the
// bottom-left) and ignores the mouse events SDL makes up from them. The keyboard is a second
// stick: arrows or WASD deflect it, space held counts as a touch (released: a jump); any of
// these keys going down is reported to the engine's input as a control key press.
class SdlInput {
public:
    explicit SdlInput(bool touchPass) : m_touchPass(touchPass) {}

    // `width` x `height` is the window's size in the units of its events.
    void Handle(const SDL_Event& event, engine::InputState& input, int width, int height);

    // The keyboard stick: a direction of length 0 or 1, and whether space is held.
    engine::Vector2 KeyboardDirection() const;
    bool KeyboardTouching() const { return m_keys[kSpace]; }
    // True while any steering key is down, and for the frame in which the last one went up.
    bool KeyboardActive() const { return m_keyboardActive; }
    // Call once per frame after the events: ends the "just released" frame.
    void EndFrame();
    // Lets go of every key and finger (focus lost: their up events may never come).
    void ReleaseAll(engine::InputState& input);

private:
    enum Key { kLeft, kRight, kUp, kDown, kSpace, kKeyCount };
    // False for keys that neither steer nor jump.
    bool OnKey(SDL_Keycode key, bool down);
    int FingerSlot(SDL_FingerID id, bool create);

    bool m_touchPass;
    std::array<bool, kKeyCount> m_keys{};
    bool m_keyboardActive = false;
    std::map<SDL_FingerID, int> m_fingers; // SDL id -> engine finger id
};

} // namespace app
