#pragma once

#include <string_view>

namespace Brimwick {

class LocalSaveData;

// The player's sound settings as the save store keeps them. A value that is missing, not a
// number or out of its range reads as its default.
struct SoundSettings {
    static constexpr std::string_view MUTED_KEY = "SNDMUTE";         // 0 or 1
    static constexpr std::string_view EFFECTS_VOLUME_KEY = "SNDSFX"; // 0 to 1
    static constexpr std::string_view MUSIC_VOLUME_KEY = "SNDBGM";   // 0 to 1
    static constexpr float DEFAULT_EFFECTS_VOLUME = 1.0f;
    static constexpr float DEFAULT_MUSIC_VOLUME = 0.6f;

    bool muted = false;
    float effectsVolume = DEFAULT_EFFECTS_VOLUME;
    float musicVolume = DEFAULT_MUSIC_VOLUME;

    static SoundSettings Load(const LocalSaveData& store);
    // Writes the three entries to the store's memory; the store writes its file at its save
    // events (or when asked).
    void Store(LocalSaveData& store) const;
};

} // namespace Brimwick
