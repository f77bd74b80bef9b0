#include "app/WindowRunner.h"

#include "engine/platform/Input.h"

#include <SDL.h>
#include <epoxy/gl.h>

namespace app {

WindowRunner::~WindowRunner() {
    if (m_glContext != nullptr) {
        SDL_GL_DeleteContext(m_glContext);
    }
    if (m_window != nullptr) {
        SDL_DestroyWindow(m_window);
    }
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        SDL_Quit();
    }
}

bool WindowRunner::Open(const Options& options, std::string& error) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = SDL_GetError();
        return false;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    m_window = SDL_CreateWindow("Skater", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                options.screenWidth, options.screenHeight,
                                SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE);
    if (m_window == nullptr) {
        error = SDL_GetError();
        return false;
    }
    m_glContext = SDL_GL_CreateContext(m_window);
    if (m_glContext == nullptr) {
        error = SDL_GetError();
        return false;
    }
    SDL_GL_SetSwapInterval(1);
    m_touchPass = options.touch;
    return true;
}

void WindowRunner::PollEvents() {
    engine::Platform& platform = engine::Platform::Instance();
    engine::InputState& input = platform.GetInput();
    const float height = static_cast<float>(platform.ScreenHeight());
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        switch (event.type) {
        case SDL_QUIT:
            m_running = false;
            break;
        case SDL_WINDOWEVENT:
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                event.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                m_paused = true;
                m_engine.SetFocus(false);
            } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED ||
                       event.window.event == SDL_WINDOWEVENT_RESTORED) {
                m_paused = false;
                m_engine.SetFocus(true);
            } else if (event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                platform.SetScreenSize(event.window.data1, event.window.data2);
            }
            break;
        case SDL_MOUSEMOTION:
            input.SetMousePosition({static_cast<float>(event.motion.x),
                                    height - static_cast<float>(event.motion.y)});
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            const int button = event.button.button == SDL_BUTTON_LEFT    ? 0
                               : event.button.button == SDL_BUTTON_RIGHT ? 1
                                                                          : 2;
            input.SetMousePosition({static_cast<float>(event.button.x),
                                    height - static_cast<float>(event.button.y)});
            input.SetMouseButton(button, event.type == SDL_MOUSEBUTTONDOWN);
            break;
        }
        case SDL_MOUSEWHEEL:
            input.AddScroll(event.wheel.preciseY * 0.1f);
            break;
        default:
            break;
        }
    }
}

void WindowRunner::Run() {
    uint64_t last = SDL_GetPerformanceCounter();
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    const uint64_t start = last;
    while (m_running && !m_engine.QuitRequested()) {
        engine::Platform::Instance().GetInput().BeginFrame(0.0f);
        PollEvents();
        const uint64_t now = SDL_GetPerformanceCounter();
        const float delta = static_cast<float>(static_cast<double>(now - last) / frequency);
        last = now;
        if (m_paused) {
            SDL_Delay(50);
            continue;
        }
        m_engine.RunFrame(delta, static_cast<double>(now - start) / frequency);
        int width = 0;
        int height = 0;
        SDL_GL_GetDrawableSize(m_window, &width, &height);
        glViewport(0, 0, width, height);
        glClearColor(0.05f, 0.07f, 0.12f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SDL_GL_SwapWindow(m_window);
    }
}

} // namespace app
