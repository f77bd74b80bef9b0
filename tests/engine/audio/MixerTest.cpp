#include "engine/audio/Mixer.h"

#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

using engine::audio::AudioClip;
using engine::audio::Mixer;

// The mixer's output level for a sum of 1.0 (its headroom).
constexpr float kOutputGain = 0.7f;

AudioClip Constant(float value, int length) {
    AudioClip clip;
    clip.samples.assign(static_cast<size_t>(length), value);
    return clip;
}

std::vector<int16_t> Render(Mixer& mixer, int count) {
    std::vector<int16_t> out(static_cast<size_t>(count));
    mixer.Render(out);
    return out;
}

float Level(int16_t sample) {
    return static_cast<float>(sample) / 32767.0f / kOutputGain;
}

// Twelve voices hold clips of distinct constant values; the output's level tells which voices
// sound, so it shows which one a thirteenth effect took.
TEST(MixerTest, AFullMixerStealsTheQuietestVoiceAndTheOldestOfEquals) {
    struct Case {
        const char* name;
        std::array<float, Mixer::kMaxVoices> gains;
        float newGain;
        int stolen; // index of the voice replaced, -1: the new effect is dropped
    };
    const std::array<Case, 3> cases = {{
        {"quietest", {1, 1, 1, 0.2f, 1, 1, 1, 1, 1, 1, 1, 1}, 0.5f, 3},
        {"oldest of the quietest", {1, 0.3f, 1, 1, 0.3f, 1, 1, 1, 1, 1, 1, 1}, 0.3f, 1},
        {"quieter than all", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0.5f}, 0.1f, -1},
    }};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<AudioClip> clips;
        for (int i = 0; i <= Mixer::kMaxVoices; ++i) {
            clips.push_back(Constant(static_cast<float>(1 << (i % 6)) / 512.0f, 4000));
        }
        Mixer mixer;
        float expected = 0.0f;
        for (int i = 0; i < Mixer::kMaxVoices; ++i) {
            mixer.Play(clips[static_cast<size_t>(i)], c.gains[static_cast<size_t>(i)]);
            expected += c.gains[static_cast<size_t>(i)] * clips[static_cast<size_t>(i)].samples[0];
        }
        Render(mixer, 16); // the twelve start before the new one
        const AudioClip& added = clips.back();
        mixer.Play(added, c.newGain);
        if (c.stolen >= 0) {
            const size_t stolen = static_cast<size_t>(c.stolen);
            expected += c.newGain * added.samples[0] - c.gains[stolen] * clips[stolen].samples[0];
        }
        const std::vector<int16_t> out = Render(mixer, 16);
        EXPECT_NEAR(Level(out.back()), expected, 2e-4f);
        EXPECT_EQ(mixer.ActiveVoices(), Mixer::kMaxVoices);
    }
}

TEST(MixerTest, PitchChangesHowLongAnEffectSounds) {
    for (const float pitch : {0.5f, 1.0f, 2.0f}) {
        SCOPED_TRACE(pitch);
        const AudioClip clip = Constant(0.5f, 1000);
        Mixer mixer;
        mixer.Play(clip, 1.0f, pitch);
        const int length = static_cast<int>(1000.0f / pitch);
        const std::vector<int16_t> out = Render(mixer, length + 10);
        EXPECT_NE(out[static_cast<size_t>(length) - 2], 0);
        EXPECT_EQ(out[static_cast<size_t>(length) + 1], 0);
        EXPECT_EQ(mixer.ActiveVoices(), 0);
    }
}

