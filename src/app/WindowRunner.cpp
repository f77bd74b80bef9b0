#include "app/WindowRunner.h"

#include "app/AllocationCounter.h"
#include "app/KeyAndPadStick.h"
#include "app/WindowIcon.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/platform/Input.h"
#include "engine/render/gl/GlApi.h"
#include "game/sound/GameSound.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

// WebGL names the driver under it ("SwiftShader", "llvmpipe") only through an extension.
// clang-format off
EM_JS(int, BrowserDrawsInSoftware, (), {
    var gl = Module.ctx;
    var info = gl ? gl.getExtension("WEBGL_debug_renderer_info") : null;
    var name = info ? String(gl.getParameter(info.UNMASKED_RENDERER_WEBGL)) : "";
    return /SwiftShader|llvmpipe|softpipe|Software/i.test(name) ? 1 : 0;
});
// clang-format on
#endif

namespace app {

namespace {

// A software GL driver (Mesa's llvmpipe on a machine without a GPU) draws a multisampled
// frame in about twice the time: a played window there draws plain pictures unless asked,
// while a screenshot, where time does not matter, keeps the anti-aliasing.
int ChooseSamples(int asked, bool screenshot) {
    if (asked > 0) {
        return asked;
    }
#ifdef __EMSCRIPTEN__
    const bool software = BrowserDrawsInSoftware() != 0;
#else
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string name = renderer != nullptr ? renderer : "";
    const bool software = name.find("llvmpipe") != std::string::npos ||
                          name.find("softpipe") != std::string::npos ||
                          name.find("Software") != std::string::npos;
#endif
    return software && !screenshot ? 1 : engine::gl::ScreenFramebuffer::kDefaultSamples;
}

// Whether a window event gives the window the focus (true), takes it (false) or neither.
std::optional<bool> FocusChange(const SDL_WindowEvent& event) {
    // One change on the desktop can send several of these, such as a minimise followed by a focus
    // loss. Both map to the same answer, and SetFocus ignores the repeat.
    switch (event.event) {
    case SDL_WINDOWEVENT_FOCUS_LOST:
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
        return false;
    case SDL_WINDOWEVENT_FOCUS_GAINED:
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
        return true;
    default:
        return std::nullopt;
    }
}

// Whether a window event shows the window (true), hides it (false) or neither.
std::optional<bool> VisibilityChange(const SDL_WindowEvent& event) {
    switch (event.event) {
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN:
        return false;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_EXPOSED:
        return true;
    default:
        return std::nullopt;
    }
}

// How long an unfocused window's loop waits between frames: the game stands in its pause menu,
// which needs few frames.
constexpr Uint32 kUnfocusedFrameMilliseconds = 50;

} // namespace

// Also runs after an Open that failed half-way: resetting an empty pointer does nothing, and the
// window and context are tested before they go. Left to the members' own destructors, the GL
// objects would outlive the context, because those run after this body.
WindowRunner::~WindowRunner() {
    // GL objects go while their context is still current.
    m_gui.reset();
    m_framebuffer.reset();
    // The UI renderer was built from the frame renderer's font and batch, so it goes before their
    // owner.
    m_ui.reset();
    m_renderer.reset();
    if (m_glContext != nullptr) {
        SDL_GL_DeleteContext(m_glContext);
    }
    if (m_window != nullptr) {
        SDL_DestroyWindow(m_window);
    }
    // A failed CreateWindow has already shut SDL down, and then this is skipped. One SDL_Quit ends
    // the subsystems however often they were initialised, so it also covers the SDL_Init in
    // DisplayAvailable.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        SDL_Quit();
    }
}

bool WindowRunner::CreateWindow(const Options& options, std::string& error) {
    // The screen's size, or the size the player left the window at.
    int wantedWidth = options.screenWidth;
    int wantedHeight = options.screenHeight;
    bool fullscreen = options.fullscreen && !m_screenshotRun;
    // A run whose screen has a size of its own (--screen, a replay, a screenshot) sizes its
    // window by it and leaves the player's settings alone.
    if (!m_fixedScreen && !m_settingsFile.empty()) {
        std::string warning;
        if (const auto saved = WindowSettings::Load(m_settingsFile, warning)) {
            wantedWidth = saved->width;
            wantedHeight = saved->height;
            fullscreen = fullscreen || saved->fullscreen;
        } else if (!warning.empty()) {
            engine::Log::Warning(warning);
        }
    }
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = SDL_GetError();
        return false;
    }
