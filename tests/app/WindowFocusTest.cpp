/*
 * Drives the windowed run loop through SDL's own event queue and checks what it leaves in the
 * settings file. Each run builds an engine, registers the scenes, opens a window, starts the game,
 * queues synthetic events and sets a limit before entering the loop, so the events are already
 * waiting on its first pass. State passes from one run to the next only through the settings file
 * in a temporary folder. The last test checks that file's text format with no window at all.
 */
#include "TempFolder.h"
#include "app/CommandLine.h"
#include "app/Scenes.h"
#include "app/WindowRunner.h"
#include "app/WindowSettings.h"
#include "engine/core/Engine.h"
#include "engine/platform/Input.h"
#include "game/pause/PauseMenu.h"
#include "persistence/DataFolder.h"

#include <SDL.h>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <thread>

namespace {

// SDL copies the event into its queue, so the local may go out of scope at once.
void PushWindowEvent(SDL_WindowEventID what) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = static_cast<Uint8>(what);
    SDL_PushEvent(&event);
}

// Ends a run that would otherwise never stop, so that a broken limit fails instead of hanging.
class Watchdog {
public:
    // Sleeping in 20 ms steps instead of for the whole limit lets the thread notice m_done soon,
    // so a run that ends normally is not held up by the join.
    explicit Watchdog(std::chrono::seconds limit)
        : m_thread([this, limit] {
              const auto end = std::chrono::steady_clock::now() + limit;
              while (!m_done && std::chrono::steady_clock::now() < end) {
                  std::this_thread::sleep_for(std::chrono::milliseconds(20));
              }
              if (!m_done) {
                  SDL_Event quit{};
                  quit.type = SDL_QUIT;
                  SDL_PushEvent(&quit);
              }
          }) {}
    // The flag has to be set before the join, or the join would wait out the whole limit;
    // destroying a thread that is still joinable would terminate the program.
    ~Watchdog() {
        m_done = true;
        m_thread.join();
    }

private:
    // Declared before m_thread because members are initialised in declaration order and the thread
    // reads this flag as soon as it starts.
    std::atomic<bool> m_done{false};
    std::thread m_thread;
};

// A window that loses the focus pauses the match in its menu, which stays open when the focus
// comes back; its frames go on, so --seconds and --frames still end the run. The window's size
// is remembered for the next start.
TEST(WindowFocus, AnUnfocusedWindowWaitsInThePauseMenuAndStillEndsAtItsLimits) {
    // A driver named in the environment wins. The hint has to be set before the window opens,
    // since SDL picks its driver when video starts.
    if (std::getenv("SDL_VIDEODRIVER") == nullptr) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    TempFolder folder;
    Brimwick::DataFolder::SetPath(folder.Path());
    engine::Platform::Instance().GetInput().Clear();
    {
        engine::Engine engine;
        app::RegisterScenes(engine);
        app::WindowRunner window(engine);
        window.SetSettingsFile(folder.File(app::WindowSettings::kFileName));
        app::Options options;
        std::string error;
        if (!window.Open(options, error)) {
            GTEST_SKIP() << "no GL window here: " << error;
        }
        engine.Start("Game");
        // One watchdog covers both runs. Its 20 seconds lie beyond the 10 allowed below, so a run
        // that only the watchdog ended still fails the test.
        Watchdog watchdog(std::chrono::seconds(20));
        PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
        const auto begun = std::chrono::steady_clock::now();
        window.SetRunLimit(std::nullopt, 1.0);
        window.Run();
        EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::seconds(10));
        ASSERT_NE(Skater::PauseMenu::Instance(), nullptr);
        EXPECT_TRUE(Skater::PauseMenu::Instance()->IsOpen());
        EXPECT_TRUE(engine.IsPaused());
        // Compared exactly later on: a paused clock adds nothing, so no rounding can creep in.
        const double paused = engine.Clock().time;

        PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
        // The first run was limited by seconds alone and this one by frames alone, so each limit
        // is shown to work without the other.
        window.SetRunLimit(10, std::nullopt);
        window.Run();
        EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::seconds(10));
        EXPECT_TRUE(Skater::PauseMenu::Instance()->IsOpen());
        EXPECT_EQ(engine.Clock().time, paused); // the match's time stood still
        engine.SendQuit();
    }
    std::string warning;
    const auto saved =
        app::WindowSettings::Load(folder.File(app::WindowSettings::kFileName), warning);
    ASSERT_TRUE(saved) << warning;
    EXPECT_FALSE(saved->fullscreen);
    EXPECT_GT(saved->width, 0);
}

