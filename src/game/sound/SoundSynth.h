#pragma once

#include "engine/audio/AudioClip.h"

#include <cstdint>

namespace Skater {

// The few instruments the game's sounds are made of, written into a clip by start time and
// length in seconds. A looping clip wraps what runs past its end back to its start, so a
// note's tail carries over the loop point without a click.
class SoundSynth {
public:
    enum class Wave { Sine, Triangle, Square, Bell };

    // An empty clip `seconds` long.
    SoundSynth(float seconds, bool loops);

    // A tone gliding from `fromHz` to `toHz`: a linear attack, then an exponential decay with
    // time constant `decay` (0 holds it), faded out over the last 10 ms.
    void Tone(float start, float length, float fromHz, float toHz, Wave wave, float gain,
              float attack, float decay);
    // A note by its MIDI number (60 is middle C).
    void Note(float start, float length, int midi, Wave wave, float gain, float attack,
              float decay);
    // Noise through a one-pole low-pass at `brightness` (0 dull to 1 white), with the same
    // envelope as Tone.
    void Noise(float start, float length, float brightness, float gain, float attack, float decay);
    // Scales the clip so its loudest sample is `peak` and hands it over.
    engine::audio::AudioClip Finish(float peak);

    static float NoteHz(int midi);

private:
    // The attack's rise and the fade at the end; the decay is applied by the caller.
    static float Ramp(float t, float length, float attack);
    void Add(int index, float value);
    float NextNoise();

    engine::audio::AudioClip m_clip;
    bool m_loops = false;
    uint32_t m_noiseState = 0x9e3779b9u; // its own generator, never the match's
};

} // namespace Skater