#ifdef __EMSCRIPTEN__
    // WebGL 2, which SDL asks the browser for as OpenGL ES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The frame is drawn (multisampled) into the screen's own buffer and then copied in: the
    // window's framebuffer needs neither samples nor depth.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 0);
    // Without a display to measure, the window takes the screen's size, centred.
    PixelRect usable{0, 0, wantedWidth, wantedHeight};
    SDL_Rect bounds;
    const bool measured =
        SDL_GetDisplayUsableBounds(0, &bounds) == 0 && bounds.w > 0 && bounds.h > 0;
    if (measured) {
        usable = {bounds.x, bounds.y, bounds.w, bounds.h};
    }
    PixelRect client = FitWindowToDisplay(wantedWidth, wantedHeight, usable, {});
    if (!measured) {
        client.x = client.y = static_cast<int>(SDL_WINDOWPOS_CENTERED);
    }
    m_window =
        SDL_CreateWindow("Skater", client.x, client.y, client.width, client.height,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (m_window != nullptr) {
        m_glContext = SDL_GL_CreateContext(m_window);
    }
    if (m_window == nullptr || m_glContext == nullptr) {
        error = SDL_GetError();
        if (m_window != nullptr) {
            SDL_DestroyWindow(m_window);
            m_window = nullptr;
        }
        SDL_Quit();
        return false;
    }
    SDL_SetWindowMinimumSize(m_window, kMinimumWindowWidth, kMinimumWindowHeight);
    SetWindowIcon(m_window, engine::Resources::AssetPath("Icons/skater-128.png"));
    // The frame around the window is known once it is shown; a window that would overflow the
    // usable area with it shrinks to fit.
    WindowBorders borders;
    if (SDL_GetWindowBordersSize(m_window, &borders.top, &borders.left, &borders.bottom,
                                 &borders.right) == 0 &&
        (borders.top | borders.left | borders.bottom | borders.right) != 0) {
        const PixelRect framed = FitWindowToDisplay(wantedWidth, wantedHeight, usable, borders);
        if (framed.width != client.width || framed.height != client.height) {
            SDL_SetWindowSize(m_window, framed.width, framed.height);
            SDL_SetWindowPosition(m_window, framed.x, framed.y);
        }
    }
    SDL_GetWindowSize(m_window, &m_windowedWidth, &m_windowedHeight);
    if (fullscreen) {
        SetFullscreen(true);
    }
    return true;
}

