/*
 * Checks that sound settings come back from the save store after a restart, and that unusable
 * stored values read as the defaults. Settings go through Store into the save store, then to disk,
 * and Load reads them from a new store.
 */
#include "persistence/SoundSettings.h"

#include "SaveStoreFixture.h"

#include <gtest/gtest.h>

namespace {

using Brimwick::SoundSettings;

class SoundSettingsTest : public SaveStoreTest {};

TEST_F(SoundSettingsTest, SettingsSurviveARestartOfTheStore) {
    Brimwick::LocalSaveData* store = Brimwick::LocalSaveData::Create();
    const SoundSettings fresh = SoundSettings::Load(*store);
    EXPECT_FALSE(fresh.muted);
    EXPECT_EQ(fresh.effectsVolume, SoundSettings::DEFAULT_EFFECTS_VOLUME);
    EXPECT_EQ(fresh.musicVolume, SoundSettings::DEFAULT_MUSIC_VOLUME);

    SoundSettings changed;
    changed.muted = true;
    // Binary floats hold 0.25 and 0 exactly, so the checks need no tolerance. A volume of 0 must
    // come back as 0, not as a missing value.
    changed.effectsVolume = 0.25f;
    changed.musicVolume = 0.0f;
    changed.Store(*store);
    store->Save();

    const SoundSettings loaded = SoundSettings::Load(Restart());
    EXPECT_TRUE(loaded.muted);
    EXPECT_EQ(loaded.effectsVolume, 0.25f);
    EXPECT_EQ(loaded.musicVolume, 0.0f);
}

TEST_F(SoundSettingsTest, ValuesOutOfRangeOrNotNumbersReadAsTheDefaults) {
    Brimwick::LocalSaveData* store = Brimwick::LocalSaveData::Create();
    // The first two lie just outside 0 to 1. "nan" and "inf" can parse as floats, so a successful
    // parse alone is not enough.
    for (const char* value : {"-0.5", "1.5", "loud", "nan", "inf", ""}) {
        SCOPED_TRACE(value);
        store->SetString(std::string(SoundSettings::MUTED_KEY), value);
        store->SetString(std::string(SoundSettings::EFFECTS_VOLUME_KEY), value);
        store->SetString(std::string(SoundSettings::MUSIC_VOLUME_KEY), value);
        const SoundSettings settings = SoundSettings::Load(*store);
        EXPECT_FALSE(settings.muted);
        EXPECT_EQ(settings.effectsVolume, SoundSettings::DEFAULT_EFFECTS_VOLUME);
        EXPECT_EQ(settings.musicVolume, SoundSettings::DEFAULT_MUSIC_VOLUME);
    }
}

} // namespace
