/*
 * Passes each vibration on to the device and then reports it by name to the match's event
 * listener.
 */
#include "game/events/Haptics.h"

#include "game/events/MatchEvents.h"

#include <nlohmann/json.hpp>

namespace Skater {

const char* Haptics::Name(Strength strength) {
    switch (strength) {
    case Strength::Small:
        return "Small";
    case Strength::Small2:
        return "Small2";
    case Strength::Middle:
        return "Middle";
    case Strength::Large:
        return "Large";
    }
    return "Unknown";
}

void Haptics::Vibrate(Strength strength) {
    Brimwick::DeviceVibration::Vibrate(strength);
    // Emit checks this as well, but its JSON argument would already have been built by then.
    if (MatchEvents::IsListening()) {
        MatchEvents::Emit("vibrate", {{"strength", Name(strength)}});
    }
}

} // namespace Skater
