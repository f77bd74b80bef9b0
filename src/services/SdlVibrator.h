#pragma once

#include "services/Vibrator.h"

#include <SDL_gamecontroller.h>
#include <SDL_haptic.h>

namespace Brimwick {

// Desktop vibration: the rumble of the game pad in use (SDL's player 0, which the window's input
// names) when it has one, else of the first haptic device or game controller found at start-up
// that has one; without such a device every call does nothing.
class SdlVibrator : public Vibrator {
public:
    SdlVibrator();
    ~SdlVibrator() override;
    SdlVibrator(const SdlVibrator&) = delete;
    SdlVibrator& operator=(const SdlVibrator&) = delete;

    bool SupportsVibration() const override;
    void Vibrate(int64_t milliseconds) override;
    void DefaultVibrate() override;

    // Length of DefaultVibrate, as a handheld's default vibration lasts.
    static constexpr int64_t DEFAULT_MILLISECONDS = 400;

private:
    void Rumble(float strength, int64_t milliseconds);
    // Null when no pad is in use or the one in use cannot rumble.
    static SDL_GameController* PadInUse();

    SDL_Haptic* m_haptic = nullptr;
    SDL_GameController* m_controller = nullptr;
    bool m_subsystemsUp = false;
};

} // namespace Brimwick