bool WindowRunner::IsFullscreen() const {
    return (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void WindowRunner::SetFullscreen(bool fullscreen) {
    if (fullscreen == IsFullscreen()) {
        return;
    }
    if (fullscreen) {
        SDL_GetWindowSize(m_window, &m_windowedWidth, &m_windowedHeight);
    }
    if (SDL_SetWindowFullscreen(m_window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        engine::Log::Warning(std::string("cannot change the window's fullscreen mode: ") +
                             SDL_GetError());
        return;
    }
    if (!fullscreen && m_windowedWidth > 0 && m_windowedHeight > 0) {
        SDL_SetWindowSize(m_window, m_windowedWidth, m_windowedHeight);
    }
    UpdateViewport();
}

bool WindowRunner::HandleWindowKey(const SDL_Event& event) {
    if (event.type != SDL_KEYDOWN || event.key.repeat != 0) {
        return false;
    }
    const SDL_Keysym& key = event.key.keysym;
    const bool alt = (key.mod & KMOD_ALT) != 0;
    const bool ctrl = (key.mod & KMOD_CTRL) != 0;
    if (key.sym == SDLK_F11 ||
        (alt && (key.scancode == SDL_SCANCODE_RETURN || key.scancode == SDL_SCANCODE_KP_ENTER))) {
        SetFullscreen(!IsFullscreen());
        return true;
    }
    if (ctrl && key.sym == SDLK_q) {
        m_running = false;
        return true;
    }
    return false;
}

void WindowRunner::SaveSettings() {
    if (m_settingsFile.empty() || m_fixedScreen || m_window == nullptr) {
        return;
    }
    WindowSettings settings;
    settings.fullscreen = IsFullscreen();
    if (!settings.fullscreen) {
        SDL_GetWindowSize(m_window, &m_windowedWidth, &m_windowedHeight);
    }
    settings.width = m_windowedWidth;
    settings.height = m_windowedHeight;
    std::string error;
    if (!settings.Save(m_settingsFile, error)) {
        engine::Log::Warning(error);
    }
}

void WindowRunner::UpdateViewport() {
    int windowWidth = 0;
    int windowHeight = 0;
    int drawableWidth = 0;
    int drawableHeight = 0;
    SDL_GetWindowSize(m_window, &windowWidth, &windowHeight);
    SDL_GL_GetDrawableSize(m_window, &drawableWidth, &drawableHeight);
    // A zero size would also make the division below fail or leave the layout without an area.
    if (windowWidth <= 0 || windowHeight <= 0 || drawableWidth <= 0 || drawableHeight <= 0) {
        return; // minimised: keep the last screen
    }
    // On a high-density display the drawable has more pixels than the window has units: 1440
    // pixels over 720 units gives 2. The ratio comes from the widths and serves both axes.
    m_pixelsPerUnit = static_cast<float>(drawableWidth) / static_cast<float>(windowWidth);
    m_drawableWidth = drawableWidth;
    m_drawableHeight = drawableHeight;
    m_viewport = m_fixedScreen ? ScreenViewport::Fixed(m_fixedWidth, m_fixedHeight, drawableWidth,
                                                       drawableHeight)
                               : ScreenViewport::Free(drawableWidth, drawableHeight);
    engine::Platform& platform = engine::Platform::Instance();
    if (platform.ScreenWidth() != m_viewport.ScreenWidth() ||
        platform.ScreenHeight() != m_viewport.ScreenHeight()) {
        platform.SetScreenSize(m_viewport.ScreenWidth(), m_viewport.ScreenHeight());
    }
}

// Rewrites the event in place: window units go to screen coordinates with y up, are held inside
// the screen, and are flipped to y down. Events that are not from a pointer pass through
// unchanged.
bool WindowRunner::MapPointer(SDL_Event& event) const {
    const auto toScreen = [this](float x, float y) {
        return m_viewport.WindowToScreen({x, y}, m_pixelsPerUnit);
    };
    const auto onScreen = [this](engine::Vector2 p) {
        return p.x >= 0.0f && p.y >= 0.0f && p.x <= static_cast<float>(m_viewport.ScreenWidth()) &&
               p.y <= static_cast<float>(m_viewport.ScreenHeight());
    };
    const auto clamp = [this](engine::Vector2 p) {
        return engine::Vector2(
            std::clamp(p.x, 0.0f, static_cast<float>(m_viewport.ScreenWidth())),
            std::clamp(p.y, 0.0f, static_cast<float>(m_viewport.ScreenHeight())));
    };
    // SdlInput reads events with the origin at the top-left.
    const float height = static_cast<float>(m_viewport.ScreenHeight());
    switch (event.type) {
    case SDL_MOUSEMOTION: {
        // A motion beyond the edge is held at the edge instead of dropped, so a drag that leaves
        // the screen keeps following along its border. Only x and y are converted; the event's
        // relative motion stays in window units.
        const engine::Vector2 p =
            clamp(toScreen(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)));
        event.motion.x = static_cast<Sint32>(std::lround(p.x));
        // With a screen 1280 high, a point at y = 1200 from the bottom becomes 80 from the top.
        event.motion.y = static_cast<Sint32>(std::lround(height - p.y));
        return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        const engine::Vector2 raw =
            toScreen(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        // Only a press is refused outside the screen. A release there still goes through, clamped,
        // or a button pressed on the screen and let go over a bar would stay down for the game.
        if (event.type == SDL_MOUSEBUTTONDOWN && !onScreen(raw)) {
            return false; // a click on the bars
        }
        const engine::Vector2 p = clamp(raw);
        event.button.x = static_cast<Sint32>(std::lround(p.x));
        event.button.y = static_cast<Sint32>(std::lround(height - p.y));
        return true;
    }
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Finger positions run 0 to 1 across the window.
        const engine::Vector2 raw =
            toScreen(event.tfinger.x * static_cast<float>(m_drawableWidth) / m_pixelsPerUnit,
                     event.tfinger.y * static_cast<float>(m_drawableHeight) / m_pixelsPerUnit);
        if (event.type == SDL_FINGERDOWN && !onScreen(raw)) {
            return false;
        }
        const engine::Vector2 p = clamp(raw);
        // The result is a fraction again, now of the game's screen and not of the window. At
        // height 1280, y = 320 from the bottom becomes 1 - 0.25 = 0.75 from the top.
        event.tfinger.x = p.x / static_cast<float>(m_viewport.ScreenWidth());
        event.tfinger.y = 1.0f - p.y / height;
        return true;
    }
    default:
        return true;
    }
}

// SDL stays initialised when this succeeds. SDL counts its initialisations, so the SDL_Init in
// CreateWindow then only adds to the count.
bool WindowRunner::DisplayAvailable(std::string& why) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        why = SDL_GetError();
        return false;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver != nullptr ? driver : "";
    if (name == "offscreen" || name == "dummy") {
        why = "only SDL's " + name + " video driver";
        return false;
    }
    return true;
}

bool WindowRunner::Open(const Options& options, std::string& error) {
    // A size asked for, a replay's recorded one and a screenshot's keep the game's screen at
    // that size; otherwise the screen follows the window.
    m_fixedScreen =
        options.screenSet || !options.replayFile.empty() || !options.screenshotFile.empty();
    m_fixedWidth = options.screenWidth;
    m_fixedHeight = options.screenHeight;
    m_screenshotRun = !options.screenshotFile.empty();
    m_reportsStats = options.stats;
    m_openBegun = std::chrono::steady_clock::now();
    if (!CreateWindow(options, error)) {
        if (options.screenshotFile.empty()) {
            return false;
        }
        // No display: a screenshot needs no screen, only a GL context.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        std::string offscreenError;
        if (!CreateWindow(options, offscreenError)) {
            error += "; off-screen: " + offscreenError;
            return false;
        }
    }
    m_windowMade = std::chrono::steady_clock::now();
    SDL_GL_SetSwapInterval(1); // vsync where the driver offers it
#ifndef __EMSCRIPTEN__
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is not available";
        return false;
    }
#endif
    m_renderer = std::make_unique<engine::gl::FrameRenderer>();
    m_gui = std::make_unique<engine::gl::ImGuiLayer>();
    if (!m_renderer->Init(error) || !m_gui->Init(m_window, m_glContext, error)) {
        return false;
    }
    m_ui = std::make_unique<engine::gl::UiRenderer>(m_renderer->Font(), m_renderer->Batch());
    m_renderer->AddOverlay([this](int width, int height, engine::RenderStats& stats) {
        m_ui->Render(width, height, stats);
    });
    m_input = std::make_unique<SdlInput>(options.touch);
    m_framebuffer = std::make_unique<engine::gl::ScreenFramebuffer>(
        ChooseSamples(options.samples, !options.screenshotFile.empty()));
    UpdateViewport();
    m_openEnded = std::chrono::steady_clock::now();
    return true;
}

