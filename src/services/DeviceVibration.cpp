/*
 * Maps strengths and sound ids to vibration lengths in milliseconds and passes them to one shared
 * Vibrator. Calls go through Service, which creates the SDL vibrator if none is set.
 */
#include "services/DeviceVibration.h"

#include "services/SdlVibrator.h"

namespace Brimwick {

std::shared_ptr<Vibrator> DeviceVibration::ms_vibrator;

void DeviceVibration::SetVibrator(std::shared_ptr<Vibrator> vibrator) {
    // Passing null drops the current vibrator, and the next call to Service makes a new
    // SdlVibrator.
    ms_vibrator = std::move(vibrator);
}

Vibrator& DeviceVibration::Service() {
    if (!ms_vibrator) {
        ms_vibrator = std::make_shared<SdlVibrator>();
    }
    return *ms_vibrator;
}

void DeviceVibration::Vibrate(VibType _vibType) {
    if (!Service().SupportsVibration()) {
        return;
    }
    switch (_vibType) {
    case VibType::Small:
        VibrateAndroid(20);
        break;
    case VibType::Small2:
        VibrateAndroid(40);
        break;
    case VibType::Middle:
        VibrateAndroid(100);
        break;
    case VibType::Large:
        // The strongest type names no length; the service picks its own.
        Service().DefaultVibrate();
        break;
    }
}

void DeviceVibration::PlaySystemSound(int soundId) {
    // No support test here: the service itself ignores calls on a device without a vibrator.
    switch (soundId) {
    case 1519:
        VibrateAndroid(25);
        break;
    case 1520:
        VibrateAndroid(40);
        break;
    case 1521:
        VibrateAndroid(100);
        break;
    // Other ids are ignored without a vibration.
    default:
        break;
    }
}

void DeviceVibration::VibrateAndroid(int64_t milliseconds) {
    Service().Vibrate(milliseconds);
}

} // namespace Brimwick
