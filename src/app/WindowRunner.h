#pragma once

#include "app/CommandLine.h"
#include "app/FramePacer.h"
#include "app/FrameRunner.h"
#include "app/PageFrameRate.h"
#include "app/RenderStatsRecorder.h"
#include "app/SdlInput.h"
#include "app/WindowLayout.h"
#include "app/WindowSettings.h"
#include "engine/core/Engine.h"
#include "engine/render/gl/FrameRenderer.h"
#include "engine/render/gl/ImGuiLayer.h"
#include "engine/render/gl/ScreenFramebuffer.h"
#include "engine/render/gl/UiRenderer.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace Skater {
class GameSound;
}

namespace app {

// Runs the engine in an SDL window with an OpenGL 3.3 core context: real time, SDL input,
// the renderer, the immediate-mode GUI; or, for a screenshot, a fixed frame time.
class WindowRunner {
public:
    explicit WindowRunner(engine::Engine& engine) : m_engine(engine) {}
    ~WindowRunner();
    WindowRunner(const WindowRunner&) = delete;
    WindowRunner& operator=(const WindowRunner&) = delete;

    // Opens the window and readies the renderer; on failure `error` says why in one line.
    // A screenshot run falls back to SDL's off-screen driver when no display answers.
    bool Open(const Options& options, std::string& error);
    // False when this machine has no display to show a window on (SDL can only fall back to
    // its off-screen or dummy driver); `why` then names the driver.
    static bool DisplayAvailable(std::string& why);
    void SetStartTime(std::chrono::steady_clock::time_point start) { m_start = start; }
    // Where the window's size and mode are kept from one start to the next (read by Open,
    // written when Run or Replay ends; not by a run whose screen has a fixed size: --screen,
    // a replay, a screenshot); empty: nowhere.
    void SetSettingsFile(std::string path) { m_settingsFile = std::move(path); }

    // Frames a second the loop is held to (0: as many as the driver's vsync lets through).
    void SetFrameRate(int framesPerSecond) { m_pacer = FramePacer(framesPerSecond); }
    // Ends Run after that many frames or once the run's clock reaches that many seconds.
    void SetRunLimit(std::optional<int64_t> frames, std::optional<double> seconds) {
        m_frameLimit = frames;
        m_secondsLimit = seconds;
    }

    // Plays until the window closes, the game quits, Ctrl+Q or a run limit is reached. Focus
    // loss pauses the game in its pause menu, which stays open when the focus comes back;
    // frames go on (slowly while unfocused), so the run limits hold while paused. In a
    // browser the page's frames drive the steps and Run does not return.
    void Run();
    // Plays `runner`'s input script back at its frame times, paced to real time at a speed
    // that + and - change, until the window closes or the game quits. Device input does not
    // reach the game, and focus loss only holds the playback, so the run stays the recorded one.
    void Replay(HeadlessRunner& runner);
    // Input of its own (a bot) written after the device's events, and a call after each frame
    // (the trace, the bot's report): the same hooks the headless runner has.
    void SetInputSource(std::function<void(engine::InputState&)> source) {
        m_inputSource = std::move(source);
    }
    void SetObserver(std::function<void()> observer) { m_observer = std::move(observer); }
    // The run's sound: it pauses with the game on focus loss, and M mutes or unmutes it.
    void SetSound(Skater::GameSound* sound) { m_sound = sound; }
    // Steps `runner` at its fixed frame time to `seconds`, draws that frame (or, when it loaded
    // a scene, the next one) and writes it to `path`. Returns false with `error` when the file
    // cannot be written.
    bool Capture(HeadlessRunner& runner, double seconds, const std::string& path,
                 std::string& error);
    const RenderStatsRecorder& Stats() const { return m_stats; }

private:
    static constexpr int kMinimumWindowWidth = 180;
    static constexpr int kMinimumWindowHeight = 320;
    // The bars beside or above and below the game's screen: the deep blue under the rink.
    static constexpr engine::Color kBarColour{0.06f, 0.09f, 0.2f, 1.0f};

