// Renders the demo rink at 720 x 1280 on SDL's off-screen driver (Mesa llvmpipe here) and
// prints draw calls and the average frame time. Usage: render_frame_bench [FRAMES] [PNG]
#include "engine/core/Engine.h"
#include "engine/platform/Input.h"
#include "engine/render/DemoScene.h"
#include "engine/render/OffscreenGl.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/gl/FrameRenderer.h"

#include <SDL.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <epoxy/gl.h>
#include <string>

// Sets up the GL context, an engine with a single scene and the renderer, in that order, then
// draws one untimed frame before a timed loop that alternates a fixed 1/60 s engine step with a
// draw. The context is declared first, so it is destroyed after the engine and renderer in the
// inner block. If the context or the renderer cannot be set up, the reason goes to stderr and the
// exit code is 1.
int main(int argc, char** argv) {
    // Text that atoi reads as 0, or a negative count, becomes 1 frame, so the average never
    // divides by zero.
    const int frames = argc > 1 ? std::max(std::atoi(argv[1]), 1) : 120;
    const int width = 720;
    const int height = 1280;
    const demo::OffscreenGl gl(width, height);
    if (!gl.Ok()) {
        std::fprintf(stderr, "render_frame_bench: %s\n", gl.Error().c_str());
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
            // GL calls can return before the drawing is done; waiting here keeps each frame's
            // drawing inside the measured time.
            glFinish();
        }
        // The span covers the engine steps as well as the drawing: 120 frames in 2400 ms give
        // 20.00 ms.
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin)
                .count() /
            frames;
        std::printf("renderer: %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
        // These counts are the last timed frame's, not averages, since each pass overwrites stats.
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
    return 0;
}
