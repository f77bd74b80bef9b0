/*
 * Copies the sound settings between the save store and a plain struct, one store entry per field.
 * Volumes are checked on the way in only: Store writes the fields as they stand, and a volume
 * outside 0 to 1 gives way to its default at the next Load.
 */
#include "persistence/SoundSettings.h"

#include "persistence/LocalSaveData.h"

#include <cmath>
#include <string>

namespace Brimwick {

namespace {

float ReadVolume(const LocalSaveData& store, std::string_view key, float fallback) {
    const float value = store.GetFloat(key, fallback);
    return std::isfinite(value) && value >= 0.0f && value <= 1.0f ? value : fallback;
}

} // namespace

SoundSettings SoundSettings::Load(const LocalSaveData& store) {
    SoundSettings settings;
    // Just a stored 1 mutes: a missing entry reads as 0, and another number, such as 2, also
    // leaves the sound on.
    settings.muted = store.GetInt(MUTED_KEY, 0) == 1;
    settings.effectsVolume = ReadVolume(store, EFFECTS_VOLUME_KEY, DEFAULT_EFFECTS_VOLUME);
    settings.musicVolume = ReadVolume(store, MUSIC_VOLUME_KEY, DEFAULT_MUSIC_VOLUME);
    return settings;
}

void SoundSettings::Store(LocalSaveData& store) const {
    store.SetInt(std::string(MUTED_KEY), muted ? 1 : 0);
    store.SetFloat(std::string(EFFECTS_VOLUME_KEY), effectsVolume);
    store.SetFloat(std::string(MUSIC_VOLUME_KEY), musicVolume);
}

} // namespace Brimwick
