// A whole headless match with eight skaters, played by the player bot: how many times faster
// than real time the 40 s of play run on one core, and how many heap allocations (operator new)
// a frame of play makes.

#include "app/AllocationCounter.h"
#include "app/Autopilot.h"
#include "app/FrameRunner.h"
#include "app/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Input.h"
#include "game/match/ClockUI.h"
#include "game/match/GameMaster.h"
#include "game/skater/CharaSkater.h"
#include "persistence/DataFolder.h"

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <unistd.h>

namespace {

using Skater::GameMaster;

bool Playing() {
    const GameMaster* master = GameMaster::Instance();
    return master != nullptr && master->IsPlaying() && master->GetClockUI()->GetTime() > 0.0f &&
           master->GetPlayerSkater() != nullptr &&
           master->GetPlayerSkater()->GetState() != Skater::CharaSkater::State::Ready;
}

} // namespace

int main() {
    const std::filesystem::path data = std::filesystem::temp_directory_path() /
                                       ("skater-match-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(data);
    Brimwick::DataFolder::SetPath(data.string());
    engine::Log::SetMinimumLevel(engine::Log::Level::Warning);
    engine::Platform::Instance().SetScreenSize(720, 1280);
    engine::Random::InitState(1);

    FILE* quiet = std::fopen("/dev/null", "w");
    int exitCode = 0;
    {
        engine::Engine engine;
        app::RegisterScenes(engine);
        engine.Start("Game");
        app::HeadlessRunner runner(engine, std::nullopt);
        app::Autopilot autopilot(quiet);
        runner.SetInputSource([&](engine::InputState& input) { autopilot.BeforeFrame(input); });
        runner.SetObserver([&] { autopilot.AfterFrame(); });

        for (int frame = 0; frame < 60 * 10 && !Playing(); ++frame) {
            runner.Step();
        }
        if (!Playing()) {
            std::fprintf(stderr, "the match did not start\n");
            return 1;
        }

        long long allocations = 0;
        long long worstFrame = 0;
        int framesWithAllocations = 0;
        int frames = 0;
        app::AllocationCounter::BeginFrame();
        const auto start = std::chrono::steady_clock::now();
        while (Playing() && frames < 60 * 45) {
            runner.Step();
            app::AllocationCounter::BeginFrame();
            const long long made = app::AllocationCounter::LastFrame();
            allocations += made;
            worstFrame = std::max(worstFrame, made);
            framesWithAllocations += made > 0 ? 1 : 0;
            ++frames;
        }
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        const double played = frames / 60.0;
        std::printf("match play: %d frames (%.1f s of game) in %.3f s: %.0fx real time, %.1f us "
                    "per frame\n",
                    frames, played, wall, played / wall, wall / frames * 1e6);
        std::printf("allocations per frame of play: %.3f on average, %lld at most, %d of %d "
                    "frames allocate\n",
                    static_cast<double>(allocations) / frames, worstFrame, framesWithAllocations,
                    frames);
        if (played / wall < 300.0) {
            std::printf("below the target of 300x real time\n");
            exitCode = 2;
        }
    }
    std::fclose(quiet);
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
    return exitCode;
}
