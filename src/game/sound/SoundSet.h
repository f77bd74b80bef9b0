#pragma once

#include "engine/audio/AudioClip.h"
#include "game/sound/SoundCue.h"

#include <array>
#include <cstddef>

namespace Skater {

// The game's sounds, synthesised when the set is made (a few tens of milliseconds, so it is
// made off the main thread): every effect and both music loops in C major at 120 beats a
// minute. Nothing changes once made.
class SoundSet {
public:
    static constexpr float kBeatsPerMinute = 120.0f;

    SoundSet();

    const engine::audio::AudioClip& Clip(SoundCue cue) const {
        return m_effects[static_cast<std::size_t>(cue)];
    }
    // nullptr for MusicCue::None.
    const engine::audio::AudioClip* Music(MusicCue music) const;
    // The music's own level: the result's loop is quieter than the match's.
    static float MusicGain(MusicCue music);
    // Every effect's gain: what keeps the effects and the music near the same level.
    static float EffectsGain();
    // How long `cue` lasts, in seconds.
    float Seconds(SoundCue cue) const;

private:
    std::array<engine::audio::AudioClip, static_cast<std::size_t>(SoundCue::Count)> m_effects;
    engine::audio::AudioClip m_matchMusic;
    engine::audio::AudioClip m_resultMusic;
};

} // namespace Skater