void WindowRunner::SetFocus(bool focus) {
    if (m_hasFocus == focus) {
        return;
    }
    m_hasFocus = focus;
    if (m_sound != nullptr) {
        m_sound->SetPaused(!focus);
    }
    if (!focus) {
        // Their up events may never come. The game pauses in its menu on this input, so a
        // recording of the run pauses its replay in the same frame.
        engine::InputState& input = engine::Platform::Instance().GetInput();
        m_input->ReleaseAll(input);
        input.SetFocusLost();
    }
    m_engine.SetFocus(focus);
}

void WindowRunner::PollEvents() {
    engine::Platform& platform = engine::Platform::Instance();
    engine::InputState& input = platform.GetInput();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_QUIT) {
            m_running = false;
            continue;
        }
        if (event.type == SDL_WINDOWEVENT) {
            if (const std::optional<bool> visible = VisibilityChange(event.window)) {
                m_visible = *visible;
            }
            if (const std::optional<bool> focus = FocusChange(event.window)) {
                SetFocus(*focus);
            } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                UpdateViewport();
            }
            continue;
        }
        if (HandleWindowKey(event)) {
            continue;
        }
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F1 && event.key.repeat == 0) {
            m_gui->ToggleOverlay();
            continue;
        }
        if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_m && event.key.repeat == 0 &&
            m_sound != nullptr) {
            m_sound->ToggleMute();
            continue;
        }
        if (m_gui->ProcessEvent(event)) {
            continue;
        }
        if (MapPointer(event)) {
            m_input->Handle(event, input, m_viewport.ScreenWidth(), m_viewport.ScreenHeight());
        }
    }
}

