// Draws the match as the window does (scene, UI canvases, immediate-mode GUI) at 720 x 1280 on
// SDL's off-screen driver, the player bot playing, and prints per steady frame: the heap
// allocations of our code (operator new) while drawing, every malloc while drawing (the GL
// driver's included), and the allocations of the whole frame, play included.
// Usage: render_match_bench [FRAMES]
#include "BotMatch.h"
#include "HeapCounter.h"
#include "app/AllocationCounter.h"
#include "app/FrameRunner.h"
#include "engine/core/Engine.h"
#include "engine/platform/Input.h"
#include "engine/render/OffscreenGl.h"
#include "engine/render/gl/FrameRenderer.h"
#include "engine/render/gl/ImGuiLayer.h"
#include "engine/render/gl/UiRenderer.h"

#include <SDL.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <epoxy/gl.h>
#include <string>

namespace {

constexpr int kWidth = 720;

// CPU time of the whole process (the GL driver's threads included), in milliseconds.
double ProcessCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}
constexpr int kHeight = 1280;

// Allocations counted between two calls of Take.
struct Counts {
    long long ours = 0;
    unsigned long long mallocs = 0;
};

class AllocationWindow {
public:
    void Begin() {
        app::AllocationCounter::BeginFrame();
        m_mallocs = bench::MallocCalls();
    }
    Counts Take() {
        const unsigned long long mallocs = bench::MallocCalls() - m_mallocs;
        app::AllocationCounter::BeginFrame();
        return {app::AllocationCounter::LastFrame(), mallocs};
    }

private:
    unsigned long long m_mallocs = 0;
};

} // namespace

int main(int argc, char** argv) {
    const int frames = argc > 1 ? std::max(std::atoi(argv[1]), 1) : 120;
    const demo::OffscreenGl gl(kWidth, kHeight);
    if (!gl.Ok()) {
        std::fprintf(stderr, "render_match_bench: %s\n", gl.Error().c_str());
        return 1;
    }
    const bench::BenchSettings settings("skater-render-bench", 3, kWidth, kHeight);
    int exitCode = 0;
    {
        bench::BotMatch match;
        engine::Engine& engine = match.Engine();
        app::HeadlessRunner& runner = match.Runner();
        match.LetTheBotPlay();

        engine::gl::FrameRenderer renderer;
        engine::gl::ImGuiLayer gui;
        std::string error;
        if (!renderer.Init(error) || !gui.Init(gl.Window(), gl.Context(), error)) {
            std::fprintf(stderr, "render_match_bench: %s\n", error.c_str());
            return 1;
        }
        engine::gl::UiRenderer ui(renderer.Font(), renderer.Batch());
        renderer.AddOverlay([&ui](int width, int height, engine::RenderStats& stats) {
            ui.Render(width, height, stats);
        });
        engine::gl::ImGuiLayer::ScreenPlacement placement;
        placement.screenWidth = kWidth;
        placement.screenHeight = kHeight;
        auto draw = [&] {
            engine::RenderStats stats = renderer.Render(kWidth, kHeight);
            gui.Render({}, placement, stats);
            SDL_GL_SwapWindow(gl.Window());
            return stats;
        };
        // Into the match (the count-down is over at about 4 s), then a second of drawn frames so
        // that every buffer and cache has its size.
        for (int i = 0; i < 60 * 5; ++i) {
            runner.Step();
        }
        for (int i = 0; i < 60; ++i) {
            runner.Step();
            if (engine.FrameIsDrawable()) {
                draw();
            }
        }
        AllocationWindow counter;
        long long drawOurs = 0;
        long long drawOursMost = 0;
        unsigned long long drawMallocs = 0;
        long long frameOurs = 0;
        int drawn = 0;
        int framesAllocating = 0;
        double drawCpuMs = 0.0;
        for (int i = 0; i < frames; ++i) {
            counter.Begin();
            runner.Step();
            const Counts play = counter.Take();
            if (!engine.FrameIsDrawable()) {
                continue;
            }
            const double cpuBefore = ProcessCpuMilliseconds();
            draw();
            glFinish();
            drawCpuMs += ProcessCpuMilliseconds() - cpuBefore;
            const Counts drawing = counter.Take();
            framesAllocating += drawing.ours > 0 ? 1 : 0;
            drawOurs += drawing.ours;
            drawOursMost = std::max(drawOursMost, drawing.ours);
            drawMallocs += drawing.mallocs;
            frameOurs += play.ours + drawing.ours;
            ++drawn;
        }
        if (drawn == 0) {
            std::fprintf(stderr, "render_match_bench: no frame was drawable\n");
            exitCode = 1;
        } else {
            const double n = drawn;
            std::printf("frames drawn: %d of the match, from 6 s on\n", drawn);
            std::printf("our allocations while drawing: %.2f per frame, %lld at most"
                        " (target 0); frames that allocated: %d\n",
                        static_cast<double>(drawOurs) / n, drawOursMost, framesAllocating);
            std::printf("mallocs while drawing, GL driver included: %.1f per frame\n",
                        static_cast<double>(drawMallocs) / n);
            std::printf("our allocations per whole frame, play included: %.2f\n",
                        static_cast<double>(frameOurs) / n);
            // At 60 frames a second, 16.7 ms of CPU a frame is one core.
            std::printf("CPU time per drawn frame, all threads: %.1f ms (one core at 60 fps: "
                        "16.7 ms)\n",
                        drawCpuMs / n);
        }
    }
    return exitCode;
}
