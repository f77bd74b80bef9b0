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
#include "game/match/Analytics.h"
#include "persistence/DataFolder.h"
#include "util/SystemLanguage.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>

namespace app {

int RunApp(const Options& options) {
    const auto startTime = std::chrono::steady_clock::now();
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

    if (const std::string& folder = Brimwick::DataFolder::Path(); !folder.empty()) {
        Skater::Analytics::SetService(
            std::make_shared<Skater::JsonLinesAnalytics>(folder + "/analytics.jsonl"));
    }

    std::optional<engine::InputScript> script;
    if (!options.inputFile.empty()) {
        std::string error;
        script = engine::InputScript::Load(options.inputFile, error);
        if (!script || !CheckInputScriptPass(*script, options.inputFile, options.touch, error)) {
            std::fprintf(stderr, "skater: %s\n", error.c_str());
            return 2;
        }
    }

    engine::Platform& platform = engine::Platform::Instance();
    platform.SetScreenSize(options.screenWidth, options.screenHeight);
    platform.SetKind(options.touch ? engine::PlatformKind::TouchDevice
                                   : engine::PlatformKind::Desktop);

    engine::Engine engine;
    RegisterScenes(engine);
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

    bool headless = options.headless;
    if (!headless && options.screenshotFile.empty()) {
        std::string why;
        if (!WindowRunner::DisplayAvailable(why)) {
            std::fprintf(stderr, "skater: no display (%s); running headless\n", why.c_str());
            headless = true;
        }
    }
    WindowRunner window(engine);
    if (!headless) {
        std::string error;
        if (!window.Open(options, error)) {
            std::fprintf(stderr, "skater: cannot open the game window: %s\n", error.c_str());
            return 1;
        }
        window.SetStartTime(startTime);
    }

    TraceWriter trace;
    if (!options.traceFile.empty() && !trace.Open(options.traceFile)) {
        std::fprintf(stderr, "skater: cannot write the trace file %s\n", options.traceFile.c_str());
        return 2;
    }
    Autopilot autopilot;

    engine.Start(firstScene);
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
    if (headless) {
        HeadlessRunner runner(engine, std::move(script));
        if (options.autopilot) {
            runner.SetInputSource([&](engine::InputState& input) { autopilot.BeforeFrame(input); });
        }
        runner.SetObserver([&] {
            trace.WriteFrame();
            if (options.autopilot) {
                autopilot.AfterFrame();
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
        window.SetObserver([&] {
            trace.WriteFrame();
            if (options.autopilot) {
                autopilot.AfterFrame();
            }
        });
        window.Run();
    }
    engine.SendQuit();
    if (options.stats) {
        std::fputs(window.Stats().Report().c_str(), stdout);
    }
    return 0;
}

} // namespace app
