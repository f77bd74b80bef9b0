#include "app/FrameRunner.h"

#include "engine/platform/Input.h"

namespace app {

void HeadlessRunner::Step() {
    engine::InputState& input = engine::Platform::Instance().GetInput();
    input.BeginFrame(kFrameTime);
    if (m_script) {
        // The frame about to run reads this time on its clock.
        const double frameTime = m_engine.Clock().unscaledTime + kFrameTime;
        m_script->ApplyUntil(frameTime, input);
    }
    if (m_inputSource) {
        m_inputSource(input);
    }
    m_engine.RunFrame(kFrameTime);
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
