// Renders the demo rink at 720 x 1280 on SDL's off-screen driver (Mesa llvmpipe here) and
// prints draw calls and the average frame time. Usage: render_frame_bench [FRAMES] [PNG]
#include "engine/core/Engine.h"
#include "engine/platform/Input.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/gl/FrameRenderer.h"
#include "render/DemoScene.h"

#include <SDL.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <epoxy/gl.h>
#include <string>

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(std::atoi(argv[1]), 1) : 120;
    const int width = 720;
    const int height = 1280;
    if (std::getenv("SDL_VIDEODRIVER") == nullptr) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        std::fprintf(stderr, "render_frame_bench: %s\n", SDL_GetError());
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window = SDL_CreateWindow("bench", 0, 0, width, height, SDL_WINDOW_OPENGL);
    SDL_GLContext context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
    if (context == nullptr) {
        std::fprintf(stderr, "render_frame_bench: %s\n", SDL_GetError());
        return 1;
    }
    {
        engine::Engine engine;
        engine.RegisterScene("Rink", [] { demo::BuildRink(); });
        engine::Platform::Instance().SetScreenSize(width, height);
        engine.Start("Rink");
        engine::QualitySettings::SetShadowDistance(50.0f);
        engine::gl::FrameRenderer renderer;
        std::string error;
        if (!renderer.Init(error)) {
            std::fprintf(stderr, "render_frame_bench: %s\n", error.c_str());
            return 1;
        }
        engine::RenderStats stats;
        renderer.Render(width, height); // warm-up: shader and buffer set-up
        glFinish();
        const auto begin = std::chrono::steady_clock::now();
        for (int i = 0; i < frames; ++i) {
            engine.RunFrame(1.0f / 60.0f);
            stats = renderer.Render(width, height);
            glFinish();
        }
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin)
                .count() /
            frames;
        std::printf("renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
        std::printf("draw calls per frame: %d (shadow %d), triangles %lld, instances %d\n",
                    stats.drawCalls, stats.shadowDrawCalls, static_cast<long long>(stats.triangles),
                    stats.instances);
        std::printf("frame time at %dx%d: %.2f ms\n", width, height, ms);
        if (argc > 2) {
            if (!engine::gl::WriteScreenshot(argv[2], width, height, error)) {
                std::fprintf(stderr, "render_frame_bench: %s\n", error.c_str());
            }
        }
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
