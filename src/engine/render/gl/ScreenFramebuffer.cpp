/*
 * Keeps the frame in renderbuffers of its own and copies it into part of the window at the end.
 * Begin binds the draw buffer, going through Make when the size changed; the frame is then drawn,
 * and Present resolves and scales it. With several samples the resolved image gets the frame only
 * in Present, so BindForReading shows the current frame only after that. A draw framebuffer of 0
 * means that no buffers exist.
 */
#include "engine/render/gl/ScreenFramebuffer.h"

#include "engine/render/gl/GlApi.h"

#include <algorithm>

namespace engine::gl {

ScreenFramebuffer::~ScreenFramebuffer() {
    Release();
}

// OpenGL ignores the name 0 in these deletes, so this also works before anything was made. The
// zeroed size makes the next Begin build again, since Begin never asks for less than 1 x 1.
void ScreenFramebuffer::Release() {
    glDeleteFramebuffers(1, &m_drawFramebuffer);
    glDeleteFramebuffers(1, &m_resolveFramebuffer);
    glDeleteRenderbuffers(1, &m_colour);
    glDeleteRenderbuffers(1, &m_depth);
    glDeleteRenderbuffers(1, &m_resolveColour);
    m_drawFramebuffer = m_resolveFramebuffer = m_colour = m_depth = m_resolveColour = 0;
    m_width = m_height = m_samples = 0;
}

bool ScreenFramebuffer::Make(int width, int height, int samples) {
    Release();
    // The resolved image; with one sample the frame is drawn straight into it.
    glGenRenderbuffers(1, &m_resolveColour);
    glBindRenderbuffer(GL_RENDERBUFFER, m_resolveColour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glGenFramebuffers(1, &m_resolveFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_resolveFramebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                              m_resolveColour);
    glGenFramebuffers(1, &m_drawFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, m_drawFramebuffer);
    if (samples > 1) {
        glGenRenderbuffers(1, &m_colour);
        glBindRenderbuffer(GL_RENDERBUFFER, m_colour);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_colour);
    } else {
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                  m_resolveColour);
    }
    glGenRenderbuffers(1, &m_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, m_depth);
    // Colour and depth must have the same sample count or the framebuffer is incomplete; a count
    // of 0 gives plain storage, which matches the single-sample colour buffer.
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples > 1 ? samples : 0,
                                     GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, m_depth);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
    const bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Storage that could not be allocated is reported through glGetError, so completeness is not
    // the only test.
    if (!complete || glGetError() != GL_NO_ERROR) {
        Release();
        return false;
    }
    m_width = width;
    m_height = height;
    m_samples = std::max(samples, 1);
    return true;
}

bool ScreenFramebuffer::Begin(int width, int height) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    if (width != m_width || height != m_height) {
        // Make takes a pending GL error as its own failure, so errors left by earlier calls are
        // drained first.
        while (glGetError() != GL_NO_ERROR) {
        }
        GLint maxSamples = 0;
        glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
        // With 4 samples wanted, a driver maximum of 8 gives 4, a maximum of 2 gives 2 and a
        // maximum of 0 gives 1.
        const int samples =
            std::clamp(static_cast<int>(maxSamples), 1, std::max(m_wantedSamples, 1));
        // A driver without multisampled buffers still gets a plain one.
        if (!Make(width, height, samples) && (samples == 1 || !Make(width, height, 1))) {
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            return false;
        }
    }
    glBindFramebuffer(GL_FRAMEBUFFER, m_drawFramebuffer);
    return true;
}

void ScreenFramebuffer::Present(int x, int y, int width, int height, int windowWidth,
                                int windowHeight, const Color& bars) {
    if (m_drawFramebuffer == 0) {
        return; // the frame went straight to the window
    }
    // A blit from a multisampled buffer cannot scale, so the samples are resolved at the same size
    // first and the plain image is scaled below.
    if (m_samples > 1) {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, m_drawFramebuffer);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_resolveFramebuffer);
        glBlitFramebuffer(0, 0, m_width, m_height, 0, 0, m_width, m_height, GL_COLOR_BUFFER_BIT,
                          GL_NEAREST);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_resolveFramebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // The scissor box would cut both the clear and the blit, leaving parts of the window
    // untouched.
    glDisable(GL_SCISSOR_TEST);
    glViewport(0, 0, windowWidth, windowHeight);
    glClearColor(bars.r, bars.g, bars.b, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    const bool sameSize = width == m_width && height == m_height;
    glBlitFramebuffer(0, 0, m_width, m_height, x, y, x + width, y + height, GL_COLOR_BUFFER_BIT,
                      sameSize ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void ScreenFramebuffer::BindForReading() const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, m_resolveFramebuffer);
}

} // namespace engine::gl
