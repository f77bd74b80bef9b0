#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/CommandQueue.h"

#include <array>
#include <cstdint>
#include <span>

namespace engine::audio {

// Mixes effects and one looping music track into 16-bit mono samples.
//
// The main thread only posts commands (Play, PlayMusic, the volumes); Render runs on the
// mixing thread (the device's callback, or the main thread in a frame-locked run), takes the
// commands posted so far and mixes. Nothing here allocates after construction, so playing
// an effect costs one ring slot. At most kMaxVoices effects sound at once: a new one takes
// the quietest voice (the oldest of equally quiet ones), or is dropped when every voice is
// louder than it.
class Mixer {
public:
    static constexpr int kMaxVoices = 12;
    static constexpr int kMaxPitch = 4;

    // Main thread. `gain` scales the clip before the effects volume; `pitch` (0.25 to 4)
    // plays it faster and higher. The clip must outlive the mixer's use of it.
    void Play(const AudioClip& clip, float gain, float pitch = 1.0f);
    // Main thread. Fades the current music out and loops `clip` at `gain` from `delay`
    // seconds on; nullptr only fades out.
    void PlayMusic(const AudioClip* clip, float gain, float delay = 0.0f);
    void SetMuted(bool muted);
    void SetEffectsVolume(float volume);
    void SetMusicVolume(float volume);
    // Posts that failed because the ring was full (the mixing thread stopped taking them).
    int DroppedCommands() const { return m_droppedCommands; }

    // Mixing thread: fills `out` with the next samples.
    void Render(std::span<int16_t> out);
    // Mixing thread (or after it stopped): effects sounding now.
    int ActiveVoices() const;

private:
    enum class CommandType : uint8_t { Play, PlayMusic, Muted, EffectsVolume, MusicVolume };
    struct Command {
        CommandType type = CommandType::Play;
        const AudioClip* clip = nullptr;
        float gain = 0.0f;
        float pitch = 1.0f;
        int delaySamples = 0;
    };
    struct Voice {
        const AudioClip* clip = nullptr;
        double position = 0.0;
        double step = 1.0;
        float gain = 0.0f;
        uint64_t serial = 0; // start order: smaller is older
    };
    // A music track; while one fades in, the one before it fades out.
    struct MusicTrack {
        const AudioClip* clip = nullptr;
        int position = 0;
        int delaySamples = 0;
        float gain = 0.0f;
        float fade = 0.0f;     // 0 to 1
        float fadeStep = 0.0f; // per sample; negative while fading out
    };
    static constexpr int kBlock = 256;

    void Post(const Command& command);
    void Apply(const Command& command);
    void StartVoice(const Command& command);
    void MixVoices(std::span<float> mix);
    void MixMusic(MusicTrack& track, std::span<float> mix);

    CommandQueue<Command, 256> m_commands;
    int m_droppedCommands = 0; // main thread

    // Mixing thread from here on.
    std::array<Voice, kMaxVoices> m_voices{};
    std::array<MusicTrack, 2> m_music{}; // [0] current, [1] fading out
    std::array<float, kBlock> m_mix{};
    uint64_t m_nextSerial = 1;
    float m_effectsVolume = 1.0f;
    float m_musicVolume = 1.0f;
    float m_master = 1.0f; // ramps towards m_masterTarget so muting never clicks
    float m_masterTarget = 1.0f;
};

} // namespace engine::audio
