#include "app/FrameRunner.h"

#include "app/KeyAndPadStick.h"
#include "engine/platform/Input.h"

#include <algorithm>

namespace app {

float HeadlessRunner::NextFrameTime() const {
    return m_nextRecordedFrame < m_recordedFrames.size()
               ? m_recordedFrames[m_nextRecordedFrame].deltaTime
               : kFrameTime;
}

void HeadlessRunner::Step() {
    const float deltaTime = NextFrameTime();
    double realtime = -1.0; // the engine's own: the sum of the frame times
    engine::Platform& platform = engine::Platform::Instance();
    if (m_nextRecordedFrame < m_recordedFrames.size()) {
        const engine::RecordedFrame& frame = m_recordedFrames[m_nextRecordedFrame++];
        realtime = frame.realtimeSinceStartup;
        if (frame.screenWidth > 0) {
            // The window was resized before this frame: the game's screen follows as it did.
            platform.SetScreenSize(frame.screenWidth, frame.screenHeight);
        }
    }
    engine::InputState& input = platform.GetInput();
    input.BeginFrame(deltaTime);
    if (m_script) {
        // The frame about to run reads this time on its clock (which caps a long frame).
        const engine::TimeState& clock = m_engine.Clock();
        const float advance = std::min(std::max(deltaTime, 0.0f), clock.maximumDeltaTime);
        m_script->ApplyUntil(clock.unscaledTime + advance, input);
    }
    if (m_inputSource) {
        m_inputSource(input);
    }
    SteerWithKeysAndPads(input);
    m_engine.RunFrame(deltaTime, realtime);
    if (m_observer) {
        m_observer();
    }
}

void HeadlessRunner::Run(int64_t frameLimit) {
    for (int64_t frame = 0; frame < frameLimit && !m_engine.QuitRequested(); ++frame) {
        Step();
    }
}

} // namespace app