void WindowRunner::DrawFrame(double frameMilliseconds) {
    const auto begin = std::chrono::steady_clock::now();
    const int width = m_viewport.ScreenWidth();
    const int height = m_viewport.ScreenHeight();
    m_framebuffer->Begin(width, height);
    engine::RenderStats stats = m_renderer->Render(width, height);
    engine::gl::ImGuiLayer::OverlayFigures figures;
    figures.frameMilliseconds = frameMilliseconds;
    figures.allocationsPerFrame = AllocationCounter::LastFrame();
    if (const auto* physics = m_engine.FindSystem<engine::PhysicsWorld>()) {
        figures.bodies = static_cast<int>(physics->BodyCount());
    }
    // Menus drawn with ImGui are part of the game's screen (and of its screenshots).
    const PixelRect& area = m_viewport.Area();
    engine::gl::ImGuiLayer::ScreenPlacement placement;
    placement.screenWidth = width;
    placement.screenHeight = height;
    placement.left = static_cast<float>(area.x) / m_pixelsPerUnit;
    placement.top = static_cast<float>(m_drawableHeight - area.y - area.height) / m_pixelsPerUnit;
    placement.pixelsPerUnitX =
        static_cast<float>(width) * m_pixelsPerUnit / static_cast<float>(area.width);
    placement.pixelsPerUnitY =
        static_cast<float>(height) * m_pixelsPerUnit / static_cast<float>(area.height);
    m_gui->Render(figures, placement, stats);
    m_framebuffer->Present(area.x, area.y, area.width, area.height, m_drawableWidth,
                           m_drawableHeight, kBarColour);
    if (engine::RenderWorld* world = engine::RenderWorld::Current()) {
        world->SetLastFrameStats(stats);
    }
#ifndef __EMSCRIPTEN__
    // The frame time includes the GPU (llvmpipe) work. A page does not wait: the browser's
    // GPU process draws the frame while the next one runs.
    glFinish();
#endif
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
    m_stats.AddFrame(stats, ms, m_engine.ActiveScene().Name());
}

void WindowRunner::ShowFrame(double frameMilliseconds) {
    const auto drawBegun = std::chrono::steady_clock::now();
    DrawFrame(frameMilliseconds);
    SDL_GL_SwapWindow(m_window);
    if (!m_firstFrameShown) {
        m_firstFrameShown = true;
        const auto shown = std::chrono::steady_clock::now();
        const auto ms = [](auto from, auto to) {
            return std::chrono::duration<double, std::milli>(to - from).count();
        };
        m_stats.SetStartupMilliseconds(ms(m_start, shown));
        m_stats.SetStartupPhases(
            {{"before the window (the display check, SDL's video)", ms(m_start, m_openBegun)},
             {"window and GL context", ms(m_openBegun, m_windowMade)},
             {"renderer, shaders and fonts", ms(m_windowMade, m_openEnded)},
             {"first scene until its first frame", ms(m_openEnded, drawBegun)},
             {"first frame drawn and shown", ms(drawBegun, shown)}});
#ifdef __EMSCRIPTEN__
        if (m_reportsStats) {
            // The browser's clock starts as the page begins to load.
            std::puts(PageFrameRate::FirstFrameLine(emscripten_get_now()).c_str());
        }
#endif
        if (m_sound != nullptr) {
            m_sound->FirstFrameShown();
        }
    }
}

