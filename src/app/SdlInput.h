#pragma once

#include "engine/core/MathTypes.h"
#include "engine/platform/Input.h"

#include <SDL.h>
#include <array>
#include <map>

namespace app {

// Turns SDL events into the engine's input of the frame. The mouse pass feeds the mouse; the
// touch pass feeds SDL finger events as touches (ids 0 to 9, pixels with the origin at the
// bottom-left) and ignores the mouse events SDL makes up from them. Arrows or WASD (by the
// keys' places, whatever the layout) and space become the engine's control keys (the left
// arrow and A are both "left"), and escape, P and enter its menu keys. Game pads, also
// ones plugged in while the game runs, take pad slots 0 to 3: their left stick's axes and
// their buttons go to the engine's input; the pad that sent the latest input is SDL's player 0,
// which the vibration service rumbles.
class SdlInput {
public:
    explicit SdlInput(bool touchPass);
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // `width` x `height` is the window's size in the units of its events.
    void Handle(const SDL_Event& event, engine::InputState& input, int width, int height);

    // Lets go of every key, button and finger and centres the pads' sticks (focus lost: their
    // up events may never come).
    void ReleaseAll(engine::InputState& input);
    int PadCount() const;

private:
    struct Pad {
        SDL_GameController* controller = nullptr;
        SDL_JoystickID id = -1;
    };

    // False for keys the game does not read.
    bool OnKey(const SDL_Keysym& key, bool down, engine::InputState& input);
    int FingerSlot(SDL_FingerID id, bool create);
    void AddPad(int deviceIndex);
    void RemovePad(SDL_JoystickID id, engine::InputState& input);
    int PadSlot(SDL_JoystickID id) const;
    void UsePad(int slot);

    bool m_touchPass;
    bool m_controllersUp = false;
    // Per control key, which of its physical keys are down (bit 0: arrow, space, escape, P or
    // return, bit 1: WASD or the keypad's enter).
    std::array<unsigned, engine::kControlKeyCount> m_keysDown{};
    std::map<SDL_FingerID, int> m_fingers; // SDL id -> engine finger id
    std::array<Pad, engine::InputState::kMaxPads> m_pads{};
    int m_padInUse = -1;
};

} // namespace app
