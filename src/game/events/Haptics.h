#pragma once

#include "services/DeviceVibration.h"

namespace Skater {

// The match's moments that the player feels: each buzzes the device (or the pad in use) and
// is reported to the trace as a "vibrate" event. Feel only: nothing here feeds the match.
class Haptics {
public:
    using Strength = Brimwick::DeviceVibration::VibType;

    static void Vibrate(Strength strength);
    static const char* Name(Strength strength);
};

} // namespace Skater
