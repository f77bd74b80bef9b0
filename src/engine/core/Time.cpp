/*
 * Reads and writes the clock, focus and quit state of the one Engine instance. Nothing is stored
 * here, so a value that is set can be read back at once, and every call needs Engine::Instance().
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace engine {
namespace {
TimeState& Clock() {
    return Engine::Instance().Clock();
}
} // namespace

double Time::CurrentTime() {
    return Clock().time;
}
float Time::DeltaTime() {
    return Clock().deltaTime;
}
double Time::UnscaledTime() {
    return Clock().unscaledTime;
}
float Time::UnscaledDeltaTime() {
    return Clock().unscaledDeltaTime;
}
double Time::RealtimeSinceStartup() {
    return Clock().realtimeSinceStartup;
}
double Time::FixedTime() {
    return Clock().fixedTime;
}
float Time::FixedDeltaTime() {
    return Clock().fixedDeltaTime;
}
void Time::SetFixedDeltaTime(float seconds) {
    // Zero or a negative step is ignored and the old one stays, so the fixed step remains above
    // zero.
    if (seconds > 0.0f) {
        Clock().fixedDeltaTime = seconds;
    }
}
float Time::TimeScale() {
    return Clock().timeScale;
}
void Time::SetTimeScale(float scale) {
    // A negative scale becomes 0, so it stops game time rather than running it backwards.
    Clock().timeScale = scale < 0.0f ? 0.0f : scale;
}
float Time::MaximumDeltaTime() {
    return Clock().maximumDeltaTime;
}
void Time::SetMaximumDeltaTime(float seconds) {
    if (seconds > 0.0f) {
        Clock().maximumDeltaTime = seconds;
    }
}
float Time::SmoothDeltaTime() {
    return Clock().smoothDeltaTime;
}
int Time::CaptureFramerate() {
    return Clock().captureFramerate;
}
void Time::SetCaptureFramerate(int framesPerSecond) {
    Clock().captureFramerate = framesPerSecond < 0 ? 0 : framesPerSecond;
}
double Time::TimeSinceLevelLoad() {
    // Both are readings of scaled time: loaded at 12.5 and now at 20.0 gives 7.5.
    return Clock().time - Clock().levelLoadTime;
}
uint64_t Time::FrameCount() {
    return Clock().frameCount;
}

int Application::TargetFrameRate() {
    return Clock().targetFrameRate;
}
void Application::SetTargetFrameRate(int framesPerSecond) {
    // Stored without a range check, since -1 is a meaningful value here.
    Clock().targetFrameRate = framesPerSecond;
}
bool Application::IsFocused() {
    return Engine::Instance().HasFocus();
}
void Application::Quit() {
    Engine::Instance().RequestQuit();
}

} // namespace engine