void WindowRunner::WaitForNextFrame() {
    const auto now = FramePacer::Clock::now();
    const auto due = m_pacer.NextFrameDue(now);
    // A frame that is already late goes on at once.
    if (due > now) {
        std::this_thread::sleep_until(due);
    }
}

WindowRunner::StepResult WindowRunner::Step() {
    using Clock = std::chrono::steady_clock;
    if (!m_running || m_engine.QuitRequested() ||
        (m_frameLimit && m_loop.framesRun >= *m_frameLimit)) {
        return StepResult::Ended;
    }
    engine::InputState& input = engine::Platform::Instance().GetInput();
    input.BeginFrame(0.0f);
    PollEvents();
    const auto now = Clock::now();
    const float delta = std::chrono::duration<float>(now - m_loop.last).count();
    m_loop.last = now;
    if (m_inputSource) {
        m_inputSource(input);
    }
    // After every input of the frame, as the headless runner does.
    SteerWithKeysAndPads(input);
    AllocationCounter::BeginFrame();
    const double runTime = std::chrono::duration<double>(now - m_loop.started).count();
    // A paused game's frames run too: they work its menu and keep the clocks and limits.
    m_engine.RunFrame(delta, runTime);
    ++m_loop.framesRun;
    if (m_observer) {
        m_observer();
    }
    if (m_secondsLimit && runTime >= *m_secondsLimit) {
        m_running = false;
        return StepResult::Ended;
    }
    if (!m_engine.FrameIsDrawable()) {
        // A scene loaded at the end of this frame has not set itself up yet: the window
        // keeps showing the last drawn frame until the new scene's first runs are done.
        m_loop.frameMs = std::chrono::duration<double, std::milli>(Clock::now() - now).count();
        return StepResult::NotShown;
    }
    if (m_visible) {
        ShowFrame(m_loop.frameMs);
    }
    m_loop.frameMs = std::chrono::duration<double, std::milli>(Clock::now() - now).count();
    // Unfocused or hidden, the game waits in its pause menu, which needs few frames.
    return m_hasFocus && m_visible ? StepResult::Shown : StepResult::Paused;
}

void WindowRunner::Run() {
    m_loop = PlayLoop{};
    m_loop.last = m_loop.started = std::chrono::steady_clock::now();
#ifdef __EMSCRIPTEN__
    // The browser owns the loop: it calls a step each time it shows a frame, and the call
    // does not return, so what the caller set up stays alive for the steps.
    emscripten_set_main_loop_arg(
        [](void* data) {
            auto* runner = static_cast<WindowRunner*>(data);
            const StepResult result = runner->Step();
            if (result == StepResult::Shown && runner->m_reportsStats) {
                if (const auto line =
                        runner->m_pageFrameRate.FrameShown(emscripten_get_now() / 1000.0)) {
                    std::puts(line->c_str());
                }
            }
            if (result == StepResult::Ended) {
                runner->SaveSettings();
                emscripten_cancel_main_loop();
                if (runner->m_reportsStats) {
                    std::fputs(runner->m_stats.Report().c_str(), stdout);
                }
            }
        },
        this, 0, 1);
#else
    for (;;) {
        switch (Step()) {
        case StepResult::Ended:
            SaveSettings();
            return;
        case StepResult::Paused:
            SDL_Delay(kUnfocusedFrameMilliseconds);
            break;
        case StepResult::NotShown:
            break;
        case StepResult::Shown:
            WaitForNextFrame();
            break;
        }
    }
#endif
}

