#pragma once

#include "app/CommandLine.h"
#include "engine/core/Engine.h"

#include <string>

struct SDL_Window;

namespace app {

// Runs the engine in an SDL window with an OpenGL context: real time, SDL input.
class WindowRunner {
public:
    explicit WindowRunner(engine::Engine& engine) : m_engine(engine) {}
    ~WindowRunner();
    WindowRunner(const WindowRunner&) = delete;
    WindowRunner& operator=(const WindowRunner&) = delete;

    // Opens the window; on failure `error` says why in a few words.
    bool Open(const Options& options, std::string& error);
    void Run();

private:
    void PollEvents();

    engine::Engine& m_engine;
    SDL_Window* m_window = nullptr;
    void* m_glContext = nullptr;
    bool m_touchPass = false;
    bool m_running = true;
    bool m_paused = false;
};

} // namespace app
