/*
 * Turns match events into cue and music requests on a single registered output. The hooks are
 * static and share the state below: the output, the two token runs, the last clash and the music
 * last asked for. That state is what merges double clash reports, raises the pitch of token runs
 * and keeps a playing loop from restarting.
 */
#include "game/sound/MatchSounds.h"

#include "engine/core/Time.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace Skater {

namespace {

constexpr float kRivalGain = 0.35f;
constexpr int kTickSeconds = 5;
// Tokens closer together than this make one rising run.
constexpr double kTokenRunGap = 0.6;
// Semitones of the major scale, so a run of tokens stays in the music's key.
constexpr std::array<int, 11> kScaleSteps = {0, 2, 4, 5, 7, 9, 11, 12, 14, 16, 17};

} // namespace

SoundOutput* MatchSounds::ms_output = nullptr;
std::array<MatchSounds::TokenRun, 2> MatchSounds::ms_tokenRuns{};
MatchSounds::ClashHeard MatchSounds::ms_lastClash{};
MusicCue MatchSounds::ms_music = MusicCue::None;

// Forgetting the music lets a new output receive its first request even when the old one was
// already playing the same cue.
void MatchSounds::SetOutput(SoundOutput* output) {
    ms_output = output;
    ms_music = MusicCue::None;
}

void MatchSounds::Music(MusicCue music, float delay) {
    if (ms_output == nullptr || music == ms_music) {
        return;
    }
    ms_music = music;
    ms_output->PlayMusic(music, delay);
}

bool MatchSounds::IsSecondReport(int skaterId, int otherId) {
    // Sorting the ids makes the reports (3, 1) and (1, 3) compare equal. The frame number lets the
    // same pair sound again in a later frame.
    const ClashHeard clash{std::min(skaterId, otherId), std::max(skaterId, otherId),
                           engine::Time::FrameCount()};
    const bool second = clash.lowerId == ms_lastClash.lowerId &&
                        clash.higherId == ms_lastClash.higherId &&
                        clash.frame == ms_lastClash.frame;
    ms_lastClash = clash;
    return second;
}

void MatchSounds::Skater(SoundCue cue, int skaterId, int otherId) {
    if (ms_output == nullptr) {
        return;
    }
    if (cue == SoundCue::Clash && IsSecondReport(skaterId, otherId)) {
        return;
    }
    // The default otherId of -1 never matches kPlayerId, so a cue without a second skater is
    // judged by skaterId alone.
    if (skaterId == kPlayerId || otherId == kPlayerId) {
        ms_output->PlayCue(cue, 1.0f, 1.0f);
    } else if (cue != SoundCue::Push) {
        ms_output->PlayCue(cue, kRivalGain, 1.0f);
    }
}

void MatchSounds::SetVolumes(float effects, float music) {
    if (ms_output != nullptr) {
        ms_output->SetVolumes(effects, music);
    }
}

void MatchSounds::Play(SoundCue cue) {
    if (ms_output != nullptr) {
        ms_output->PlayCue(cue, 1.0f, 1.0f);
    }
}

void MatchSounds::Token(SoundCue cue) {
    if (ms_output == nullptr) {
        return;
    }
    TokenRun& run = ms_tokenRuns[cue == SoundCue::TokenOut ? 0 : 1];
    const double now = engine::Time::UnscaledTime();
    // The gap is measured from the previous token, not from the start of the run. The third token
    // of a run has step 2, which is 4 semitones or a pitch of 2^(4/12), about 1.26; from the
    // eleventh on, the pitch stays at 17 semitones.
    run.step =
        now - run.lastTime < kTokenRunGap ? std::min(run.step + 1, kScaleSteps.size() - 1) : 0;
    run.lastTime = now;
    ms_output->PlayCue(cue, 1.0f, std::exp2(static_cast<float>(kScaleSteps[run.step]) / 12.0f));
}

void MatchSounds::ClockTick(float before, float after) {
    if (ms_output == nullptr || !(after < before)) {
        return;
    }
    // Whole seconds n with before > n >= after, from kTickSeconds down to 1.
    const int highest = std::min(kTickSeconds, static_cast<int>(std::ceil(before)) - 1);
    const int lowest = std::max(1, static_cast<int>(std::ceil(after)));
    for (int second = highest; second >= lowest; --second) {
        ms_output->PlayCue(second == 1 ? SoundCue::LastTick : SoundCue::ClockTick, 1.0f, 1.0f);
    }
}

void MatchSounds::TitleShown() {
    Music(MusicCue::Match);
}

void MatchSounds::MatchLoading() {
    Music(MusicCue::Match);
}

void MatchSounds::MatchStarted() {
    Music(MusicCue::Match);
}

void MatchSounds::MatchEnded(bool playerWon) {
    if (ms_output == nullptr) {
        return;
    }
    const SoundCue cue = playerWon ? SoundCue::Win : SoundCue::Loss;
    ms_output->PlayCue(cue, 1.0f, 1.0f);
    // The delay is the jingle's own length, so the result music waits for it to finish.
    Music(MusicCue::Result, ms_output->CueSeconds(cue));
}

} // namespace Skater
