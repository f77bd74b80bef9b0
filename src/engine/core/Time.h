#pragma once

#include <cstdint>

namespace engine {

// Every clock value of the running engine. The engine advances it once per frame; in
// headless runs the frame time is fixed and the clock virtual, so runs repeat exactly.
struct TimeState {
    double time = 0.0;         // game time, scaled
    double unscaledTime = 0.0; // game time ignoring the time scale
    double realtimeSinceStartup = 0.0;
    double fixedTime = 0.0;
    double levelLoadTime = 0.0; // `time` when the current scene was loaded
    // Game time not yet stepped by physics: part of the clock, so that a copy of the clock
    // (a replay of a later match) steps physics in the same frames.
    double fixedAccumulator = 0.0;
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float smoothDeltaTime = 0.0f;
    float fixedDeltaTime = 1.0f / 60.0f;
    float timeScale = 1.0f;
    float maximumDeltaTime = 1.0f / 3.0f;
    int captureFramerate = 0; // above 0: every frame advances 1 / captureFramerate
    int targetFrameRate = -1; // -1: the platform's default
    uint64_t frameCount = 0;
    bool inFixedStep = false; // deltaTime reads fixedDeltaTime while physics steps run
};

// Read and set the running engine's clock; deltaTime reads the fixed step inside physics
// steps, as components expect.
class Time {
public:
    static double CurrentTime();
    static float DeltaTime();
    static double UnscaledTime();
    static float UnscaledDeltaTime();
    static double RealtimeSinceStartup();
    static double FixedTime();
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds);
    static float TimeScale();
    static void SetTimeScale(float scale);
    static float MaximumDeltaTime();
    static void SetMaximumDeltaTime(float seconds);
    static float SmoothDeltaTime();
    static int CaptureFramerate();
    static void SetCaptureFramerate(int framesPerSecond);
    static double TimeSinceLevelLoad();
    static uint64_t FrameCount();
};

// Application-wide settings that the platform reads.
class Application {
public:
    static int TargetFrameRate();
    static void SetTargetFrameRate(int framesPerSecond);
    static bool IsFocused();
    // Ends the main loop after the current frame.
    static void Quit();
};

} // namespace engine
