#include "TempFolder.h"
#include "base_system/InitializeSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Input.h"
#include "game/match/GameMaster.h"
#include "game/scene/GameScene.h"
#include "persistence/DataFolder.h"

#include <cstdint>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

constexpr float kFrameTime = 1.0f / 60.0f;
constexpr uint64_t kSeed = 5;

// Plays the opening of a match on the seed: set-up, the fade-in, a tap and three seconds of
// skating, in the data folder `dataDir`. `loseFocusAt` (a frame number, or -1) sends the
// application a focus loss there, which makes the save store write its file as a phone does.
// Returns the simulation generator's next number: equal streams give equal numbers.
uint32_t StreamAfterOpening(const std::string& dataDir, int loseFocusAt = -1) {
    engine::Log::SetMinimumLevel(engine::Log::Level::Warning);
    Brimwick::DataFolder::SetPath(dataDir);
    engine::Platform& platform = engine::Platform::Instance();
    platform.SetScreenSize(720, 1280);
    platform.SetKind(engine::PlatformKind::TouchDevice);
    platform.GetInput().Clear();
    engine::Random::InitState(kSeed);

    engine::Engine engine;
    engine.AddStartupHook(&BaseSystem::InitializeSystem::RuntimeInitializeApplication);
    engine.RegisterScene("Game", &Skater::BuildGameScene);
    engine.Start("Game");
    engine::InputState& input = platform.GetInput();
    constexpr int kTapFrame = 90; // past set-up and the half-second fade-in
    for (int frame = 0; frame < kTapFrame + 180; ++frame) {
        input.BeginFrame(kFrameTime);
        if (frame == kTapFrame) {
            input.SetTouch(0, engine::TouchPhase::Began, {360.0f, 400.0f});
        } else if (frame == kTapFrame + 1) {
            input.SetTouch(0, engine::TouchPhase::Ended, {360.0f, 400.0f});
        }
        if (frame == loseFocusAt) {
            engine.SetFocus(false);
            engine.SetFocus(true);
        }
        engine.RunFrame(kFrameTime);
    }
    EXPECT_EQ(Skater::GameMaster::Instance()->GetPlayingMode(),
              Skater::GameMaster::PlayingMode::Game);
    return engine::Random::NextBits();
}

} // namespace

// The simulation's random stream depends on the seed and the input alone: a first run, which
// makes up the score table and writes a new save file, plays as a run that finds one.
TEST(DeterminismTest, TheSimulationStreamDoesNotDependOnAnExistingSave) {
    TempFolder folder;
    const uint32_t firstRun = StreamAfterOpening(folder.Path());
    ASSERT_TRUE(std::filesystem::exists(folder.File("where.bytes")));
    const uint32_t withSave = StreamAfterOpening(folder.Path());
    EXPECT_EQ(firstRun, withSave);
}

TEST(DeterminismTest, SavingDuringPlayDrawsNothingFromTheSimulationStream) {
    TempFolder quiet;
    TempFolder saving;
    const uint32_t withoutSave = StreamAfterOpening(quiet.Path());
    const uint32_t withSave = StreamAfterOpening(saving.Path(), 150);
    EXPECT_EQ(withoutSave, withSave);
}