    // Opens the window at the screen's size, shrunk to fit the display with its frame.
    bool CreateWindow(const Options& options, std::string& error);
    // Lays the game's screen out in the window's drawable again (and tells the platform its
    // size when it changed).
    void UpdateViewport();
    // Moves a pointer event from window units into the game's screen (origin top-left, as
    // SdlInput reads it); false for a press on the bars, which the game never sees.
    bool MapPointer(SDL_Event& event) const;
    void PollEvents();
    void PollReplayEvents();
    // A replayed frame that set the recorded screen's new size: the window shows it so.
    void FollowReplayedScreen();
    void DrawFrame(double frameMilliseconds);
    // Draws and swaps; the first frame shown also marks the start-up time and starts the sound.
    void ShowFrame(double frameMilliseconds);
    void SetFocus(bool focus);
    // Sleeps until the pacer's next frame is due.
    void WaitForNextFrame();
    // F11, Alt+Enter and Ctrl+Q, in any run with a window; true when `event` was one.
    bool HandleWindowKey(const SDL_Event& event);
    void SetFullscreen(bool fullscreen);
    bool IsFullscreen() const;
    void SaveSettings();

    // What one step of the play loop did (Paused: the window is unfocused or hidden, and the
    // game waits in its pause menu).
    enum class StepResult { Shown, NotShown, Paused, Ended };
    // One pass of the play loop: the events, a frame of the game and its picture.
    StepResult Step();
    // The play loop's state between its steps.
    struct PlayLoop {
        std::chrono::steady_clock::time_point started;
        std::chrono::steady_clock::time_point last;
        double frameMs = 0.0;
        int64_t framesRun = 0;
    };

    engine::Engine& m_engine;
    SDL_Window* m_window = nullptr;
    void* m_glContext = nullptr;
    std::unique_ptr<engine::gl::FrameRenderer> m_renderer;
    std::unique_ptr<engine::gl::UiRenderer> m_ui;
    std::unique_ptr<engine::gl::ImGuiLayer> m_gui;
    std::unique_ptr<SdlInput> m_input;
    std::unique_ptr<engine::gl::ScreenFramebuffer> m_framebuffer;
    ScreenViewport m_viewport;
    bool m_fixedScreen = false;
    int m_fixedWidth = 720;
    int m_fixedHeight = 1280;
    int m_drawableWidth = 1;
    int m_drawableHeight = 1;
    float m_pixelsPerUnit = 1.0f;
    RenderStatsRecorder m_stats;
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
    // The window's start, for --stats: Open begins, the window and its context are made,
    // Open ends, the first frame starts drawing.
    std::chrono::steady_clock::time_point m_openBegun;
    std::chrono::steady_clock::time_point m_windowMade;
    std::chrono::steady_clock::time_point m_openEnded;
    PlayLoop m_loop;
    bool m_reportsStats = false; // --stats: a page also reports its frame rate as it plays
    PageFrameRate m_pageFrameRate;
    bool m_firstFrameShown = false;
    bool m_running = true;
    bool m_hasFocus = true;
    bool m_visible = true;     // not minimised or hidden
    bool m_replayHeld = false; // a replay waits while the window has no focus
    // The window's size while it was last windowed, to restore and to remember.
    int m_windowedWidth = 0;
    int m_windowedHeight = 0;
    std::string m_settingsFile;
    bool m_screenshotRun = false;
    int m_replaySpeedStep = 0; // playback speed 2^step
    FramePacer m_pacer;
    std::optional<int64_t> m_frameLimit;
    std::optional<double> m_secondsLimit;
    std::function<void(engine::InputState&)> m_inputSource;
    std::function<void()> m_observer;
    Skater::GameSound* m_sound = nullptr; // the run's, outlives the loop
};

} // namespace app
