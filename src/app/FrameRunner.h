#pragma once

#include "engine/core/Engine.h"
#include "engine/platform/InputRecording.h"
#include "engine/platform/InputScript.h"

#include <functional>
#include <optional>
#include <vector>

namespace app {

// Something that wants to see each frame after the engine ran it (the trace writer, ...).
using FrameObserver = std::function<void()>;

// Runs the engine without a window: a virtual clock at a fixed frame time, input from an
// optional script, until `frameLimit` frames have run or the application asks to quit.
class HeadlessRunner {
public:
    static constexpr float kFrameTime = 1.0f / 60.0f;

    HeadlessRunner(engine::Engine& engine, std::optional<engine::InputScript> script)
        : m_engine(engine), m_script(std::move(script)) {}

    void SetObserver(FrameObserver observer) { m_observer = std::move(observer); }
    // Adds input of its own (a bot) after the script's, before each frame runs.
    void SetInputSource(std::function<void(engine::InputState&)> source) {
        m_inputSource = std::move(source);
    }
    // Runs these frames first, as a recording of a window run gives them (with the screen's
    // resizes), and then frames of the fixed frame time.
    void SetRecordedFrames(std::vector<engine::RecordedFrame> frames) {
        m_recordedFrames = std::move(frames);
    }
    // The length of the frame that Step runs next.
    float NextFrameTime() const;
    // Runs one frame: the input of the frame's time and of the input source, then (as in the
    // window) the stick that keys and pads make, then the engine's frame.
    void Step();
    void Run(int64_t frameLimit);

private:
    engine::Engine& m_engine;
    std::optional<engine::InputScript> m_script;
    FrameObserver m_observer;
    std::function<void(engine::InputState&)> m_inputSource;
    std::vector<engine::RecordedFrame> m_recordedFrames;
    size_t m_nextRecordedFrame = 0;
};

} // namespace app
