/*
 * Draws a frame by rendering the scene once for each active camera, lowest depth first, then
 * running the registered overlays over the result, and reads the finished image back for
 * screenshots. One RenderStats value goes by reference through the cameras and overlays, so an
 * overlay sees the scene's figures and can add its own. Init has to succeed before Render, because
 * the batch and the scene build their shaders there.
 */
#include "engine/render/gl/FrameRenderer.h"

#include "engine/render/Camera.h"

#include <algorithm>
#include <stb/stb_image_write.h>

namespace engine::gl {

bool FrameRenderer::Init(std::string& error) {
    return m_batch.Init(error) && m_scene.Init(error);
}

RenderStats FrameRenderer::Render(int width, int height) {
    RenderStats stats;
    RenderWorld* world = RenderWorld::Current();
    std::vector<Camera*>& cameras = m_cameras;
    cameras.clear();
    if (world != nullptr) {
        for (Camera* camera : world->Cameras().Items()) {
            if (camera->IsActiveAndEnabled()) {
                cameras.push_back(camera);
            }
        }
    }
    // By depth, keeping the order of equal ones; an insertion sort needs no buffer
    // (std::stable_sort allocates one every call).
    for (size_t i = 1; i < cameras.size(); ++i) {
        Camera* camera = cameras[i];
        size_t j = i;
        // The strict > stops at an equal depth: depths 1, 0, 0 end as 0, 0, 1 with the two zeros
        // in their old order.
        for (; j > 0 && cameras[j - 1]->Depth() > camera->Depth(); --j) {
            cameras[j] = cameras[j - 1];
        }
        cameras[j] = camera;
    }
    // SceneRenderer::Render does the clearing when there is a camera; without one the overlays
    // would land on whatever the framebuffer held.
    if (cameras.empty()) {
        glViewport(0, 0, width, height);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    for (Camera* camera : cameras) {
        // The image drawn decides the aspect, whatever the platform's screen size says.
        camera->SetTargetSize(width, height);
        // world is not null here, since cameras is filled only from a world that exists.
        m_scene.Render(*world, *camera, width, height, m_font, m_batch, stats);
    }
    for (const OverlayPass& pass : m_overlays) {
        pass(width, height, stats);
    }
    if (world != nullptr) {
        world->SetLastFrameStats(stats);
    }
    return stats;
}

std::vector<unsigned char> ReadPixels(int width, int height) {
    std::vector<unsigned char> pixels(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows start at the bottom.
    const size_t row = static_cast<size_t>(width) * 4;
    // An odd height leaves the middle row alone: with 5 rows, 0 swaps with 4 and 1 with 3.
    for (int y = 0; y < height / 2; ++y) {
        std::swap_ranges(pixels.begin() + static_cast<long>(y * row),
                         pixels.begin() + static_cast<long>((y + 1) * row),
                         pixels.begin() + static_cast<long>((height - 1 - y) * row));
    }
    return pixels;
}

bool WriteScreenshot(const std::string& path, int width, int height, std::string& error) {
    std::vector<unsigned char> pixels = ReadPixels(width, height);
    for (size_t i = 3; i < pixels.size(); i += 4) {
        pixels[i] = 255; // the frame is opaque whatever the alpha channel holds
    }
    if (stbi_write_png(path.c_str(), width, height, 4, pixels.data(), width * 4) == 0) {
        error = "cannot write the screenshot " + path;
        return false;
    }
    return true;
}

} // namespace engine::gl