TEST(MixerTest, MusicLoopsWaitsForItsDelayAndFollowsTheVolumes) {
    AudioClip loop;
    for (int i = 0; i < 500; ++i) {
        loop.samples.push_back(i < 250 ? 0.25f : -0.25f);
    }
    const AudioClip effect = Constant(0.5f, 100000);
    Mixer mixer;
    mixer.PlayMusic(&loop, 1.0f, 0.01f); // 480 samples of delay
    std::vector<int16_t> out = Render(mixer, 480 + 5000);
    EXPECT_EQ(out[479], 0);
    // Past the fade-in (2400 samples) the loop repeats with its own period, beyond its end.
    EXPECT_NEAR(Level(out[480 + 3000 + 100]), 0.25f, 1e-3f);
    EXPECT_NEAR(Level(out[480 + 3000 + 300]), -0.25f, 1e-3f);
    EXPECT_EQ(out[480 + 3100], out[480 + 4100]);

    mixer.Play(effect, 1.0f);
    mixer.SetMusicVolume(0.0f);
    out = Render(mixer, 100);
    EXPECT_NEAR(Level(out.back()), 0.5f, 1e-3f); // the effect only

    mixer.SetMuted(true);
    out = Render(mixer, 2000); // muting ramps down within 20 ms (960 samples)
    EXPECT_EQ(out.back(), 0);
    mixer.SetMuted(false);
    mixer.SetEffectsVolume(0.5f);
    mixer.SetMusicVolume(1.0f);
    out = Render(mixer, 2000);
    EXPECT_NEAR(std::abs(Level(out.back()) - 0.25f), 0.25f, 1e-3f); // effect 0.25, music ±0.25

    mixer.PlayMusic(nullptr, 0.0f); // fades the loop out in 0.4 s
    mixer.SetEffectsVolume(0.0f);
    out = Render(mixer, 20000);
    EXPECT_EQ(out.back(), 0);
}

// The mixer's two sides on two threads, as in a window run: what the main thread posts reaches
// the mixing thread whole (the clip's level, then the mute's silence). Run under the thread
// sanitizer in CI.
TEST(MixerTest, CommandsPostedOnOneThreadAreMixedOnAnother) {
    const AudioClip effect = Constant(0.5f, 48000 * 60);
    Mixer mixer;
    std::atomic<bool> stop{false};
    std::atomic<int> heard{0};  // blocks that ended at the effect's level
    std::atomic<int> silent{0}; // blocks of silence after the effect was heard
    std::thread mixing([&] {
        std::vector<int16_t> block(256);
        while (!stop.load()) {
            mixer.Render(block);
            if (std::abs(Level(block.back()) - 0.5f) < 1e-3f) {
                heard.fetch_add(1);
            } else if (heard.load() > 0 && block.back() == 0) {
                silent.fetch_add(1);
            }
            std::this_thread::yield();
        }
    });
    const auto waitFor = [](const std::atomic<int>& count) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (count.load() == 0 && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return count.load() > 0;
    };
    mixer.SetEffectsVolume(1.0f);
    mixer.Play(effect, 1.0f);
    const bool effectHeard = waitFor(heard);
    mixer.SetMuted(true);
    const bool muteHeard = waitFor(silent);
    stop.store(true);
    mixing.join();
    EXPECT_TRUE(effectHeard);
    EXPECT_TRUE(muteHeard);
    EXPECT_EQ(mixer.DroppedCommands(), 0);
}

TEST(MixerTest, BadArgumentsPlayNothing) {
    const AudioClip empty;
    const AudioClip clip = Constant(0.5f, 100);
    Mixer mixer;
    mixer.Play(empty, 1.0f);
    mixer.Play(clip, 0.0f);
    mixer.Play(clip, std::nanf(""));
    mixer.Play(clip, 1.0f, std::nanf(""));
    mixer.PlayMusic(&empty, 1.0f);
    const std::vector<int16_t> out = Render(mixer, 50);
    EXPECT_EQ(mixer.ActiveVoices(), 0);
    for (const int16_t sample : out) {
        ASSERT_EQ(sample, 0);
    }
}

} // namespace

namespace {

// Loud effects stacking up bend towards full scale instead of clipping flat: the output keeps
// rising with the sum, never reaches the limit, and quiet sums stay exact.
TEST(MixerTest, LoudSumsBendBelowFullScale) {
    int16_t previous = 0;
    for (const float sum : {0.5f, 1.0f, 1.5f, 2.0f, 4.0f, 8.0f}) {
        SCOPED_TRACE(sum);
        const AudioClip clip = Constant(sum / static_cast<float>(Mixer::kMaxVoices), 400);
        Mixer mixer;
        for (int i = 0; i < Mixer::kMaxVoices; ++i) {
            mixer.Play(clip, 1.0f);
        }
        const int16_t sample = Render(mixer, 200).back();
        if (sum * kOutputGain <= 0.8f) {
            EXPECT_NEAR(Level(sample), sum, 1e-3f);
        }
        EXPECT_GT(sample, previous);
        EXPECT_LT(sample, 32767);
        previous = sample;
    }
}

} // namespace
