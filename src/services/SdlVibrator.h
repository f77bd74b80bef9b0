#pragma once

#include "services/Vibrator.h"

#include <SDL_gamecontroller.h>
#include <SDL_haptic.h>

namespace Brimwick {

// Desktop vibration: the rumble of the first haptic device or game controller that has one;
// without such a device every call does nothing.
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

    SDL_Haptic* m_haptic = nullptr;
    SDL_GameController* m_controller = nullptr;
    bool m_subsystemsUp = false;
};

} // namespace Brimwick
