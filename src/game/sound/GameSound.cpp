/*
 * Brings the sound up for a run and passes the match's cues and music on to the mixer. Start
 * registers the object as the MatchSounds output; Prepare makes the clips and opens the device, on
 * a worker thread in a native window run; FinishStart completes the job on the main thread once
 * m_prepared is set. Until m_ready is true, effects are dropped, while the music, pause state and
 * volumes are remembered for FinishStart to apply.
 */
#include "game/sound/GameSound.h"

#include "engine/core/Log.h"
#include "persistence/LocalSaveData.h"

#include <utility>

namespace Skater {

// The static hooks lose their pointer first. The worker uses m_device and m_set, and destroying a
// joinable thread terminates the program, so it is joined before Close. Close is explicit because
// m_set is declared after m_device and so is destroyed before it.
GameSound::~GameSound() {
    MatchSounds::SetOutput(nullptr);
    if (m_startThread.joinable()) {
        m_startThread.join();
    }
    m_device.Close();
}

void GameSound::Start(Mode mode, bool muted, Mix mix) {
    m_mode = mode;
    m_mix = mix;
    if (mode == Mode::Off) {
        return;
    }
    if (muted) {
        engine::Log::Info("sound: off (--mute)");
        m_mode = Mode::Off;
        return;
    }
    if (const Brimwick::LocalSaveData* store = Brimwick::LocalSaveData::Instance()) {
        m_settings = Brimwick::SoundSettings::Load(*store);
    }
    MatchSounds::SetOutput(this);
    if (mode == Mode::FrameLocked) {
        Prepare(engine::audio::DeviceMode::FrameLocked);
        FinishStart();
        return;
    }
    m_waitsForFirstFrame = true;
}

void GameSound::FirstFrameShown() {
    // The exchange clears the flag, so a later frame cannot start a second thread.
    if (std::exchange(m_waitsForFirstFrame, false)) {
#ifdef __EMSCRIPTEN__
        // A browser page runs on one thread: the sounds are made between two frames, and
        // the page's audio starts playing at the first touch (browsers wait for a gesture).
        Prepare(engine::audio::DeviceMode::RealTime);
#else
        m_startThread = std::thread([this] { Prepare(engine::audio::DeviceMode::RealTime); });
#endif
    }
}

void GameSound::Prepare(engine::audio::DeviceMode mode) {
    m_set = std::make_unique<SoundSet>();
    if (!m_device.Open(mode, m_deviceError)) {
        m_set.reset();
    }
    // Set on failure too, so that FinishStart runs and reports it. The release store pairs with
    // the acquire load in EndFrame: once that reads true, m_set and m_deviceError are visible
    // there as well.
    m_prepared.store(true, std::memory_order_release);
}

void GameSound::FinishStart() {
    if (m_startThread.joinable()) {
        m_startThread.join();
    }
    if (!m_device.IsOpen()) {
        engine::Log::Warning("sound: no audio device (" + m_deviceError +
                             "); playing without sound");
        MatchSounds::SetOutput(nullptr);
        m_mode = Mode::Off;
        return;
    }
    // Has to come before PlayMusic below, which reaches the mixer only when ready.
    m_ready = true;
    engine::Log::Info(std::string("sound: playing on SDL's ") + m_device.DriverName() +
                      " audio driver" + (m_settings.muted ? " (muted; M unmutes)" : ""));
    ApplySettings();
    m_device.SetPaused(m_paused);
    PlayMusic(m_music, 0.0f);
}

void GameSound::ApplySettings() {
    m_mixer.SetMuted(m_settings.muted);
    // A bus left out of the mix gets volume 0 here, while m_settings keeps the player's value for
    // saving.
    m_mixer.SetEffectsVolume(m_mix == Mix::MusicOnly ? 0.0f : m_settings.effectsVolume);
    m_mixer.SetMusicVolume(m_mix == Mix::EffectsOnly ? 0.0f : m_settings.musicVolume);
}

void GameSound::EndFrame() {
    if (m_mode == Mode::Off) {
        return;
    }
    if (!m_ready) {
        if (m_prepared.load(std::memory_order_acquire)) {
            FinishStart();
        }
        return;
    }
    m_device.EndFrame();
}

void GameSound::SetPaused(bool paused) {
    if (paused == m_paused) {
        return;
    }
    m_paused = paused;
    if (m_ready) {
        m_device.SetPaused(paused);
    }
}

void GameSound::ToggleMute() {
    if (m_mode == Mode::Off) {
        return;
    }
    m_settings.muted = !m_settings.muted;
    m_mixer.SetMuted(m_settings.muted);
    engine::Log::Info(m_settings.muted ? "sound: muted" : "sound: on");
    if (Brimwick::LocalSaveData* store = Brimwick::LocalSaveData::Instance()) {
        m_settings.Store(*store);
        store->Save();
    }
}

void GameSound::PlayCue(SoundCue cue, float gain, float pitch) {
    if (m_ready) {
        // The gains multiply: a rival's 0.35 times the effects' 0.75 gives 0.2625.
        m_mixer.Play(m_set->Clip(cue), gain * SoundSet::EffectsGain(), pitch);
    }
}

void GameSound::PlayMusic(MusicCue music, float delay) {
    // Remembered even when not ready: FinishStart asks again for the latest cue, without its
    // delay.
    m_music = music;
    if (m_ready) {
        m_mixer.PlayMusic(m_set->Music(music), SoundSet::MusicGain(music), delay);
    }
}

void GameSound::SetVolumes(float effects, float music) {
    m_settings.effectsVolume = effects;
    m_settings.musicVolume = music;
    if (m_ready) {
        ApplySettings();
    }
}

float GameSound::CueSeconds(SoundCue cue) const {
    return m_ready ? m_set->Seconds(cue) : 0.0f;
}

} // namespace Skater
