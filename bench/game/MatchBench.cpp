// A whole headless match with eight skaters, played by the player bot: how many times faster
// than real time the 40 s of play run on one core, and how many heap allocations (operator new)
// a frame of play makes. Then the fight's costs: a frame in which the player's homing attack
// knocks a rival down, and frames with 16 stolen-score tokens in flight.

#include "app/AllocationCounter.h"
#include "app/Autopilot.h"
#include "app/FrameRunner.h"
#include "app/Scenes.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Input.h"
#include "engine/ui/VirtualJoystick.h"
#include "game/match/ClockUI.h"
#include "game/match/GameMaster.h"
#include "game/skater/CharaSkater.h"
#include "game/skater/StolenScore.h"
#include "persistence/DataFolder.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <unistd.h>

namespace {

using Skater::GameMaster;

bool Playing() {
    const GameMaster* master = GameMaster::Instance();
    return master != nullptr && master->IsPlaying() && master->GetClockUI()->GetTime() > 0.0f &&
           master->GetPlayerSkater() != nullptr &&
           master->GetPlayerSkater()->GetState() != Skater::CharaSkater::State::Ready;
}

using Clock = std::chrono::steady_clock;

struct FrameCost {
    double microseconds = 0.0;
    long long allocations = 0;
};

// Runs one frame and measures it.
FrameCost MeasuredStep(app::HeadlessRunner& runner) {
    app::AllocationCounter::BeginFrame();
    const auto start = Clock::now();
    runner.Step();
    const double elapsed = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    app::AllocationCounter::BeginFrame();
    return {elapsed, app::AllocationCounter::LastFrame()};
}

Skater::CharaSkater* SkaterWithId(int id) {
    for (const auto& skater : GameMaster::Instance()->GetAllSkaterList()) {
        if (skater && skater->GetId() == id) {
            return skater.Get();
        }
    }
    return nullptr;
}

void Place(Skater::CharaSkater& skater, const engine::Vector3& position) {
    auto* body = skater.GetComponent<engine::Rigidbody>();
    body->SetPosition(position);
    body->SetVelocity(engine::Vector3(0.0f));
}

// The player knocks rivals down one after another with real homing attacks (the stick pushes
// it up to attacking speed, a rival is put a few metres ahead, the release jumps), then 16
// tokens fly at once. Prints what those frames cost next to ordinary frames of the same match.
int FightCosts() {
    engine::Platform::Instance().SetKind(engine::PlatformKind::TouchDevice);
    engine::Platform::Instance().GetInput().Clear();
    engine::Engine engine;
    app::RegisterScenes(engine);
    engine.Start("Game");
    app::HeadlessRunner runner(engine, std::nullopt);
    // The stick: a touch at `press`, dragged to `at` while it is held.
    enum class Touch { None, Began, Held, Ended };
    Touch touch = Touch::None;
    engine::Vector2 at{360.0f, 400.0f};
    runner.SetInputSource([&](engine::InputState& input) {
        switch (touch) {
        case Touch::None:
            return;
        case Touch::Began:
            input.SetTouch(0, engine::TouchPhase::Began, at);
            touch = Touch::Held;
            return;
        case Touch::Held:
            input.SetTouch(0, engine::TouchPhase::Moved, at);
            return;
        case Touch::Ended:
            input.SetTouch(0, engine::TouchPhase::Ended, at);
            touch = Touch::None;
            return;
        }
    });
    auto runUntil = [&](const std::function<bool()>& done, int maxFrames) {
        for (int frame = 0; frame < maxFrames && !done(); ++frame) {
            runner.Step();
        }
        return done();
    };
    auto tap = [&] {
        touch = Touch::Began;
        runner.Step();
        touch = Touch::Ended;
        runner.Step();
    };
    if (!runUntil(
            [] {
                return GameMaster::Instance() != nullptr &&
                       GameMaster::Instance()->GetPlayingMode() == GameMaster::PlayingMode::Game;
            },
            120)) {
        std::fprintf(stderr, "the fight match did not set up\n");
        return 1;
    }
    for (int frame = 0; frame < 40; ++frame) {
        runner.Step(); // past the fade-in
    }
    tap();

    GameMaster* master = GameMaster::Instance();
    Skater::CharaSkater* player = master->GetPlayerSkater();
    auto* playerBody = player->GetComponent<engine::Rigidbody>();
    const float stick = master->GetJoystick()->RadiusInPixels();
    constexpr int kVictims = 6; // the seventh would end the match
    for (int id = 1; id <= Skater::GameMaster::RIVAL_NUM; ++id) {
        Place(*SkaterWithId(id), {-14.0f + 4.0f * static_cast<float>(id), 0.0f, 18.0f});
    }

    FrameCost ordinary;
    int ordinaryFrames = 0;
    FrameCost knockDowns;
    int knockedDown = 0;
    for (int id = 1; id <= kVictims; ++id) {
        Skater::CharaSkater* rival = SkaterWithId(id);
        rival->GetScore(30.0f);
        Place(*player, {-16.0f, 0.0f, -4.0f});
        at = {360.0f, 400.0f};
        touch = Touch::Began;
        runner.Step();
        at = {360.0f + stick, 400.0f}; // full right
        for (int frame = 0; frame < 240; ++frame) {
            const FrameCost cost = MeasuredStep(runner);
            ordinary.microseconds += cost.microseconds;
            ordinary.allocations += cost.allocations;
            ++ordinaryFrames;
            const engine::Vector3 v = playerBody->Velocity();
            if (std::hypot(v.x, v.z) >= 8.5f) {
                break;
            }
        }
        const engine::Vector3 p = player->GetTransform().Position();
        Place(*rival, {p.x + 6.0f, 0.0f, p.z + 1.0f});
        touch = Touch::Ended;
        for (int frame = 0; frame < 120; ++frame) {
            const FrameCost cost = MeasuredStep(runner);
            if (rival->GetState() == Skater::CharaSkater::State::Dead) {
                knockDowns.microseconds += cost.microseconds;
                knockDowns.allocations += cost.allocations;
                ++knockedDown;
                break;
            }
        }
        runUntil(
            [&] {
                return player->GetState() == Skater::CharaSkater::State::Skating &&
                       player->IsOnGround();
            },
            240);
        runUntil([] { return false; }, 90); // the tokens arrive
    }
    if (knockedDown == 0 || ordinaryFrames == 0) {
        std::fprintf(stderr, "no knock-down happened\n");
        return 1;
    }

    // 16 tokens thrown at once from a knocked-down rival to the player; none arrives within
    // its first half second, so all 16 fly through the measured frames.
    Skater::CharaSkater* source = SkaterWithId(1);
    FrameCost throwing;
    FrameCost flying;
    constexpr int kTokens = 16;
    constexpr int kFlightFrames = 20;
    app::AllocationCounter::BeginFrame();
    const auto start = Clock::now();
    for (int i = 0; i < kTokens; ++i) {
        if (Skater::StolenScore* token =
                master->CreateStolenScore(1.0f, source->GetBodyTr(), player->GetScoreTr())) {
            token->SetReceiver(player);
        }
    }
    runner.Step();
    throwing.microseconds = std::chrono::duration<double, std::micro>(Clock::now() - start).count();
    app::AllocationCounter::BeginFrame();
    throwing.allocations = app::AllocationCounter::LastFrame();
    for (int frame = 0; frame < kFlightFrames; ++frame) {
        const FrameCost cost = MeasuredStep(runner);
        flying.microseconds += cost.microseconds;
        flying.allocations += cost.allocations;
    }

    std::printf("fight: ordinary frame %.1f us, %.3f allocations (%d frames)\n",
                ordinary.microseconds / ordinaryFrames,
                static_cast<double>(ordinary.allocations) / ordinaryFrames, ordinaryFrames);
    std::printf("fight: knock-down frame %.1f us, %.1f allocations (%d knock-downs)\n",
                knockDowns.microseconds / knockedDown,
                static_cast<double>(knockDowns.allocations) / knockedDown, knockedDown);
    std::printf("fight: frame throwing %d tokens %.1f us, %lld allocations\n", kTokens,
                throwing.microseconds, throwing.allocations);
    std::printf("fight: frame with %d tokens in flight %.1f us, %.3f allocations\n", kTokens,
                flying.microseconds / kFlightFrames,
                static_cast<double>(flying.allocations) / kFlightFrames);
    return 0;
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
    const int fight = FightCosts();
    exitCode = exitCode != 0 ? exitCode : fight;
    std::fclose(quiet);
    std::error_code ignored;
    std::filesystem::remove_all(data, ignored);
    return exitCode;
}
