/*
 * Turns posted commands into mixed 16-bit samples. The public setters sanitise their arguments and
 * push a command; Render first applies the waiting commands, then sums voices and music block by
 * block, ramps the master level and limits the result. Voices, tracks and volumes change only
 * inside Render, which is why they need no lock.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace engine::audio {

namespace {

constexpr float kMusicFadeInSeconds = 0.05f;
constexpr float kMusicFadeOutSeconds = 0.4f;
// A full ramp between 0 and 1 takes 0.02 * 48000 = 960 samples.
constexpr float kMasterRampPerSample = 1.0f / (0.02f * kSampleRate);
// Headroom: a dozen full voices over the music would clip at full scale.
constexpr float kOutputGain = 0.7f;
// Above this level the output bends smoothly towards full scale instead of clipping, so loud
// effects stacking up never crackle.
constexpr float kLimiterKnee = 0.8f;

// An input of 1.0 is 0.2 over the knee and gives 0.8 + 0.2 * 0.2 / 0.4 = 0.9; 1.4 gives 0.95. The
// result never exceeds full scale, so the conversion to int16_t in Render cannot overflow.
float SoftLimit(float sample) {
    const float level = std::abs(sample);
    if (level <= kLimiterKnee) {
        return sample;
    }
    // Slope 1 at the knee, approaching full scale without reaching it.
    constexpr float kRoom = 1.0f - kLimiterKnee;
    const float over = level - kLimiterKnee;
    const float limited = kLimiterKnee + kRoom * over / (over + kRoom);
    return std::copysign(limited, sample);
}

// std::clamp would let NaN through, so anything not finite becomes 0.
float Clamp01(float value) {
    return std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
}

} // namespace

void Mixer::Post(const Command& command) {
    if (!m_commands.Push(command)) {
        ++m_droppedCommands;
    }
}

void Mixer::Play(const AudioClip& clip, float gain, float pitch) {
    // Written as !(gain > 0) so that a NaN gain is rejected too. MixVoices relies on clips not
    // being empty.
    if (clip.Empty() || !(gain > 0.0f) || !std::isfinite(pitch)) {
        return;
    }
    Command command;
    command.type = CommandType::Play;
    command.clip = &clip;
    command.gain = std::min(gain, 4.0f);
    command.pitch = std::clamp(pitch, 1.0f / kMaxPitch, static_cast<float>(kMaxPitch));
    Post(command);
}

void Mixer::PlayMusic(const AudioClip* clip, float gain, float delay) {
    Command command;
    command.type = CommandType::PlayMusic;
    // An empty clip counts as none, because MixMusic reads a sample before it checks the length.
    // The command is still posted, so the current music fades out.
    command.clip = clip != nullptr && !clip->Empty() ? clip : nullptr;
    command.gain = Clamp01(gain);
    // Clamping before the conversion keeps the value in int range: at most 60 * 48000 = 2880000
    // samples.
    command.delaySamples =
        std::isfinite(delay) ? static_cast<int>(std::clamp(delay, 0.0f, 60.0f) * kSampleRate) : 0;
    Post(command);
}

void Mixer::SetMuted(bool muted) {
    Command command;
    command.type = CommandType::Muted;
    command.gain = muted ? 0.0f : 1.0f;
    Post(command);
}

void Mixer::SetEffectsVolume(float volume) {
    Command command;
    command.type = CommandType::EffectsVolume;
    command.gain = Clamp01(volume);
    Post(command);
}

void Mixer::SetMusicVolume(float volume) {
    Command command;
    command.type = CommandType::MusicVolume;
    command.gain = Clamp01(volume);
    Post(command);
}

void Mixer::Apply(const Command& command) {
    switch (command.type) {
    case CommandType::Play:
        StartVoice(command);
        break;
    case CommandType::PlayMusic: {
        // There are two slots, so a track still fading out is dropped here. The current one keeps
        // its fade level and falls from there; one still waiting out its delay ends without
        // sounding.
        MusicTrack& fading = m_music[1];
        fading = m_music[0];
        // From full level this reaches silence in 0.4 * 48000 = 19200 samples, from half level in
        // 9600.
        fading.fadeStep = -1.0f / (kMusicFadeOutSeconds * kSampleRate);
        MusicTrack& next = m_music[0];
        next = MusicTrack{};
        next.clip = command.clip;
        next.gain = command.gain;
        next.delaySamples = command.delaySamples;
        next.fadeStep = 1.0f / (kMusicFadeInSeconds * kSampleRate);
        break;
    }
    case CommandType::Muted:
        m_masterTarget = command.gain;
        break;
    case CommandType::EffectsVolume:
        m_effectsVolume = command.gain;
        break;
    case CommandType::MusicVolume:
        m_musicVolume = command.gain;
        break;
    }
}

void Mixer::StartVoice(const Command& command) {
    Voice* target = nullptr;
    // A free voice ends the search at once. Otherwise, with gains 0.5, 0.2 and 0.2 and serials 1,
    // 7 and 3, the voice with serial 3 is chosen.
    for (Voice& voice : m_voices) {
        if (voice.clip == nullptr) {
            target = &voice;
            break;
        }
        if (target == nullptr || voice.gain < target->gain ||
            (voice.gain == target->gain && voice.serial < target->serial)) {
            target = &voice;
        }
    }
    // Only a strictly louder voice is kept: against a quietest gain of 0.2, a new effect at 0.2
    // replaces it and one at 0.1 is dropped.
    if (target->clip != nullptr && target->gain > command.gain) {
        return; // everything sounding now is louder than this
    }
    target->clip = command.clip;
    target->position = 0.0;
    target->step = command.pitch;
    target->gain = command.gain;
    target->serial = m_nextSerial++;
}

int Mixer::ActiveVoices() const {
    return static_cast<int>(std::count_if(m_voices.begin(), m_voices.end(), [](const Voice& voice) {
        return voice.clip != nullptr;
    }));
}

void Mixer::MixVoices(std::span<float> mix) {
    for (Voice& voice : m_voices) {
        if (voice.clip == nullptr) {
            continue;
        }
        const std::vector<float>& samples = voice.clip->samples;
        // Needs at least one sample, as size() - 1 would wrap round at zero.
        const double last = static_cast<double>(samples.size() - 1);
        const float gain = voice.gain * m_effectsVolume;
        for (float& out : mix) {
            if (voice.position > last) {
                voice.clip = nullptr;
                break;
            }
            // Interpolates between neighbours: position 2.25 between samples 0.4 and 0.8 gives
            // 0.5.
            const auto index = static_cast<size_t>(voice.position);
            const auto fraction = static_cast<float>(voice.position - static_cast<double>(index));
            // The 0 is used only at exactly the last sample, where the fraction is 0; it just
            // avoids reading past the end.
            const float next = index + 1 < samples.size() ? samples[index + 1] : 0.0f;
            out += gain * (samples[index] + (next - samples[index]) * fraction);
            voice.position += voice.step;
        }
    }
}

void Mixer::MixMusic(MusicTrack& track, std::span<float> mix) {
    if (track.clip == nullptr) {
        return;
    }
    const std::vector<float>& samples = track.clip->samples;
    const float gain = track.gain * m_musicVolume;
    for (float& out : mix) {
        // Counted per sample, so the music can start in the middle of a block.
        if (track.delaySamples > 0) {
            --track.delaySamples;
            continue;
        }
        track.fade = std::clamp(track.fade + track.fadeStep, 0.0f, 1.0f);
        // The sign of the step matters: only a track fading out is released at zero.
        if (track.fade <= 0.0f && track.fadeStep < 0.0f) {
            track.clip = nullptr;
            return;
        }
        out += gain * track.fade * samples[static_cast<size_t>(track.position)];
        if (++track.position == track.clip->Length()) {
            track.position = 0;
        }
    }
}

void Mixer::Render(std::span<int16_t> out) {
    Command command;
    // Commands are taken before any mixing, so effects posted between two calls start on the same
    // sample.
    while (m_commands.Pop(command)) {
        Apply(command);
    }
    while (!out.empty()) {
        // m_mix holds 256 samples, so 800 are mixed as 256, 256, 256 and 32.
        const size_t count = std::min(out.size(), m_mix.size());
        const std::span<float> mix(m_mix.data(), count);
        std::fill(mix.begin(), mix.end(), 0.0f);
        MixVoices(mix);
        for (MusicTrack& track : m_music) {
            MixMusic(track, mix);
        }
        for (size_t i = 0; i < count; ++i) {
            // min and max land exactly on the target, so the ramp stops there instead of swinging
            // around it.
            if (m_master < m_masterTarget) {
                m_master = std::min(m_master + kMasterRampPerSample, m_masterTarget);
            } else if (m_master > m_masterTarget) {
                m_master = std::max(m_master - kMasterRampPerSample, m_masterTarget);
            }
            const float sample = SoftLimit(mix[i] * m_master * kOutputGain);
            out[i] = static_cast<int16_t>(std::lround(sample * 32767.0f));
        }
        out = out.subspan(count);
    }
}

} // namespace engine::audio
