#pragma once

#include "TempFolder.h"
#include "base_system/InitializeSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Input.h"
#include "game/events/MatchEvents.h"
#include "game/match/Analytics.h"
#include "game/match/ClockUI.h"
#include "game/match/GameMaster.h"
#include "game/rivals/ControlRival.h"
#include "game/scene/GameScene.h"
#include "game/skater/CharaSkater.h"
#include "persistence/DataFolder.h"

#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// Records the analytics notifications of a match.
class RecordingAnalytics : public Skater::AnalyticsService {
public:
    struct Finished {
        bool completed;
        float score;
    };
    void GameStarted(const std::optional<std::string>&) override { ++started; }
    void GameFinished(bool completed, float score, const std::optional<std::string>&) override {
        finished.push_back({completed, score});
    }
    int started = 0;
    std::vector<Finished> finished;
};

// Readies `engine` to play the scene "Game" as the program does: the framework's start-up hook,
// a 720x1280 screen and no touches left over from an earlier test. The caller starts it, after
// staging whatever the match should read (assets, a save, a log capture).
inline void PrepareMatch(engine::Engine& engine) {
    engine::Platform& platform = engine::Platform::Instance();
    platform.SetScreenSize(720, 1280);
    platform.GetInput().Clear();
    engine.AddStartupHook(&BaseSystem::InitializeSystem::RuntimeInitializeApplication);
    engine.RegisterScene("Game", &Skater::BuildGameScene);
}

// One headless frame of 1/60 s; `touch` (if set) writes this frame's touches first.
inline void RunMatchFrame(engine::Engine& engine,
                          const std::function<void(engine::InputState&)>& touch = {}) {
    constexpr float kFrameTime = 1.0f / 60.0f;
    engine::InputState& input = engine::Platform::Instance().GetInput();
    input.BeginFrame(kFrameTime);
    if (touch) {
        touch(input);
    }
    engine.RunFrame(kFrameTime);
}

// A real match of the scene "Game" run headless at 60 frames per second, with the framework's
// start-up hook, a save folder of its own, and touches the test scripts frame by frame.
class MatchTest : public ::testing::Test {
protected:
    static constexpr float kFrameTime = 1.0f / 60.0f;

    MatchTest() {
        engine::Log::SetMinimumLevel(engine::Log::Level::Warning);
        Brimwick::DataFolder::SetPath(m_dataDir.Path());
        engine::Platform::Instance().SetKind(engine::PlatformKind::TouchDevice);
        engine::Random::InitState(1);
        Skater::Analytics::SetService(analytics);
        Skater::MatchEvents::SetListener(
            [this](const nlohmann::json& event) { events.push_back(event); });
        PrepareMatch(engine);
        engine.Start("Game");
    }

    ~MatchTest() override {
        Skater::MatchEvents::SetListener({});
        Skater::Analytics::SetService(nullptr);
    }

    engine::InputState& Input() { return engine::Platform::Instance().GetInput(); }

    // One frame; `touch` (if set) writes this frame's touches first.
    void Frame(const std::function<void(engine::InputState&)>& touch = {}) {
        RunMatchFrame(engine, touch);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Frame();
        }
    }
    // Runs frames until `done` holds; false if it did not within `maxFrames`.
    bool RunUntil(const std::function<bool()>& done, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) {
                return true;
            }
            Frame();
        }
        return done();
    }

    void Press(float x = 360.0f, float y = 400.0f) {
        Frame([=](engine::InputState& in) { in.SetTouch(0, engine::TouchPhase::Began, {x, y}); });
    }
    void Drag(float x, float y) {
        Frame([=](engine::InputState& in) { in.SetTouch(0, engine::TouchPhase::Moved, {x, y}); });
    }
    void Release(float x = 360.0f, float y = 400.0f) {
        Frame([=](engine::InputState& in) { in.SetTouch(0, engine::TouchPhase::Ended, {x, y}); });
    }
    void Tap() {
        Press();
        Release();
    }

    Skater::GameMaster* Master() const { return Skater::GameMaster::Instance(); }
    Skater::CharaSkater* Player() const { return Master()->GetPlayerSkater(); }
    engine::Rigidbody* PlayerBody() const { return Player()->GetComponent<engine::Rigidbody>(); }

    // Runs set-up and the fade-in: the match then waits for the first touch.
    void UntilWaitingForTouch() {
        ASSERT_TRUE(RunUntil(
            [&] {
                return Master() != nullptr &&
                       Master()->GetPlayingMode() == Skater::GameMaster::PlayingMode::Game;
            },
            60));
        Frames(40); // past the 0.5 s fade-in
    }
    // Takes the rivals' controllers away: without input the rivals stand where the set-up put
    // them, for tests that stage the player against them. Call before the first touch.
    void HoldRivals() {
        for (Skater::CharaSkater* skater : Master()->GetAllSkaterList()) {
            if (skater != nullptr && skater->GetId() != 0) {
                engine::Destroy(skater->GetComponent<Skater::ControlRival>());
            }
        }
    }
    // Starts the match with a tap and lets the skaters settle on the ice; with
    // `m_holdRivals` the rivals stand still.
    void StartMatch() {
        UntilWaitingForTouch();
        if (m_holdRivals) {
            HoldRivals();
        }
        Tap();
        ASSERT_EQ(Player()->GetState(), Skater::CharaSkater::State::Skating);
        ASSERT_TRUE(RunUntil([&] { return Player()->IsOnGround(); }, 60));
    }

    std::vector<nlohmann::json> EventsNamed(const std::string& name) const {
        std::vector<nlohmann::json> out;
        for (const auto& e : events) {
            if (e.value("event", "") == name) {
                out.push_back(e);
            }
        }
        return out;
    }

    bool m_holdRivals = false;
    TempFolder m_dataDir; // outlives the engine, which saves into it when it shuts down
    std::shared_ptr<RecordingAnalytics> analytics = std::make_shared<RecordingAnalytics>();
    std::vector<nlohmann::json> events;
    engine::Engine engine;
};
