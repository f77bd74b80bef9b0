/*
 * Forwards static calls to the engine's clock and narrows several of its readings to float or int,
 * keeping no state of its own.
 */
#pragma once

#include "engine/core/Time.h"

namespace BaseSystem {

// The engine's clock under one name, passed straight through.
class TimeWrapper {
public:
    // A float has 24 significant bits: from 131072 seconds on, neighbouring values lie 1/64 second
    // apart, about one frame at 60 per second. For short steps, deltaTime avoids subtracting two
    // large readings.
    static float time() { return static_cast<float>(engine::Time::CurrentTime()); }
    static float timeSinceLevelLoad() {
        return static_cast<float>(engine::Time::TimeSinceLevelLoad());
    }
    static float deltaTime() { return engine::Time::DeltaTime(); }
    static float fixedTime() { return static_cast<float>(engine::Time::FixedTime()); }
    static float maximumDeltaTime() { return engine::Time::MaximumDeltaTime(); }
    static float smoothDeltaTime() { return engine::Time::SmoothDeltaTime(); }
    static int frameCount() { return static_cast<int>(engine::Time::FrameCount()); }
    // Every frame is rendered (or would be, headless).
    static int renderedFrameCount() { return frameCount(); }
    static float realtimeSinceStartup() {
        return static_cast<float>(engine::Time::RealtimeSinceStartup());
    }

    static float fixedDeltaTime() { return engine::Time::FixedDeltaTime(); }
    // This setter and the two below write to the engine's clock itself, so direct users of
    // engine::Time are affected too.
    static void SetFixedDeltaTime(float seconds) { engine::Time::SetFixedDeltaTime(seconds); }
    static float timeScale() { return engine::Time::TimeScale(); }
    static void SetTimeScale(float scale) { engine::Time::SetTimeScale(scale); }
    static int captureFramerate() { return engine::Time::CaptureFramerate(); }
    static void SetCaptureFramerate(int framesPerSecond) {
        engine::Time::SetCaptureFramerate(framesPerSecond);
    }
};

} // namespace BaseSystem
