/*
 * Turns the parsed command line into a run's setup and applies the process-wide settings that go
 * with it. A replay's recording is read first, because its header replaces the seed, screen size
 * and touch setting that later steps use. Failures caught here go through Fail, which prints the
 * reason and gives the caller an empty result; settings applied before the failure stay applied.
 */
#include "app/RunSetup.h"

#include "app/InputScriptPass.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Input.h"
#include "game/match/SimulationVersion.h"
#include "persistence/DataFolder.h"
#include "util/SystemLanguage.h"

#include <cstdio>
#include <random>
#include <utility>

namespace app {
namespace {

uint64_t EntropySeed() {
    std::random_device device;
    // One draw fills the upper 32 bits and the other the lower 32, so the XOR only joins them: 0x1
    // and 0x2 give 0x100000002.
    return (static_cast<uint64_t>(device()) << 32) ^ device();
}

// A replay runs with what its recording's header says instead of the command line's.
void ApplyRecordingHeader(const engine::RecordingHeader& header, Options& options) {
    options.seed = header.seed;
    options.screenWidth = header.screenWidth;
    options.screenHeight = header.screenHeight;
    options.touch = header.touch;
    options.scene = header.scene;
    // A replay starts in the recorded scene, so a --boot on the command line must not win over it.
    options.boot = false;
}

std::nullopt_t Fail(const std::string& line) {
    std::fprintf(stderr, "skater: %s\n", line.c_str());
    return std::nullopt;
}

} // namespace

std::optional<RunSetup> SetUpRun(const Options& commandLine) {
    RunSetup setup;
    setup.options = commandLine;
    Options& options = setup.options;
    std::string error;
    if (!options.replayFile.empty()) {
        auto recording =
            engine::Recording::Load(options.replayFile, Skater::kSimulationVersion, error);
        if (!recording) {
            return Fail(error);
        }
        ApplyRecordingHeader(recording->header, options);
        setup.script = std::move(recording->script);
        setup.recordedFrames = std::move(recording->frames);
        setup.recordedClock = recording->header.clock;
        setup.checks = std::move(recording->checks);
    }
    // A recording names its seed, so a recorded run always has one.
    if (!options.seed && !options.recordFile.empty()) {
        // Stored in the options, not just handed to the generator, so the caller can read the seed
        // from the returned setup.
        options.seed = EntropySeed();
    }
    if (!options.logFile.empty() && !engine::Log::SetFile(options.logFile)) {
        return Fail("cannot open the log file " + options.logFile);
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
        Brimwick::DataFolder::SetPath(options.dataDir); // made once the run starts
    }

    if (!options.inputFile.empty()) {
        // Replaces the script taken from a recording when both files are given; the check then
        // uses the recording's touch setting.
        setup.script = engine::InputScript::Load(options.inputFile, error);
        if (!setup.script ||
            !CheckInputScriptPass(*setup.script, options.inputFile, options.touch, error)) {
            return Fail(error);
        }
    }

    engine::Platform& platform = engine::Platform::Instance();
    platform.SetSafeAreaInsets(
        {static_cast<float>(options.safeArea.top), static_cast<float>(options.safeArea.bottom),
         static_cast<float>(options.safeArea.left), static_cast<float>(options.safeArea.right)});
    platform.SetScreenSize(options.screenWidth, options.screenHeight);
    platform.SetKind(options.touch ? engine::PlatformKind::TouchDevice
                                   : engine::PlatformKind::Desktop);
    return setup;
}

} // namespace app
