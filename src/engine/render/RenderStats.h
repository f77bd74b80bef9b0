#pragma once

#include <cstdint>

namespace engine {

// What the renderer did in one frame.
struct RenderStats {
    int drawCalls = 0;       // every glDraw* call, shadow pass and UI included
    int shadowDrawCalls = 0; // of which in the shadow pass
    int uiDrawCalls = 0;     // of which for UI canvases and the immediate-mode GUI
    int64_t triangles = 0;
    int instances = 0; // mesh instances drawn in the scene pass
};

} // namespace engine
