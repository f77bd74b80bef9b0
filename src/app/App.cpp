#include "app/App.h"

#include "app/Autopilot.h"
#include "app/FrameRunner.h"
#include "app/ReplayCheck.h"
#include "app/RunRecording.h"
#include "app/RunSetup.h"
#include "app/Scenes.h"
#include "app/TraceWriter.h"
#include "app/WindowRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "game/match/Analytics.h"
#include "game/sound/GameSound.h"
#include "persistence/DataFolder.h"
#include "persistence/DataFolderLock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

namespace app {

namespace {

using SteadyClock = std::chrono::steady_clock;

// Takes the run's final headless state, not options.headless, which stays false when a missing
// display forces a headless run. Without a window, sound runs only if a mix was named.
Skater::GameSound::Mode SoundMode(const Options& options, bool headless) {
    if (!headless) {
        return Skater::GameSound::Mode::Window;
    }
    return options.audioMix.empty() ? Skater::GameSound::Mode::Off
                                    : Skater::GameSound::Mode::FrameLocked;
}

// Text other than the two names gives All, so the empty mix of a window run plays everything.
Skater::GameSound::Mix SoundMix(const std::string& mix) {
    return mix == "effects" ? Skater::GameSound::Mix::EffectsOnly
           : mix == "music" ? Skater::GameSound::Mix::MusicOnly
                            : Skater::GameSound::Mix::All;
}

// What every runner does after each frame it ran: the recording, the replay's checks, the
// trace, the frame-locked sound and the bot's report.
class RunObserver {
public:
    RunObserver(engine::Engine& engine, RunRecording& recording, ReplayCheck& replayCheck,
                TraceWriter& trace, Skater::GameSound& sound, Autopilot* autopilot)
        : m_engine(engine), m_recording(recording), m_replayCheck(replayCheck), m_trace(trace),
          m_sound(sound), m_autopilot(autopilot) {}

