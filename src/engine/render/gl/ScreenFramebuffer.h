#pragma once

#include "engine/core/Color.h"

namespace engine::gl {

// The game's screen as an off-window image: the frame is drawn into a multisampled buffer of
// the screen's own size (4 samples unless told otherwise, as many as the driver has), resolved into
// a plain one, and that is scaled into its part of the window, whose rest is cleared as bars. So
// the screen keeps its size whatever the window's, nothing is drawn outside its part, and the
// window's own framebuffer needs no samples. Needs a current OpenGL 3.3 core context.
class ScreenFramebuffer {
public:
    static constexpr int kDefaultSamples = 4;

    // `wantedSamples`: samples a pixel asked for (1: no multisampling); the driver's most
    // caps it.
    explicit ScreenFramebuffer(int wantedSamples = kDefaultSamples)
        : m_wantedSamples(wantedSamples) {}
    ~ScreenFramebuffer();
    ScreenFramebuffer(const ScreenFramebuffer&) = delete;
    ScreenFramebuffer& operator=(const ScreenFramebuffer&) = delete;

    // Binds the buffer to draw a `width` x `height` frame into, remaking it when the size
    // changed. False when no buffer of that size can be made; the window is bound then.
    bool Begin(int width, int height);
    // Resolves the frame and draws it into the window's framebuffer at (x, y, width, height)
    // of its `windowWidth` x `windowHeight` drawable (origin bottom-left), bars in `bars`.
    void Present(int x, int y, int width, int height, int windowWidth, int windowHeight,
                 const Color& bars);
    // Binds the resolved frame for reading (a screenshot of the screen at its own size).
    void BindForReading() const;
    int Samples() const { return m_samples; }

private:
    void Release();
    bool Make(int width, int height, int samples);

    unsigned m_drawFramebuffer = 0;
    unsigned m_colour = 0;
    unsigned m_depth = 0;
    unsigned m_resolveFramebuffer = 0;
    unsigned m_resolveColour = 0;
    int m_width = 0;
    int m_height = 0;
    int m_samples = 0;
    int m_wantedSamples = kDefaultSamples;
};

} // namespace engine::gl
