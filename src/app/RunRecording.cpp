#include "app/RunRecording.h"

#include "app/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/match/SimulationVersion.h"

#include <utility>

namespace app {

RunRecording::RunRecording(const Options& options) {
    m_header.version = Skater::kSimulationVersion;
    m_header.screenWidth = options.screenWidth;
    m_header.screenHeight = options.screenHeight;
    m_header.touch = options.touch;
}

bool RunRecording::OpenFile(const std::string& path, uint64_t seed, const std::string& scene,
                            bool realClock) {
    const engine::Platform& platform = engine::Platform::Instance();
    // The screen the run really has: a window shrunk to fit the display has a smaller one.
    m_header.screenWidth = platform.ScreenWidth();
    m_header.screenHeight = platform.ScreenHeight();
    m_header.seed = seed;
    m_header.scene = scene;
    m_askedFor = true;
    return m_recorder.Open(path, m_header, realClock);
}

void RunRecording::MatchLoading() {
    if (m_matchFolder.empty()) {
        return;
    }
    engine::Platform& platform = engine::Platform::Instance();
    m_header.screenWidth = platform.ScreenWidth();
    m_header.screenHeight = platform.ScreenHeight();
    // A load at the end of a frame: that frame belongs to the match before.
    const engine::TimeState& clock = engine::Engine::Instance().Clock();
    m_header.clock.reset();
    if (clock.frameCount > 0) {
        m_header.clock = clock;
        m_loadEndsAFrame = true;
    }
    m_header.seed =
        (static_cast<uint64_t>(engine::Random::NextBits()) << 32) ^ engine::Random::NextBits();
    m_header.scene = MatchSceneName();
    engine::Random::InitState(m_header.seed);
    const std::string path = m_matchFolder + "/last-match.txt";
    if (!m_recorder.Open(path, m_header, true, engine::OutputFile::Place::DataFolder)) {
        engine::Log::Warning("cannot write the match recording " + path);
    } else if (m_header.clock) {
        // What is held at the load stays held into the match: its replay starts so too.
        m_recorder.WriteHeld(platform.GetInput(), clock.unscaledTime);
    }
}

void RunRecording::AfterFrame(const engine::TimeState& clock,
                              const std::function<uint64_t()>& stateHash) {
    // The frame that loaded a recorded match belongs to the match before.
    if (std::exchange(m_loadEndsAFrame, false) || !m_recorder.IsOpen()) {
        return;
    }
    const engine::Platform& platform = engine::Platform::Instance();
    m_recorder.EndFrame(clock, platform.ScreenWidth(), platform.ScreenHeight());
    if (m_recorder.CheckDue(clock)) {
        m_recorder.WriteCheck(clock, stateHash());
    }
}

bool RunRecording::Finish() {
    const bool written = m_recorder.Close();
    return written || !m_askedFor;
}

} // namespace app
