#pragma once

#include "engine/audio/AudioDevice.h"
#include "engine/audio/Mixer.h"
#include "game/sound/MatchSounds.h"
#include "game/sound/SoundSet.h"
#include "persistence/SoundSettings.h"

#include <atomic>
#include <memory>
#include <string>
#include <thread>

namespace Skater {

// The run's sound: the sound set, the mixer and the device, and the player's settings.
//
// A window run makes the sounds and opens the device on a thread of its own once its first
// frame is on screen, so the first frame neither waits for them nor shares the processor
// with them (making them takes about 100 ms of one core); until they are ready the match's
// cues are dropped (and its music waits). A frame-locked run makes both before it returns from
// Start and renders one frame's samples in every EndFrame.
class GameSound final : public SoundOutput {
public:
    enum class Mode { Off, Window, FrameLocked };
    // What a frame-locked run renders: everything, or only one of the two buses.
    enum class Mix { All, EffectsOnly, MusicOnly };

    GameSound() = default;
    ~GameSound() override;
    GameSound(const GameSound&) = delete;
    GameSound& operator=(const GameSound&) = delete;

    // Reads the settings from the save store (defaults without one). `muted` (--mute) makes
    // the run silent without opening a device; it says so once.
    void Start(Mode mode, bool muted, Mix mix = Mix::All);
    // Main thread, after every frame: finishes a window run's start once its thread is done,
    // renders a frame-locked run's frame.
    void EndFrame();
    // The window shows its first frame: a window run starts making its sounds.
    void FirstFrameShown();
    // Focus loss holds the sound; focus gain resumes it.
    void SetPaused(bool paused);
    // The M key: mutes or unmutes and saves the setting.
    void ToggleMute();
    bool IsPlaying() const { return m_ready && m_device.IsOpen(); }
    const Brimwick::SoundSettings& Settings() const { return m_settings; }

    void PlayCue(SoundCue cue, float gain, float pitch) override;
    void PlayMusic(MusicCue music, float delay) override;
    float CueSeconds(SoundCue cue) const override;
    void SetVolumes(float effects, float music) override;

private:
    void Prepare(engine::audio::DeviceMode mode); // any thread
    void FinishStart();                           // main thread
    void ApplySettings();

    Mode m_mode = Mode::Off;
    Mix m_mix = Mix::All;
    Brimwick::SoundSettings m_settings;
    engine::audio::Mixer m_mixer;
    engine::audio::AudioDevice m_device{m_mixer};
    std::unique_ptr<SoundSet> m_set;
    std::string m_deviceError;
    std::thread m_startThread;
    bool m_waitsForFirstFrame = false; // a window run whose thread has not started yet
    std::atomic<bool> m_prepared{false};
    bool m_ready = false; // main thread: the set is made and the device is open
    bool m_paused = false;
    MusicCue m_music = MusicCue::None; // what plays, or would once ready
};

} // namespace Skater
