/*
 * Opens an SDL output and feeds it from the mixer by one of two routes. In real time SDL's
 * callback renders straight from the mixer; when frame-locked, EndFrame renders on the main thread
 * and the callback only reads the stream. The presence of m_stream picks the route, so it is
 * created before the device opens and freed after it closes.
 */
#include "engine/audio/AudioDevice.h"

#include <SDL.h>
#include <span>

namespace engine::audio {

namespace {

// A real-time buffer of about 10 ms: short enough that an effect starts with its frame.
constexpr int kRealTimeBufferSamples = 512;
// A frame-locked run may render this many frames ahead of the device.
constexpr int kFrameLockedFramesAhead = 8;
constexpr int kDrainTimeoutMs = 5000;

} // namespace

AudioDevice::~AudioDevice() {
    Close();
}

bool AudioDevice::Open(DeviceMode mode, std::string& error) {
    Close();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    m_mode = mode;
    SDL_AudioSpec wanted{};
    wanted.freq = kSampleRate;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = mode == DeviceMode::FrameLocked ? kSamplesPerFrame : kRealTimeBufferSamples;
    wanted.callback = &AudioDevice::FillCallback;
    wanted.userdata = this;
    if (mode == DeviceMode::FrameLocked) {
        m_stream = std::make_unique<FrameLockedStream>(kSamplesPerFrame * kFrameLockedFramesAhead);
    }
    SDL_AudioSpec obtained{};
    m_device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (m_device == 0) {
        error = SDL_GetError();
        m_stream.reset();
        // Balances the init above here, since Close returns early while m_device is 0.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    // SDL opens a device paused; the callback starts running from here.
    SDL_PauseAudioDevice(m_device, 0);
    return true;
}

void AudioDevice::Close() {
    if (m_device == 0) {
        return;
    }
    // Drain needs the callback still running. It also releases a callback blocked in Read, which
    // closing the device would otherwise wait for.
    if (m_stream) {
        m_stream->Drain(kDrainTimeoutMs);
    }
    SDL_CloseAudioDevice(m_device);
    m_device = 0;
    m_stream.reset();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void AudioDevice::SetPaused(bool paused) {
    // A paused frame-locked device would stop reading, and EndFrame would block once the stream
    // was full.
    if (m_device != 0 && m_mode == DeviceMode::RealTime) {
        SDL_PauseAudioDevice(m_device, paused ? 1 : 0);
    }
}

void AudioDevice::EndFrame() {
    if (m_device == 0 || !m_stream) {
        return;
    }
    m_mixer.Render(m_frame);
    m_stream->Write(m_frame);
}

const char* AudioDevice::DriverName() const {
    const char* name = m_device != 0 ? SDL_GetCurrentAudioDriver() : nullptr;
    return name != nullptr ? name : "none";
}

void AudioDevice::FillCallback(void* self, uint8_t* stream, int length) {
    auto* device = static_cast<AudioDevice*>(self);
    // SDL gives the length in bytes: 1600 bytes are 800 samples.
    const std::span<int16_t> out(reinterpret_cast<int16_t*>(stream),
                                 static_cast<size_t>(length) / sizeof(int16_t));
    if (device->m_stream) {
        device->m_stream->Read(out);
    } else {
        device->m_mixer.Render(out);
    }
}

} // namespace engine::audio
