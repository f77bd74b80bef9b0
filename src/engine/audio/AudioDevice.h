#pragma once

#include "engine/audio/FrameLockedStream.h"
#include "engine/audio/Mixer.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace engine::audio {

// How a device gets its samples.
enum class DeviceMode {
    // SDL's audio thread asks the mixer for samples as it plays them (a window run).
    RealTime,
    // The main thread renders exactly one frame's samples (kSamplesPerFrame) per game frame
    // and the device plays them in order, waiting for the game rather than inventing silence:
    // sample n belongs to frame n / kSamplesPerFrame. For headless runs that record the output
    // (SDL_AUDIODRIVER=disk).
    FrameLocked,
};

// An SDL audio output playing one mixer: 48 kHz, 16-bit, mono (SDL converts when the
// hardware wants something else).
class AudioDevice {
public:
    static constexpr int kSamplesPerFrame = kSampleRate / 60;

    explicit AudioDevice(Mixer& mixer) : m_mixer(mixer) {}
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Starts SDL's audio and plays; false with a one-line reason when there is no device.
    // May run on another thread than the main one (it can take a while).
    bool Open(DeviceMode mode, std::string& error);
    bool IsOpen() const { return m_device != 0; }
    // Stops the output; a frame-locked device first plays what the game rendered.
    void Close();
    // Holds the output (focus loss) and resumes it where it stopped.
    void SetPaused(bool paused);
    // Main thread, once per game frame: a frame-locked device renders and queues the frame's
    // samples. Nothing for a real-time device.
    void EndFrame();
    const char* DriverName() const;

private:
    static void FillCallback(void* self, uint8_t* stream, int length);

    Mixer& m_mixer;
    DeviceMode m_mode = DeviceMode::RealTime;
    uint32_t m_device = 0;
    std::unique_ptr<FrameLockedStream> m_stream;
    std::array<int16_t, kSamplesPerFrame> m_frame{};
};

} // namespace engine::audio
