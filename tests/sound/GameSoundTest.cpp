/*
 * Checks that the mute setting survives a restart and that runs without sound leave it alone.
 * Sound is played in frame-locked mode through SDL's disk driver, which writes samples to a file,
 * so no audio hardware is needed.
 */
#include "game/sound/GameSound.h"

#include "persistence/SaveStoreFixture.h"
#include "persistence/SoundSettings.h"

#include <cstdlib>
#include <gtest/gtest.h>

namespace {

// A frame-locked run through SDL's disk driver into the temporary folder.
class GameSoundTest : public SaveStoreTest {
protected:
    // SDL reads these variables when audio is opened, so they must be set before any GameSound
    // starts.
    GameSoundTest() {
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", folder.File("out.raw").c_str(), 1);
        ::setenv("SDL_DISKAUDIODELAY", "0", 1);
    }
    // The environment belongs to the whole process, so later tests would inherit the disk driver.
    ~GameSoundTest() override {
        ::unsetenv("SDL_AUDIODRIVER");
        ::unsetenv("SDL_DISKAUDIOFILE");
        ::unsetenv("SDL_DISKAUDIODELAY");
    }
};

TEST_F(GameSoundTest, MuteIsToggledAndKeptForTheNextRun) {
    Brimwick::LocalSaveData::Create();
    {
        Skater::GameSound sound;
        sound.Start(Skater::GameSound::Mode::FrameLocked, false);
        ASSERT_TRUE(sound.IsPlaying());
        EXPECT_FALSE(sound.Settings().muted);
        sound.ToggleMute();
        sound.EndFrame();
        EXPECT_TRUE(sound.Settings().muted);
    }
    // The first GameSound has gone out of scope by now, so the setting can only come from what was
    // saved.
    Brimwick::LocalSaveData& store = Restart();
    EXPECT_TRUE(Brimwick::SoundSettings::Load(store).muted);
    Skater::GameSound again;
    again.Start(Skater::GameSound::Mode::FrameLocked, false);
    EXPECT_TRUE(again.Settings().muted);
    again.ToggleMute();
    // No EndFrame is needed first: the toggle itself writes the setting to the store.
    EXPECT_FALSE(Brimwick::SoundSettings::Load(store).muted);
}

TEST_F(GameSoundTest, OffAndMutedRunsOpenNoDeviceAndIgnoreTheKey) {
    Brimwick::LocalSaveData* store = Brimwick::LocalSaveData::Create();
    for (const bool commandLineMute : {false, true}) {
        Skater::GameSound sound;
        sound.Start(commandLineMute ? Skater::GameSound::Mode::FrameLocked
                                    : Skater::GameSound::Mode::Off,
                    commandLineMute);
        sound.ToggleMute();
        sound.EndFrame();
        EXPECT_FALSE(sound.IsPlaying());
        // A toggle here must not store a mute choice, or a silent run would change the next normal
        // one.
        EXPECT_FALSE(store->HasKey(Brimwick::SoundSettings::MUTED_KEY));
    }
}

} // namespace
