#include "game/sound/MatchSounds.h"

#include "engine/core/EngineFixture.h"
#include "game/sound/SoundSet.h"

#include <cmath>
#include <gtest/gtest.h>
#include <vector>

namespace {

using Skater::MatchSounds;
using Skater::MusicCue;
using Skater::SoundCue;

struct Played {
    SoundCue cue;
    float gain;
    float pitch;
};

class RecordingOutput : public Skater::SoundOutput {
public:
    void PlayCue(SoundCue cue, float gain, float pitch) override {
        played.push_back({cue, gain, pitch});
    }
    void PlayMusic(MusicCue cue, float delay) override {
        music.push_back(cue);
        musicDelay = delay;
    }
    float CueSeconds(SoundCue) const override { return 1.25f; }

    std::vector<Played> played;
    std::vector<MusicCue> music;
    float musicDelay = -1.0f;
};

class MatchSoundsTest : public EngineTest {
protected:
    MatchSoundsTest() { MatchSounds::SetOutput(&output); }
    ~MatchSoundsTest() override { MatchSounds::SetOutput(nullptr); }
    RecordingOutput output;
};

TEST_F(MatchSoundsTest, TheClockTicksOnceForEachOfItsLastFiveSeconds) {
    struct Case {
        float before, after;
        std::vector<SoundCue> ticks;
    };
    const std::vector<Case> cases = {
        {6.01f, 5.99f, {}},
        {5.01f, 5.0f, {SoundCue::ClockTick}},
        {5.0f, 4.99f, {}},
        {3.2f, 0.5f, {SoundCue::ClockTick, SoundCue::ClockTick, SoundCue::LastTick}},
        {1.01f, 0.99f, {SoundCue::LastTick}},
        {0.01f, -0.01f, {}}, // the end itself is the result's sound
        {2.5f, 2.5f, {}},
        {std::nanf(""), 1.0f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " -> " << c.after);
        output.played.clear();
        MatchSounds::ClockTick(c.before, c.after);
        ASSERT_EQ(output.played.size(), c.ticks.size());
        for (size_t i = 0; i < c.ticks.size(); ++i) {
            EXPECT_EQ(output.played[i].cue, c.ticks[i]);
        }
    }
}

TEST_F(MatchSoundsTest, RivalsSoundQuieterAndTheirPushesNotAtAll) {
    MatchSounds::Skater(SoundCue::Jump, 0);
    MatchSounds::Skater(SoundCue::Jump, 3);
    MatchSounds::Skater(SoundCue::Knockdown, 3, 0); // the player knocked a rival down
    MatchSounds::Skater(SoundCue::Push, 0);
    MatchSounds::Skater(SoundCue::Push, 5);
    ASSERT_EQ(output.played.size(), 4u);
    EXPECT_EQ(output.played[0].gain, 1.0f);
    EXPECT_LT(output.played[1].gain, 0.5f);
    EXPECT_EQ(output.played[2].gain, 1.0f);
    EXPECT_EQ(output.played[3].cue, SoundCue::Push);
}

TEST_F(MatchSoundsTest, AClashReportedByBothSkatersSoundsOnce) {
    MatchSounds::Skater(SoundCue::Clash, 2, 5);
    MatchSounds::Skater(SoundCue::Clash, 5, 2); // the other skater's report of the same clash
    EXPECT_EQ(output.played.size(), 1u);
    MatchSounds::Skater(SoundCue::Clash, 0, 3); // another pair in the same frame
    EXPECT_EQ(output.played.size(), 2u);
    Frames(1);
    MatchSounds::Skater(SoundCue::Clash, 3, 0); // the same pair again a frame later
    EXPECT_EQ(output.played.size(), 3u);
}

TEST_F(MatchSoundsTest, QuickTokensRiseUpTheScaleAndALaterOneStartsAgain) {
    for (int i = 0; i < 14; ++i) {
        MatchSounds::Token(SoundCue::TokenIn);
        Frames(6); // 0.1 s apart: one run
    }
    ASSERT_EQ(output.played.size(), 14u);
    EXPECT_EQ(output.played[0].pitch, 1.0f);
    EXPECT_NEAR(output.played[1].pitch, std::exp2(2.0f / 12.0f), 1e-5f);
    EXPECT_NEAR(output.played[7].pitch, 2.0f, 1e-5f); // an octave up on the eighth
    for (size_t i = 1; i < output.played.size(); ++i) {
        EXPECT_GE(output.played[i].pitch, output.played[i - 1].pitch);
    }
    EXPECT_LT(output.played.back().pitch, 2.7f); // capped at the scale's eleventh step
    MatchSounds::Token(SoundCue::TokenOut);      // the other direction runs on its own
    EXPECT_EQ(output.played.back().pitch, 1.0f);
    Frames(60);
    MatchSounds::Token(SoundCue::TokenIn);
    EXPECT_EQ(output.played.back().pitch, 1.0f);
}

// The game's music starts with the logo and runs on, unbroken, through the start view into the
// match; the result has its stinger, then its own quieter music; the next match's load brings
// the game's music back.
TEST_F(MatchSoundsTest, TheMusicRunsFromTheLogoAndTheResultHasItsOwn) {
    MatchSounds::TitleShown();
    MatchSounds::MatchLoading();
    MatchSounds::MatchStarted();
    EXPECT_EQ(output.music, std::vector<MusicCue>{MusicCue::Match}) << "asked for once";
    MatchSounds::MatchEnded(false);
    ASSERT_EQ(output.played.size(), 1u);
    EXPECT_EQ(output.played[0].cue, SoundCue::Loss);
    EXPECT_EQ(output.musicDelay, 1.25f);
    MatchSounds::MatchLoading();
    EXPECT_EQ(output.music,
              (std::vector<MusicCue>{MusicCue::Match, MusicCue::Result, MusicCue::Match}));
    EXPECT_LT(Skater::SoundSet::MusicGain(MusicCue::Result),
              Skater::SoundSet::MusicGain(MusicCue::Match));
}

TEST_F(MatchSoundsTest, WithoutAnOutputNothingIsPlayed) {
    MatchSounds::SetOutput(nullptr);
    MatchSounds::Skater(SoundCue::Jump, 0);
    MatchSounds::Token(SoundCue::TokenIn);
    MatchSounds::ClockTick(3.0f, 1.0f);
    MatchSounds::MatchEnded(true);
    EXPECT_TRUE(output.played.empty());
    EXPECT_TRUE(output.music.empty());
}

// Every clip is made, short, and within full scale; the loops are whole bars at the tempo.
TEST(SoundSetTest, EveryCueHasAShortClipAndTheLoopsAreWholeBars) {
    const Skater::SoundSet set;
    for (int i = 0; i < static_cast<int>(SoundCue::Count); ++i) {
        SCOPED_TRACE(i);
        const auto cue = static_cast<SoundCue>(i);
        ASSERT_FALSE(set.Clip(cue).Empty());
        EXPECT_LE(set.Seconds(cue), 1.5f);
        float peak = 0.0f;
        for (const float sample : set.Clip(cue).samples) {
            peak = std::max(peak, std::abs(sample));
        }
        EXPECT_GT(peak, 0.1f);
        EXPECT_LE(peak, 1.0f);
    }
    EXPECT_EQ(set.Music(MusicCue::None), nullptr);
    const int bar = engine::audio::kSampleRate * 2; // four beats at 120 a minute
    for (const MusicCue music : {MusicCue::Match, MusicCue::Result}) {
        ASSERT_NE(set.Music(music), nullptr);
        EXPECT_EQ(set.Music(music)->Length() % bar, 0);
    }
}

} // namespace
