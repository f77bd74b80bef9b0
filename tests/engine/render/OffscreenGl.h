#pragma once

#include <SDL.h>
#include <cstdlib>
#include <string>

namespace demo {

// An SDL window with a current OpenGL 3.3 core context, on SDL's off-screen driver unless
// SDL_VIDEODRIVER names another, for tests and benchmarks that draw. Error() says why when
// there is none (a machine without GL).
class OffscreenGl {
public:
    OffscreenGl(int width, int height) {
        if (std::getenv("SDL_VIDEODRIVER") == nullptr) {
            SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        }
        if (SDL_Init(SDL_INIT_VIDEO) != 0) {
            m_error = SDL_GetError();
            return;
        }
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
        m_window = SDL_CreateWindow("bench", 0, 0, width, height, SDL_WINDOW_OPENGL);
        m_context = m_window != nullptr ? SDL_GL_CreateContext(m_window) : nullptr;
        if (m_context == nullptr) {
            m_error = SDL_GetError();
        }
    }
    ~OffscreenGl() {
        if (m_context != nullptr) {
            SDL_GL_DeleteContext(m_context);
        }
        if (m_window != nullptr) {
            SDL_DestroyWindow(m_window);
        }
        SDL_Quit();
    }
    OffscreenGl(const OffscreenGl&) = delete;
    OffscreenGl& operator=(const OffscreenGl&) = delete;

    bool Ok() const { return m_context != nullptr; }
    const std::string& Error() const { return m_error; }
    SDL_Window* Window() const { return m_window; }
    SDL_GLContext Context() const { return m_context; }

private:
    SDL_Window* m_window = nullptr;
    SDL_GLContext m_context = nullptr;
    std::string m_error;
};

} // namespace demo