    void AfterFrame() {
        m_recording.AfterFrame(m_engine.Clock(), m_stateHash);
        if (m_failure.empty() &&
            !m_replayCheck.AfterFrame(m_engine.Clock().frameCount, m_stateHash, m_failure)) {
            m_engine.RequestQuit();
        }
        m_trace.WriteFrame();
        m_sound.EndFrame();
        if (m_autopilot != nullptr) {
            m_autopilot->AfterFrame();
        }
    }
    // Why the run stopped early (its replay differs from the recording); empty otherwise.
    const std::string& Failure() const { return m_failure; }

private:
    engine::Engine& m_engine;
    RunRecording& m_recording;
    ReplayCheck& m_replayCheck;
    TraceWriter& m_trace;
    Skater::GameSound& m_sound;
    Autopilot* m_autopilot;
    // Computed only for the frames a check line names.
    const std::function<uint64_t()> m_stateHash = TraceStateHash;
    std::string m_failure;
};

// The bot's input before each frame, when the run has one.
std::function<void(engine::InputState&)> InputSource(Autopilot* autopilot) {
    if (autopilot == nullptr) {
        return {};
    }
    return [autopilot](engine::InputState& input) { autopilot->BeforeFrame(input); };
}

int64_t HeadlessFrames(const Options& options) {
    if (options.frames) {
        return *options.frames;
    }
    if (options.seconds) {
        return static_cast<int64_t>(std::llround(*options.seconds / HeadlessRunner::kFrameTime));
    }
    return 60 * 60;
}

// Steps the run at the fixed frame time and writes the frame at --at as a PNG.
int RunScreenshot(engine::Engine& engine, WindowRunner& window, RunSetup& setup,
                  Autopilot* autopilot) {
    HeadlessRunner runner(engine, std::move(setup.script));
    runner.SetInputSource(InputSource(autopilot));
    std::string error;
    const bool written =
        window.Capture(runner, setup.options.screenshotAt, setup.options.screenshotFile, error);
    engine.SendQuit();
    if (setup.options.stats) {
        std::fputs(window.Stats().Report().c_str(), stdout);
    }
    if (!written) {
        std::fprintf(stderr, "skater: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

void RunHeadless(engine::Engine& engine, RunSetup& setup, RunObserver& observer,
                 Autopilot* autopilot, SteadyClock::time_point startTime,
                 RenderStatsRecorder& stats) {
    HeadlessRunner runner(engine, std::move(setup.script));
    runner.SetRecordedFrames(std::move(setup.recordedFrames));
    runner.SetInputSource(InputSource(autopilot));
    bool firstFrameRun = false;
    runner.SetObserver([&] {
        observer.AfterFrame();
        if (!std::exchange(firstFrameRun, true)) {
            stats.SetStartupMilliseconds(
                std::chrono::duration<double, std::milli>(SteadyClock::now() - startTime).count(),
                RenderStatsRecorder::FirstFrame::Run);
        }
    });
    runner.Run(HeadlessFrames(setup.options));
}

void RunWindow(engine::Engine& engine, WindowRunner& window, RunSetup& setup, RunObserver& observer,
               Autopilot* autopilot, Skater::GameSound& sound) {
    window.SetInputSource(InputSource(autopilot));
    window.SetSound(&sound);
    window.SetObserver([&observer] { observer.AfterFrame(); });
    window.SetFrameRate(setup.options.framesPerSecond);
    if (!setup.options.replayFile.empty()) {
        HeadlessRunner runner(engine, std::move(setup.script));
        runner.SetRecordedFrames(std::move(setup.recordedFrames));
        window.Replay(runner);
    } else {
        window.SetRunLimit(setup.options.frames, setup.options.seconds);
        window.Run();
    }
}

// The first scene the options ask for, or an empty name (with the line said) when the engine
// has no such scene.
std::string FirstScene(const engine::Engine& engine, const Options& options) {
    std::string scene = options.boot            ? BootSceneName()
                        : options.scene.empty() ? FirstSceneName()
                                                : options.scene;
    if (engine.HasScene(scene)) {
        return scene;
    }
    std::string known;
    for (const std::string& name : engine.SceneNames()) {
        known += (known.empty() ? "" : ", ") + name;
    }
    std::fprintf(stderr, "skater: unknown scene \"%s\" (known scenes: %s)\n", scene.c_str(),
                 known.c_str());
    return {};
}

// Whether the run goes without a window: asked for, or (said in one line) no display to show
// one on. A screenshot always draws, off screen if it must.
bool RunsHeadless(const Options& options) {
    if (options.headless || !options.screenshotFile.empty()) {
        return options.headless;
    }
    std::string why;
    if (!WindowRunner::DisplayAvailable(why)) {
        std::fprintf(stderr, "skater: no display (%s); running headless\n", why.c_str());
        return true;
    }
    return false;
}

bool OpenWindow(WindowRunner& window, const Options& options, SteadyClock::time_point startTime) {
    std::string error;
    if (!window.Open(options, error)) {
        std::fprintf(stderr, "skater: cannot open the game window: %s\n", error.c_str());
        return false;
    }
    window.SetStartTime(startTime);
    if (!options.replayFile.empty()) {
        // The recorded screen, not the window's, so the canvas lays out as it did.
        engine::Platform::Instance().SetScreenSize(options.screenWidth, options.screenHeight);
    }
    return true;
}

// The exit code of a run that played to its end: 2 when its replay differed from the
// recording, 1 when an output the command line asked for did not get all its lines (each
// named), else 0.
int EndOfRun(const RunObserver& observer, TraceWriter& trace, RunRecording& recording,
             const Options& options) {
    if (!observer.Failure().empty()) {
        std::fprintf(stderr, "skater: %s\n", observer.Failure().c_str());
        return 2;
    }
    std::string unwritten;
    const auto note = [&unwritten](bool written, const std::string& what) {
        if (!written) {
            unwritten += (unwritten.empty() ? "" : ", ") + what;
        }
    };
    note(trace.Close(), "the trace " + options.traceFile);
    note(recording.Finish(), "the recording " + options.recordFile);
    note(options.logFile.empty() || !engine::Log::FileFailed(), "the log " + options.logFile);
    if (!unwritten.empty()) {
        std::fprintf(stderr, "skater: the run could not write %s in full\n", unwritten.c_str());
        return 1;
    }
    return 0;
}

} // namespace

int RunApp(const Options& commandLine) noexcept {
    const auto startTime = SteadyClock::now();
    std::optional<RunSetup> set = SetUpRun(commandLine);
    if (!set) {
        return 2;
    }
    RunSetup& setup = *set;
    const Options& options = setup.options;
    engine::Platform& platform = engine::Platform::Instance();

    RunRecording recording(options);
    engine::Engine engine;
    RegisterScenes(engine, [&recording] { recording.MatchLoading(); });
    const std::string firstScene = FirstScene(engine, options);
    if (firstScene.empty()) {
        return 2;
    }
    // Only a run that starts touches the data folder, and only one game at a time.
    Brimwick::DataFolderLock dataFolderLock;
    if (std::string error; !Brimwick::DataFolder::Prepare(error) ||
                           !dataFolderLock.Acquire(Brimwick::DataFolder::Path(), error)) {
        std::fprintf(stderr, "skater: %s\n", error.c_str());
        return 2;
    }
    const std::string& dataFolder = Brimwick::DataFolder::Path();
    if (!dataFolder.empty()) {
        Skater::Analytics::SetService(
            std::make_shared<Skater::JsonLinesAnalytics>(dataFolder + "/analytics.jsonl"));
    }
    const bool headless = RunsHeadless(options);
    const bool screenshot = !options.screenshotFile.empty();
    // A window run that records nothing else keeps its last match.
    if ((!headless || options.recordMatches) && !screenshot && options.recordFile.empty() &&
        options.replayFile.empty() && !dataFolder.empty()) {
        recording.RecordMatchesInto(dataFolder);
    }
    platform.GetInput().SetObserver(
        [&recording](const engine::InputEvent& event) { recording.Observe(event); });
    // The input outlives this run's recording: it stops seeing events however the run ends.
    struct StopObserving {
        ~StopObserving() { engine::Platform::Instance().GetInput().SetObserver({}); }
    } stopObserving;
    WindowRunner window(engine);
    if (!headless && !dataFolder.empty()) {
        window.SetSettingsFile(dataFolder + "/" + WindowSettings::kFileName);
    }
    if (!headless && !OpenWindow(window, options, startTime)) {
        return 1;
    }
    // Once the window has its size: the recording's screen is the one the run really has.
    if (!options.recordFile.empty() &&
        !recording.OpenFile(options.recordFile, *options.seed, firstScene, !headless)) {
        std::fprintf(stderr, "skater: cannot write the recording %s\n", options.recordFile.c_str());
        return 2;
    }

    TraceWriter trace;
    if (!options.traceFile.empty() && !trace.Open(options.traceFile)) {
        std::fprintf(stderr, "skater: cannot write the trace file %s\n", options.traceFile.c_str());
        return 2;
    }
    Autopilot bot;
    Autopilot* const autopilot = options.autopilot ? &bot : nullptr;

    if (setup.recordedClock) {
        engine.Clock() = *setup.recordedClock;
        // The input held when the recorded match loaded: in place before its first frame.
        if (setup.script) {
            setup.script->ApplyUntil(setup.recordedClock->unscaledTime, platform.GetInput());
        }
    }
    engine.Start(firstScene);
    if (screenshot) {
        return RunScreenshot(engine, window, setup, autopilot);
    }
    // After the window (it goes first) and the engine's start (the save store is loaded).
    Skater::GameSound sound;
    sound.Start(SoundMode(options, headless), options.mute, SoundMix(options.audioMix));
    ReplayCheck replayCheck(options.replayFile, std::move(setup.checks));
    RunObserver observer(engine, recording, replayCheck, trace, sound, autopilot);
    RenderStatsRecorder headlessStats;
    if (headless) {
        RunHeadless(engine, setup, observer, autopilot, startTime, headlessStats);
    } else {
        RunWindow(engine, window, setup, observer, autopilot, sound);
    }
    engine.SendQuit();
    if (options.stats) {
        std::fputs((headless ? headlessStats : window.Stats()).Report().c_str(), stdout);
    }
    return EndOfRun(observer, trace, recording, options);
}

} // namespace app