void PushKey(SDL_Keycode key, SDL_Scancode place, Uint16 mod = KMOD_NONE) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.sym = key;
    event.key.keysym.scancode = place;
    event.key.keysym.mod = mod;
    SDL_PushEvent(&event);
}

// F11 and Alt+Enter toggle fullscreen, which the next start finds again; Ctrl+Q ends the run
// long before its limit. None of them reaches the game (Alt+Enter is no menu key).
TEST(WindowFocus, FullscreenKeysAreRememberedAndControlQQuits) {
    if (std::getenv("SDL_VIDEODRIVER") == nullptr) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    TempFolder folder;
    Brimwick::DataFolder::SetPath(folder.Path());
    engine::Platform::Instance().GetInput().Clear();
    const std::string settingsFile = folder.File(app::WindowSettings::kFileName);
    const auto saved = [&] {
        std::string warning;
        return app::WindowSettings::Load(settingsFile, warning);
    };
    const auto play = [&](const std::function<void()>& push, std::optional<int64_t> frames) {
        engine::Engine engine;
        app::RegisterScenes(engine);
        app::WindowRunner window(engine);
        window.SetSettingsFile(settingsFile);
        std::string error;
        if (!window.Open(app::Options{}, error)) {
            return false;
        }
        engine.Start("Game");
        Watchdog watchdog(std::chrono::seconds(20));
        push();
        window.SetRunLimit(frames, 15.0);
        window.Run();
        // PushKey never sends a release, so an Enter passed on to the game would have no key-up to
        // clear it before this check.
        EXPECT_FALSE(engine::Platform::Instance().GetInput().KeyHeld(engine::ControlKey::Enter));
        engine.SendQuit();
        return true;
    };
    if (!play([] { PushKey(SDLK_F11, SDL_SCANCODE_F11); }, 5)) {
        GTEST_SKIP() << "no GL window here";
    }
    ASSERT_TRUE(saved());
    EXPECT_TRUE(saved()->fullscreen);
    // The next start is fullscreen; Alt+Enter leaves it and Ctrl+Q ends the run at once.
    const auto begun = std::chrono::steady_clock::now();
    play(
        [] {
            // The queue keeps its order, so the toggle is handled before the quit.
            PushKey(SDLK_RETURN, SDL_SCANCODE_RETURN, KMOD_LALT);
            PushKey(SDLK_q, SDL_SCANCODE_Q, KMOD_LCTRL);
        },
        std::nullopt);
    // Without a frame limit the run could last 15 seconds, so finishing within 10 shows that the
    // key ended it.
    EXPECT_LT(std::chrono::steady_clock::now() - begun, std::chrono::seconds(10));
    ASSERT_TRUE(saved());
    EXPECT_FALSE(saved()->fullscreen);
}

TEST(WindowSettingsTest, ReadsWhatItWritesAndRefusesDamagedFiles) {
    app::WindowSettings settings;
    settings.width = 540;
    settings.height = 960;
    settings.fullscreen = true;
    std::string warning;
    const auto back = app::WindowSettings::Parse(settings.Format(), warning);
    ASSERT_TRUE(back) << warning;
    EXPECT_EQ(back->width, 540);
    EXPECT_EQ(back->height, 960);
    EXPECT_TRUE(back->fullscreen);
    for (const char* bad : {"", "width=540\n", "width=540\nheight=abc\n", "width=5\nheight=960\n",
                            "width=540\nheight=960\nfullscreen=2\n", "colour=blue\n",
                            "width=99999999999\nheight=960\n"}) {
        // Cleared each time so that a warning left by the previous text cannot satisfy the check.
        warning.clear();
        EXPECT_FALSE(app::WindowSettings::Parse(bad, warning)) << bad;
        EXPECT_FALSE(warning.empty()) << bad;
        EXPECT_EQ(warning.find('\n'), std::string::npos) << bad;
    }
    TempFolder folder;
    warning.clear();
    // A missing file and a damaged one both give no settings; only the warning tells them apart.
    EXPECT_FALSE(app::WindowSettings::Load(folder.File("missing.txt"), warning));
    EXPECT_TRUE(warning.empty()); // no file: nothing to say
}

} // namespace
