#include "game/sound/GameSound.h"

#include "persistence/SaveStoreFixture.h"
#include "persistence/SoundSettings.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

// A frame-locked run through SDL's disk driver into the temporary folder.
class GameSoundTest : public SaveStoreTest {
protected:
    GameSoundTest() {
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", folder.File("out.raw").c_str(), 1);
        ::setenv("SDL_DISKAUDIODELAY", "0", 1);
    }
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
    Brimwick::LocalSaveData& store = Restart();
    EXPECT_TRUE(Brimwick::SoundSettings::Load(store).muted);
    Skater::GameSound again;
    again.Start(Skater::GameSound::Mode::FrameLocked, false);
    EXPECT_TRUE(again.Settings().muted);
    again.ToggleMute();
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
        EXPECT_FALSE(store->HasKey(Brimwick::SoundSettings::MUTED_KEY));
    }
}

// The pause menu's sliders reach the mixer at once: the music stops within a frame or two of
// its volume going to 0 and comes back when it goes up again.
TEST_F(GameSoundTest, TheMenusVolumesAreHeardAtOnce) {
    Brimwick::LocalSaveData::Create();
    constexpr size_t kFrame = 800; // samples of one 60 Hz frame at 48 kHz
    {
        Skater::GameSound sound;
        sound.Start(Skater::GameSound::Mode::FrameLocked, false);
        ASSERT_TRUE(sound.IsPlaying());
        sound.PlayMusic(Skater::MusicCue::Match, 0.0f);
        const auto frames = [&sound](int count) {
            for (int i = 0; i < count; ++i) {
                sound.EndFrame();
            }
        };
        frames(30);
        Skater::MatchSounds::SetVolumes(1.0f, 0.0f);
        frames(30);
        Skater::MatchSounds::SetVolumes(1.0f, 1.0f);
        frames(30);
    }
    std::ifstream file(folder.File("out.raw"), std::ios::binary);
    std::vector<int16_t> samples(90 * kFrame);
    file.read(reinterpret_cast<char*>(samples.data()),
              static_cast<std::streamsize>(samples.size() * sizeof(int16_t)));
    ASSERT_EQ(static_cast<size_t>(file.gcount()), samples.size() * sizeof(int16_t));
    const auto peak = [&samples](int firstFrame, int lastFrame) {
        int loudest = 0;
        for (size_t i = static_cast<size_t>(firstFrame) * kFrame;
             i < static_cast<size_t>(lastFrame) * kFrame; ++i) {
            loudest = std::max(loudest, std::abs(static_cast<int>(samples[i])));
        }
        return loudest;
    };
    EXPECT_GT(peak(10, 30), 1000);
    EXPECT_EQ(peak(33, 60), 0);
    EXPECT_GT(peak(63, 90), 1000);
}

// A window run: the sound set is made and the device opened on a helper thread once the first
// frame is shown, then SDL's own thread mixes while the main thread posts cues and music. Run
// under the thread sanitizer in CI.
TEST_F(GameSoundTest, AWindowRunPreparesOnAHelperThreadAndMixesOnSdlsThread) {
    ::unsetenv("SDL_DISKAUDIODELAY"); // the disk driver at the pace of a real device
    Brimwick::LocalSaveData::Create();
    {
        Skater::GameSound sound;
        sound.Start(Skater::GameSound::Mode::Window, false);
        sound.EndFrame();
        EXPECT_FALSE(sound.IsPlaying()) << "nothing starts before the first frame is shown";
        sound.FirstFrameShown();
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!sound.IsPlaying() && std::chrono::steady_clock::now() < until) {
            sound.EndFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        ASSERT_TRUE(sound.IsPlaying());
        sound.PlayMusic(Skater::MusicCue::Match, 0.0f);
        for (int frame = 0; frame < 20; ++frame) {
            sound.PlayCue(frame % 2 == 0 ? Skater::SoundCue::Push : Skater::SoundCue::Jump, 1.0f,
                          1.0f);
            if (frame == 10) {
                sound.ToggleMute();
            }
            sound.EndFrame();
            std::this_thread::sleep_for(std::chrono::milliseconds(16));
        }
    }
    EXPECT_GT(std::filesystem::file_size(folder.File("out.raw")), 0u) << "the device played";
}

} // namespace
