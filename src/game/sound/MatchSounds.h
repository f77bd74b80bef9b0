#pragma once

#include "game/sound/SoundCue.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace Skater {

// Where the match's sounds go: implemented by GameSound when a run plays sound.
class SoundOutput {
public:
    virtual ~SoundOutput() = default;
    virtual void PlayCue(SoundCue cue, float gain, float pitch) = 0;
    virtual void PlayMusic(MusicCue music, float delay) = 0;
    // How long `cue` lasts, in seconds (0 while the sounds are not made yet).
    virtual float CueSeconds(SoundCue cue) const = 0;
    // The player moved a volume slider (0 to 1 each): heard from the next sample on.
    virtual void SetVolumes(float /*effects*/, float /*music*/) {}
};

// The one-line hooks the match calls where a sound starts. Without an output (headless runs,
// tests) every call returns at once; with one, a call posts one command to the mixer and
// allocates nothing. Sound only listens: nothing here feeds back into the match.
class MatchSounds {
public:
    static constexpr int kPlayerId = 0;

    static void SetOutput(SoundOutput* output);

    // A skater's effect, at full level for the player's own (or when `otherId` is the player),
    // quieter for the rivals'; a rival's push strokes are not heard at all.
    static void Skater(SoundCue cue, int skaterId, int otherId = -1);
    // An effect of the whole match (the crown).
    static void Play(SoundCue cue);
    // A stolen-score token leaving or arriving; each token of a quick run sounds a step of
    // the major scale higher than the one before.
    static void Token(SoundCue cue);
    // The clock went from `before` to `after` seconds left: a tick for each of the last five
    // whole seconds it crossed.
    static void ClockTick(float before, float after);

    // The pause menu's sliders; the caller keeps the settings in the save store.
    static void SetVolumes(float effects, float music);

    // The game's music plays from the logo on, through the start view and the match; the
    // result has its own, and the next match's load brings the game's back.
    static void TitleShown();
    static void MatchLoading();
    static void MatchStarted();
    static void MatchEnded(bool playerWon);

private:
    // A run of tokens in one direction: when its last one sounded and how high it has gone.
    struct TokenRun {
        double lastTime = -1.0e9;
        size_t step = 0;
    };

    // The last clash heard: both skaters of a clash report it in the same frame, and the
    // two reports make one sound.
    struct ClashHeard {
        int lowerId = -1;
        int higherId = -1;
        uint64_t frame = 0;
    };
    static bool IsSecondReport(int skaterId, int otherId);
    // Asks for `music` unless it is the music already asked for (which would restart it).
    static void Music(MusicCue music, float delay = 0.0f);

    static SoundOutput* ms_output;
    static std::array<TokenRun, 2> ms_tokenRuns; // leaving, arriving
    static ClashHeard ms_lastClash;
    static MusicCue ms_music; // the music last asked of the output
};

} // namespace Skater