void WindowRunner::PollReplayEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_QUIT) {
            m_running = false;
        } else if (event.type == SDL_WINDOWEVENT) {
            // A replay pauses with the focus but never tells the game: the recording decides
            // what the game sees.
            if (const std::optional<bool> focus = FocusChange(event.window)) {
                m_replayHeld = !*focus;
                if (m_sound != nullptr) {
                    m_sound->SetPaused(m_replayHeld);
                }
            } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                UpdateViewport();
            }
        } else if (HandleWindowKey(event)) {
            continue;
        } else if (event.type == SDL_KEYDOWN) {
            const SDL_Keycode key = event.key.keysym.sym;
            if (key == SDLK_F1 && event.key.repeat == 0) {
                m_gui->ToggleOverlay();
            } else if (key == SDLK_PLUS || key == SDLK_EQUALS || key == SDLK_KP_PLUS) {
                m_replaySpeedStep = std::min(m_replaySpeedStep + 1, 3);
            } else if (key == SDLK_MINUS || key == SDLK_KP_MINUS) {
                m_replaySpeedStep = std::max(m_replaySpeedStep - 1, -2);
            } else if (key == SDLK_m && event.key.repeat == 0 && m_sound != nullptr) {
                m_sound->ToggleMute();
            }
        }
    }
}

void WindowRunner::Replay(HeadlessRunner& runner) {
    using Clock = std::chrono::steady_clock;
    // A slow machine plays slower rather than stepping many frames between two drawn ones.
    constexpr int kMaxStepsPerDraw = 8;
    auto last = Clock::now();
    double owed = 0.0; // playback time not stepped yet
    double frameMs = 0.0;
    while (m_running && !m_engine.QuitRequested()) {
        PollReplayEvents();
        const auto now = Clock::now();
        const double elapsed = std::chrono::duration<double>(now - last).count();
        last = now;
        if (m_replayHeld) {
            SDL_Delay(kUnfocusedFrameMilliseconds);
            continue;
        }
        owed += std::min(elapsed, 0.25) * std::ldexp(1.0, m_replaySpeedStep);
        int steps = 0;
        while (owed >= runner.NextFrameTime() && steps < kMaxStepsPerDraw &&
               !m_engine.QuitRequested()) {
            owed -= runner.NextFrameTime();
            AllocationCounter::BeginFrame();
            runner.Step();
            FollowReplayedScreen();
            if (m_observer) {
                m_observer();
            }
            ++steps;
        }
        if (steps == kMaxStepsPerDraw) {
            owed = 0.0;
        }
        if (steps == 0 || !m_engine.FrameIsDrawable()) {
            SDL_Delay(1);
            continue;
        }
        ShowFrame(frameMs);
        frameMs = std::chrono::duration<double, std::milli>(Clock::now() - now).count();
        WaitForNextFrame();
    }
    SaveSettings();
}

void WindowRunner::FollowReplayedScreen() {
    const engine::Platform& platform = engine::Platform::Instance();
    if (platform.ScreenWidth() != m_fixedWidth || platform.ScreenHeight() != m_fixedHeight) {
        m_fixedWidth = platform.ScreenWidth();
        m_fixedHeight = platform.ScreenHeight();
        UpdateViewport();
    }
}

bool WindowRunner::Capture(HeadlessRunner& runner, double seconds, const std::string& path,
                           std::string& error) {
    // Rounds to the nearest frame, so a quotient that comes out as 49.9999 still gives 50 steps
    // and not 49. Zero seconds gives no steps here.
    const auto frames = static_cast<int64_t>(std::llround(seconds / HeadlessRunner::kFrameTime));
    for (int64_t frame = 0; frame < frames && !m_engine.QuitRequested(); ++frame) {
        SDL_Event event;
        // Empties the queue without acting on it: the window keeps answering the desktop, while
        // input and even a close request have no effect on the picture.
        while (SDL_PollEvent(&event) != 0) {
        }
        runner.Step();
    }
    // The frame asked for may be the one that loaded a scene: draw the scene's first runnable
    // frame instead.
    while (!m_engine.FrameIsDrawable() && !m_engine.QuitRequested()) {
        runner.Step();
    }
    // No earlier frame was timed, so the overlay gets zero.
    DrawFrame(0.0);
    // The game's screen at its own size, whatever the window's.
    m_framebuffer->BindForReading();
    const bool written = engine::gl::WriteScreenshot(path, m_viewport.ScreenWidth(),
                                                     m_viewport.ScreenHeight(), error);
    SDL_GL_SwapWindow(m_window);
    m_stats.SetStartupMilliseconds(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - m_start)
            .count());
    // A failed write is reported only here, after the swap and the start-up time, which happen
    // either way.
    return written;
}

} // namespace app
