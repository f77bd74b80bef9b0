#pragma once

#include "services/Vibrator.h"

#include <cstdint>
#include <memory>

namespace Brimwick {

// Short fixed vibrations in four strengths, and vibrations that stand in for the haptic
// system sounds 1519 to 1521 of other phones.
class DeviceVibration {
public:
    enum class VibType : int32_t { Small = 0, Small2 = 1, Middle = 2, Large = 3 };

    static void Vibrate(VibType _vibType);
    static void PlaySystemSound(int soundId);

    // The vibrator the class talks to; by default, on first use, SDL's haptic rumble.
    static void SetVibrator(std::shared_ptr<Vibrator> vibrator);

private:
    static void VibrateAndroid(int64_t milliseconds);
    static Vibrator& Service();

    static std::shared_ptr<Vibrator> ms_vibrator;
};

} // namespace Brimwick
