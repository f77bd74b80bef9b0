/*
 * Builds a sound by adding tones and filtered noise into one sample buffer, then scaling the sum.
 * The constructor fixes the buffer's length; Tone and Noise write through Add, which accumulates,
 * so overlapping sounds mix. Noise draws on a generator whose state carries over from call to
 * call, so the order of Noise calls shapes the result. Finish comes last, because it moves the
 * buffer out.
 */
#include "game/sound/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace Skater {

namespace {

constexpr float kRate = static_cast<float>(engine::audio::kSampleRate);
constexpr float kTwoPi = 2.0f * std::numbers::pi_v<float>;
constexpr float kEndFade = 0.01f;

float WaveValue(SoundSynth::Wave wave, float phase) {
    switch (wave) {
    case SoundSynth::Wave::Sine:
        return std::sin(kTwoPi * phase);
    case SoundSynth::Wave::Triangle:
        // Phase counts cycles, not radians: 0 gives -1, 0.25 gives 0, 0.5 gives 1 and 0.75 gives 0
        // again.
        return 4.0f * std::abs(phase - std::floor(phase + 0.5f)) - 1.0f;
    case SoundSynth::Wave::Square: {
        // A rounded square, tanh(3 sin) in a rational form: bright without the harsh aliasing
        // of a hard edge.
        const float x = 3.0f * std::sin(kTwoPi * phase);
        // At the sine's peak x is 3 and 3 * 36 / 108 is exactly 1, so the wave stays within -1 to
        // 1.
        return x * (27.0f + x * x) / (27.0f + 9.0f * x * x);
    }
    case SoundSynth::Wave::Bell:
        return 0.7f * std::sin(kTwoPi * phase) + 0.3f * std::sin(kTwoPi * phase * 2.76f);
    }
    return 0.0f;
}

} // namespace

SoundSynth::SoundSynth(float seconds, bool loops) : m_loops(loops) {
    m_clip.samples.assign(static_cast<size_t>(std::max(seconds, 0.0f) * kRate), 0.0f);
}

float SoundSynth::NoteHz(int midi) {
    // Twelve semitones double the frequency: 69 gives 440 Hz, 81 gives 880 and 57 gives 220.
    return 440.0f * std::exp2(static_cast<float>(midi - 69) / 12.0f);
}

float SoundSynth::Ramp(float t, float length, float attack) {
    float level = attack > 0.0f && t < attack ? t / attack : 1.0f;
    const float left = length - t;
    // The fade multiplies whatever the attack left: with 5 ms to go the level is halved.
    if (left < kEndFade) {
        level *= std::max(left, 0.0f) / kEndFade;
    }
    return level;
}

void SoundSynth::Add(int index, float value) {
    const int size = m_clip.Length();
    if (size == 0) {
        return;
    }
    if (m_loops) {
        // In a looping clip of 100 samples index 130 lands on 30; a plain clip drops it. The index
        // must not be negative.
        index %= size;
    } else if (index >= size) {
        return;
    }
    m_clip.samples[static_cast<size_t>(index)] += value;
}

float SoundSynth::NextNoise() {
    m_noiseState = m_noiseState * 1664525u + 1013904223u;
    // The top 24 bits divided by 2^23 span 0 to just under 2, which the subtraction shifts to -1
    // to just under 1.
    return static_cast<float>(m_noiseState >> 8) / static_cast<float>(1u << 23) - 1.0f;
}

void SoundSynth::Tone(float start, float length, float fromHz, float toHz, Wave wave, float gain,
                      float attack, float decay) {
    const int first = static_cast<int>(start * kRate);
    const int count = static_cast<int>(length * kRate);
    // The glide and the decay advance by a factor a sample: no exp() in the loop.
    const double glideStep = count > 0 ? std::pow(toHz / fromHz, 1.0 / count) : 1.0;
    // Once the attack is over, `decay` seconds of these steps bring the level to 1/e, about 0.37.
    const double decayStep = decay > 0.0f ? std::exp(-1.0 / (decay * kRate)) : 1.0;
    double hz = fromHz;
    double level = 1.0;
    double phase = 0.0;
    for (int i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / kRate;
        const float ramp = Ramp(t, length, attack);
        Add(first + i,
            gain * ramp * static_cast<float>(level) * WaveValue(wave, static_cast<float>(phase)));
        if (t >= attack) {
            level *= decayStep;
        }
        // The phase is summed step by step because hz changes during a glide; hz * t would jump.
        phase += hz / kRate;
        phase -= std::floor(phase);
        hz *= glideStep;
    }
}

void SoundSynth::Note(float start, float length, int midi, Wave wave, float gain, float attack,
                      float decay) {
    const float hz = NoteHz(midi);
    Tone(start, length, hz, hz, wave, gain, attack, decay);
}

void SoundSynth::Noise(float start, float length, float brightness, float gain, float attack,
                       float decay) {
    const int first = static_cast<int>(start * kRate);
    const int count = static_cast<int>(length * kRate);
    const float k = std::clamp(brightness, 0.01f, 1.0f);
    const double decayStep = decay > 0.0f ? std::exp(-1.0 / (decay * kRate)) : 1.0;
    double level = 1.0;
    float low = 0.0f;
    for (int i = 0; i < count; ++i) {
        const float t = static_cast<float>(i) / kRate;
        // A k of 1 passes the noise unchanged; 0.1 moves a tenth of the way to each new value,
        // which dulls it.
        low += k * (NextNoise() - low);
        Add(first + i, gain * Ramp(t, length, attack) * static_cast<float>(level) * low);
        if (t >= attack) {
            level *= decayStep;
        }
    }
}

engine::audio::AudioClip SoundSynth::Finish(float peak) {
    float loudest = 0.0f;
    for (const float sample : m_clip.samples) {
        loudest = std::max(loudest, std::abs(sample));
    }
    // A silent clip is left as it is, since scaling it would divide by zero.
    if (loudest > 0.0f) {
        const float scale = peak / loudest;
        for (float& sample : m_clip.samples) {
            sample *= scale;
        }
    }
    return std::move(m_clip);
}

} // namespace Skater
