// Steady-state frames of the app framework: the system manager's metrics and heap sample,
// the input manager's touch pass (two fingers moving, so the pinch runs) or mouse pass, and
// the UI routing a held virtual joystick. Prints heap allocations per frame (must be 0) and
// the time per frame.

#include "HeapCounter.h"
#include "base_system/InitializeSystem.h"
#include "base_system/InputManager.h"
#include "base_system/SystemManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/VirtualJoystick.h"
#include "persistence/DataFolder.h"

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// Each run builds an engine with the framework's startup hook and a joystick over the whole
// screen, then feeds made-up input and steps the engine frame by frame. The warm-up frames and the
// measured ones share one running frame number, so a finger or button goes down once and stays
// down. Run hands its figures to main, which turns both runs into one exit code. The platform
// object is shared by the runs, so each sets the kind and clears the input before its engine
// starts.
constexpr float kFrameTime = 1.0f / 60.0f;
// First-time work, such as buffers growing to size, falls in these frames and stays out of the
// count.
constexpr int kWarmupFrames = 30;
constexpr int kFrames = 20000;

// stickHeld guards the other two figures: frames that no input reached could also show zero
// allocations.
struct Figures {
    double allocationsPerFrame = 0.0;
    double microsecondsPerFrame = 0.0;
    bool stickHeld = false;
};

// A point on a circle of `radius` pixels around `centre`, `frame` steps along.
engine::Vector2 Circle(engine::Vector2 centre, float radius, int frame) {
    // A full turn takes about 126 frames (2 pi / 0.05); at radius 120 the point moves about 6
    // pixels a frame, so the input changes in every frame.
    const float angle = static_cast<float>(frame) * 0.05f;
    return centre + radius * engine::Vector2(std::cos(angle), std::sin(angle));
}

Figures Run(engine::PlatformKind kind) {
    engine::Platform& platform = engine::Platform::Instance();
    platform.SetScreenSize(1080, 1920);
    platform.SetKind(kind);
    // The previous run ends with its touches still down; without this they would carry over into
    // the next run.
    platform.GetInput().Clear();

    engine::Engine engine;
    engine.AddStartupHook(BaseSystem::InitializeSystem::RuntimeInitializeApplication);
    engine.RegisterScene("Bench", [] {});
    engine.Start("Bench");

    // The match's stick: a canvas over the whole screen.
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    // The screen is 1.5 times this size on both axes (1080 / 720 and 1920 / 1280), so width and
    // height give the same scale.
    scaler->referenceResolution = {720.0f, 1280.0f};
    canvas->AddComponent<engine::GraphicRaycaster>();
    engine::GameObject* stickObject =
        engine::GameObject::Create("Joystick", &canvas->GetTransform());
    stickObject->AddComponent<engine::RectTransform>()->StretchToParent();
    auto* stick = stickObject->AddComponent<engine::VirtualJoystick>();

    engine::InputState& input = platform.GetInput();
    const engine::Vector2 centre{540.0f, 900.0f};
    // Input goes in between BeginFrame and RunFrame, so the engine sees this frame's positions.
    const auto feed = [&](int frame) {
        input.BeginFrame(kFrameTime);
        const bool first = frame == 0;
        if (kind == engine::PlatformKind::TouchDevice) {
            const auto phase = first ? engine::TouchPhase::Began : engine::TouchPhase::Moved;
            input.SetTouch(0, phase, Circle(centre, 120.0f, frame));
            // 40 steps ahead is 2 radians, and both fingers turn at the same rate, so they stay
            // about 367 pixels apart while both move.
            input.SetTouch(1, phase, Circle(centre, 300.0f, frame + 40));
        } else {
            input.SetMousePosition(Circle(centre, 120.0f, frame));
            // No later frame feeds a release, so the mouse run is one long drag.
            if (first) {
                input.SetMouseButton(0, true);
            }
        }
        engine.RunFrame(kFrameTime);
    };

    int frame = 0;
    for (; frame < kWarmupFrames; ++frame) {
        feed(frame);
    }
    const uint64_t before = bench::MallocCalls();
    const auto start = std::chrono::steady_clock::now();
    // The frame number goes on from the warm-up: the first measured frame is number 30, a move and
    // not a new press.
    for (int i = 0; i < kFrames; ++i, ++frame) {
        feed(frame);
    }
    const auto elapsed = std::chrono::steady_clock::now() - start;
    Figures figures;
    figures.allocationsPerFrame = static_cast<double>(bench::MallocCalls() - before) / kFrames;
    // The time covers feeding the input as well as the engine's frame.
    figures.microsecondsPerFrame =
        std::chrono::duration<double, std::micro>(elapsed).count() / kFrames;
    // Read while the engine still lives and the input is still down. The pinch is asked for only
    // in the touch run, as the mouse run has no second finger.
    figures.stickHeld = stick->IsTouching() && (kind != engine::PlatformKind::TouchDevice ||
                                                BaseSystem::InputManager::instance->isPinch());
    return figures;
}

} // namespace

int main() {
    // The save store reads and writes a data folder of the run's own.
    const std::filesystem::path data =
        std::filesystem::temp_directory_path() / ("skater-bench-" + std::to_string(getpid()));
    // The folder has to exist and be set before Run starts an engine.
    std::filesystem::create_directories(data);
    Brimwick::DataFolder::SetPath(data.string());
    engine::Log::SetMinimumLevel(engine::Log::Level::Warning);

    bool clean = true;
    for (const auto kind : {engine::PlatformKind::TouchDevice, engine::PlatformKind::Desktop}) {
        const Figures figures = Run(kind);
        const char* name =
            kind == engine::PlatformKind::TouchDevice ? "touch pass, 2 fingers" : "mouse pass";
        std::printf("%-22s allocations per frame: %.4f, time per frame: %.2f us%s\n", name,
                    figures.allocationsPerFrame, figures.microsecondsPerFrame,
                    figures.stickHeld ? "" : " (input did not reach the framework)");
        // The comparison with zero is exact: one allocation in 20,000 frames fails the run, and a
        // failed run is not made good by the next.
        clean = clean && figures.allocationsPerFrame == 0.0 && figures.stickHeld;
    }
    std::filesystem::remove_all(data);
    // FAIL also covers input that did not arrive; the ending of that run's own line tells the two
    // cases apart.
    std::printf("%s\n", clean ? "OK: framework frames allocate nothing"
                              : "FAIL: framework frames allocate");
    return clean ? 0 : 1;
}
