#include "app/App.h"

#include "app/Autopilot.h"
#include "app/FrameRunner.h"
#include "app/InputScriptPass.h"
#include "app/Scenes.h"
#include "app/TraceWriter.h"
#include "app/WindowRunner.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputRecording.h"
#include "game/match/Analytics.h"
#include "game/sound/GameSound.h"
#include "persistence/DataFolder.h"
#include "util/SystemLanguage.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <random>
#include <utility>

namespace app {

namespace {

uint64_t EntropySeed() {
    std::random_device device;
    return (static_cast<uint64_t>(device()) << 32) ^ device();
}

// A replay runs with what its recording's header says instead of the command line's.
void ApplyRecordingHeader(const engine::RecordingHeader& header, Options& options) {
    options.seed = header.seed;
    options.screenWidth = header.screenWidth;
    options.screenHeight = header.screenHeight;
    options.touch = header.touch;
    options.scene = header.scene;
    options.boot = false;
}

Skater::GameSound::Mode SoundMode(const Options& options, bool headless) {
    if (!headless) {
        return Skater::GameSound::Mode::Window;
    }
    return options.audioMix.empty() ? Skater::GameSound::Mode::Off
                                    : Skater::GameSound::Mode::FrameLocked;
}

Skater::GameSound::Mix SoundMix(const std::string& mix) {
    return mix == "effects" ? Skater::GameSound::Mix::EffectsOnly
           : mix == "music" ? Skater::GameSound::Mix::MusicOnly
                            : Skater::GameSound::Mix::All;
}

} // namespace

int RunApp(const Options& commandLine) noexcept {
    const auto startTime = std::chrono::steady_clock::now();
    Options options = commandLine;
    std::optional<engine::InputScript> script;
    std::vector<engine::RecordedFrame> recordedFrames;
    std::optional<engine::TimeState> recordedClock;
    if (!options.replayFile.empty()) {
        std::string error;
        auto recording = engine::Recording::Load(options.replayFile, error);
        if (!recording) {
            std::fprintf(stderr, "skater: %s\n", error.c_str());
            return 2;
        }
        ApplyRecordingHeader(recording->header, options);
        script = std::move(recording->script);
        recordedFrames = std::move(recording->frames);
        recordedClock = recording->header.clock;
    }
    // A recording names its seed, so a recorded run always has one.
    if (!options.seed && !options.recordFile.empty()) {
        options.seed = EntropySeed();
    }
    if (!options.logFile.empty() && !engine::Log::SetFile(options.logFile)) {
        std::fprintf(stderr, "skater: cannot open the log file %s\n", options.logFile.c_str());
        return 2;
    }
    if (options.seed) {
        engine::Random::InitState(*options.seed);
    } else {
        engine::Random::InitFromEntropy();
    }

    if (!options.language.empty()) {
        BaseSystem::DeviceLanguage::SetOverride(BaseSystem::ParseLanguage(options.language));
    }
    if (!options.dataDir.empty()) {
        std::error_code error;
        std::filesystem::create_directories(options.dataDir, error);
        if (error) {
            std::fprintf(stderr, "skater: cannot make the data folder %s (%s)\n",
                         options.dataDir.c_str(), error.message().c_str());
            return 2;
        }
        Brimwick::DataFolder::SetPath(options.dataDir);
    }

    if (!options.inputFile.empty()) {
        std::string error;
        script = engine::InputScript::Load(options.inputFile, error);
        if (!script || !CheckInputScriptPass(*script, options.inputFile, options.touch, error)) {
            std::fprintf(stderr, "skater: %s\n", error.c_str());
            return 2;
        }
    }

    engine::Platform& platform = engine::Platform::Instance();
    platform.SetSafeAreaInsets(
        {static_cast<float>(options.safeArea.top), static_cast<float>(options.safeArea.bottom),
         static_cast<float>(options.safeArea.left), static_cast<float>(options.safeArea.right)});
    platform.SetScreenSize(options.screenWidth, options.screenHeight);
    platform.SetKind(options.touch ? engine::PlatformKind::TouchDevice
                                   : engine::PlatformKind::Desktop);

    engine::RecordingHeader recordingHeader;
    recordingHeader.screenWidth = options.screenWidth;
    recordingHeader.screenHeight = options.screenHeight;
    recordingHeader.touch = options.touch;
    engine::InputRecorder recorder;
    // A window run that records nothing else keeps its last match: each match, from its load,
    // plays on a seed of its own so that its recording starts from a known state.
    // Known once the run knows whether it has a window.
    bool recordsMatches = false;
    bool loadEndsAFrame = false;
    auto matchLoading = [&] {
        if (!recordsMatches) {
            return;
        }
        recordingHeader.screenWidth = platform.ScreenWidth();
        recordingHeader.screenHeight = platform.ScreenHeight();
        // A load at the end of a frame: that frame belongs to the match before.
        const engine::TimeState& clock = engine::Engine::Instance().Clock();
        recordingHeader.clock.reset();
        if (clock.frameCount > 0) {
            recordingHeader.clock = clock;
            loadEndsAFrame = true;
        }
        recordingHeader.seed =
            (static_cast<uint64_t>(engine::Random::NextBits()) << 32) ^ engine::Random::NextBits();
        recordingHeader.scene = MatchSceneName();
        engine::Random::InitState(recordingHeader.seed);
        const std::string path = Brimwick::DataFolder::Path() + "/last-match.txt";
        if (!recorder.Open(path, recordingHeader, true)) {
            engine::Log::Warning("cannot write the match recording " + path);
        } else if (recordingHeader.clock) {
            // What is held at the load stays held into the match: its replay starts so too.
            recorder.WriteHeld(platform.GetInput(), clock.unscaledTime);
        }
    };

    engine::Engine engine;
    RegisterScenes(engine, matchLoading);
    const std::string firstScene = options.boot            ? BootSceneName()
                                   : options.scene.empty() ? FirstSceneName()
                                                           : options.scene;
    if (!engine.HasScene(firstScene)) {
        std::string known;
        for (const std::string& name : engine.SceneNames()) {
            known += (known.empty() ? "" : ", ") + name;
        }
        std::fprintf(stderr, "skater: unknown scene \"%s\" (known scenes: %s)\n",
                     firstScene.c_str(), known.c_str());
        return 2;
    }
    // Only a run that starts touches the data folder (the per-user one is made when first
    // asked for).
    const std::string& dataFolder = Brimwick::DataFolder::Path();
    if (!dataFolder.empty()) {
        Skater::Analytics::SetService(
            std::make_shared<Skater::JsonLinesAnalytics>(dataFolder + "/analytics.jsonl"));
    }
    bool headless = options.headless;
    if (!headless && options.screenshotFile.empty()) {
        std::string why;
        if (!WindowRunner::DisplayAvailable(why)) {
            std::fprintf(stderr, "skater: no display (%s); running headless\n", why.c_str());
            headless = true;
        }
    }

    recordsMatches = (!headless || options.recordMatches) && options.screenshotFile.empty() &&
                     options.recordFile.empty() && options.replayFile.empty() &&
                     !dataFolder.empty();
    if (!options.recordFile.empty()) {
        recordingHeader.seed = *options.seed;
        recordingHeader.scene = firstScene;
        if (!recorder.Open(options.recordFile, recordingHeader, !headless)) {
            std::fprintf(stderr, "skater: cannot write the recording %s\n",
                         options.recordFile.c_str());
            return 2;
        }
    }
    engine::Platform::Instance().GetInput().SetObserver(
        [&recorder](const engine::InputEvent& event) { recorder.Observe(event); });
    // The input outlives this run's recorder: it stops seeing events however the run ends.
    struct StopObserving {
        ~StopObserving() { engine::Platform::Instance().GetInput().SetObserver({}); }
    } stopObserving;
    WindowRunner window(engine);
    if (!headless) {
        std::string error;
        if (!window.Open(options, error)) {
            std::fprintf(stderr, "skater: cannot open the game window: %s\n", error.c_str());
            return 1;
        }
        window.SetStartTime(startTime);
        if (script && !options.replayFile.empty()) {
            // The recorded screen, not the window's, so the canvas lays out as it did.
            platform.SetScreenSize(options.screenWidth, options.screenHeight);
        }
    }

    TraceWriter trace;
    if (!options.traceFile.empty() && !trace.Open(options.traceFile)) {
        std::fprintf(stderr, "skater: cannot write the trace file %s\n", options.traceFile.c_str());
        return 2;
    }
    Autopilot autopilot;

    if (recordedClock) {
        engine.Clock() = *recordedClock;
        // The input held when the recorded match loaded: in place before its first frame.
        if (script) {
            script->ApplyUntil(recordedClock->unscaledTime, platform.GetInput());
        }
    }
    engine.Start(firstScene);
    // After the window (it goes first) and the engine's start (the save store is loaded).
    Skater::GameSound sound;
    if (options.screenshotFile.empty()) {
        sound.Start(SoundMode(options, headless), options.mute, SoundMix(options.audioMix));
    }
    if (!options.screenshotFile.empty()) {
        HeadlessRunner runner(engine, std::move(script));
        if (options.autopilot) {
            runner.SetInputSource([&](engine::InputState& input) { autopilot.BeforeFrame(input); });
        }
        std::string error;
        const bool written =
            window.Capture(runner, options.screenshotAt, options.screenshotFile, error);
        engine.SendQuit();
        if (options.stats) {
            std::fputs(window.Stats().Report().c_str(), stdout);
        }
        if (!written) {
            std::fprintf(stderr, "skater: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    RenderStatsRecorder headlessStats;
    if (headless) {
        HeadlessRunner runner(engine, std::move(script));
        runner.SetRecordedFrames(std::move(recordedFrames));
        if (options.autopilot) {
            runner.SetInputSource([&](engine::InputState& input) { autopilot.BeforeFrame(input); });
        }
        bool firstFrameRun = false;
        runner.SetObserver([&] {
            // The frame that loaded a recorded match belongs to the match before.
            if (!std::exchange(loadEndsAFrame, false)) {
                recorder.EndFrame(engine.Clock());
            }
            trace.WriteFrame();
            sound.EndFrame();
            if (options.autopilot) {
                autopilot.AfterFrame();
            }
            if (!std::exchange(firstFrameRun, true)) {
                headlessStats.SetStartupMilliseconds(
                    std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() -
                                                              startTime)
                        .count(),
                    RenderStatsRecorder::FirstFrame::Run);
            }
        });
        int64_t frames = 60 * 60;
        if (options.frames) {
            frames = *options.frames;
        } else if (options.seconds) {
            frames =
                static_cast<int64_t>(std::llround(*options.seconds / HeadlessRunner::kFrameTime));
        }
        runner.Run(frames);
    } else {
        if (options.autopilot) {
            window.SetInputSource([&](engine::InputState& input) { autopilot.BeforeFrame(input); });
        }
        window.SetSound(&sound);
        window.SetObserver([&] {
            if (!std::exchange(loadEndsAFrame, false)) {
                recorder.EndFrame(engine.Clock());
            }
            trace.WriteFrame();
            sound.EndFrame();
            if (options.autopilot) {
                autopilot.AfterFrame();
            }
        });
        window.SetFrameRate(options.framesPerSecond);
        if (!options.replayFile.empty()) {
            HeadlessRunner runner(engine, std::move(script));
            runner.SetRecordedFrames(std::move(recordedFrames));
            window.Replay(runner);
        } else {
            window.SetRunLimit(options.frames, options.seconds);
            window.Run();
        }
    }
    engine.SendQuit();
    if (options.stats) {
        std::fputs((headless ? headlessStats : window.Stats()).Report().c_str(), stdout);
    }
    return 0;
}

} // namespace app
