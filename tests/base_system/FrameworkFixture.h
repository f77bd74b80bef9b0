#pragma once

#include "TempFolder.h"
#include "base_system/InitializeSystem.h"
#include "engine/core/Engine.h"
#include "engine/platform/Input.h"
#include "persistence/DataFolder.h"

#include <functional>
#include <gtest/gtest.h>

// An engine that StartEngine() starts with the framework's start-up hook, an empty scene "Test",
// and the platform set to a screen size and kind. Frame() feeds input like the headless runner.
class FrameworkTest : public ::testing::Test {
protected:
    static constexpr float kFrameTime = 1.0f / 60.0f;

    using Feed = std::function<void(engine::InputState&)>;

    FrameworkTest() = default;

    void StartEngine(int width = 720, int height = 1280,
                     engine::PlatformKind kind = engine::PlatformKind::Desktop) {
        engine::Platform& platform = engine::Platform::Instance();
        platform.SetScreenSize(width, height);
        platform.SetKind(kind);
        platform.SetOrientation(engine::DeviceOrientation::Unknown);
        platform.GetInput().Clear();
        platform.GetInput().SetAcceleration({0.0f, -1.0f, 0.0f});
        Brimwick::DataFolder::SetPath(dataFolder.Path()); // the save store writes here
        engine.AddStartupHook(BaseSystem::InitializeSystem::RuntimeInitializeApplication);
        engine.RegisterScene("Test", [] {});
        engine.Start("Test");
    }

    void Frame(const Feed& feed = {}, float deltaTime = kFrameTime) {
        engine::InputState& input = engine::Platform::Instance().GetInput();
        input.BeginFrame(deltaTime);
        if (feed) {
            feed(input);
        }
        engine.RunFrame(deltaTime);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            Frame();
        }
    }

    TempFolder dataFolder; // outlives the engine, whose save store writes on destruction
    engine::Engine engine;
};
