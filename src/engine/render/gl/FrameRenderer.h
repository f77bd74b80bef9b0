#pragma once

#include "engine/render/RenderStats.h"
#include "engine/render/gl/FontAtlas.h"
#include "engine/render/gl/GeometryBatch.h"
#include "engine/render/gl/SceneRenderer.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {
class Camera;
}

namespace engine::gl {

// Draws one whole frame of the running engine into the current GL framebuffer: every camera
// by depth, then the overlays (UI canvases, immediate-mode GUI) that registered as passes.
// Needs a current OpenGL 3.3 core context for its whole life.
class FrameRenderer {
public:
    // An overlay drawn after the scene, in registration order.
    using OverlayPass = std::function<void(int width, int height, RenderStats& stats)>;

    FrameRenderer() = default;
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    // Compiles the shaders; false with `error` when the context cannot run them.
    bool Init(std::string& error);
    void AddOverlay(OverlayPass pass) { m_overlays.push_back(std::move(pass)); }
    // Draws the frame and records its figures in the render world.
    RenderStats Render(int width, int height);

    FontAtlas& Font() { return m_font; }
    GeometryBatch& Batch() { return m_batch; }
    const GeometryBatch& Batch() const { return m_batch; }
    const SceneRenderer& Scene() const { return m_scene; }

private:
    FontAtlas m_font;
    GeometryBatch m_batch;
    SceneRenderer m_scene;
    std::vector<OverlayPass> m_overlays;
    std::vector<Camera*> m_cameras; // the frame's, kept for their storage
};

// Reads the current framebuffer (the frame just drawn) and writes it as a PNG.
// False with `error` when the file cannot be written.
bool WriteScreenshot(const std::string& path, int width, int height, std::string& error);

// Reads the current framebuffer as RGBA rows, top row first.
std::vector<unsigned char> ReadPixels(int width, int height);

} // namespace engine::gl
