#pragma once

#include <cstdint>

namespace Brimwick {

// The device's vibrator service.
class Vibrator {
public:
    virtual ~Vibrator() = default;
    virtual bool SupportsVibration() const = 0;
    // Starts a vibration of `milliseconds` and returns at once.
    virtual void Vibrate(int64_t milliseconds) = 0;
    // The platform's default short vibration of a handheld device.
    virtual void DefaultVibrate() = 0;
};

} // namespace Brimwick
