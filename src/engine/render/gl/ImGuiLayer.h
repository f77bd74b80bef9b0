#pragma once

#include "engine/render/RenderStats.h"

#include <functional>
#include <string>
#include <vector>

struct SDL_Window;
union SDL_Event;

namespace engine {
class ImmediateGui;
}

namespace engine::gl {

// Dear ImGui on the SDL2 and OpenGL3 back ends: feeds it events, and each frame draws the
// OnGUI of every active ImmediateGui component plus the optional debug overlay.
class ImGuiLayer {
public:
    // Figures for the debug overlay that the renderer does not know itself.
    struct OverlayFigures {
        double frameMilliseconds = 0.0;
        long long allocationsPerFrame = -1; // -1: not counted
        int bodies = -1;                    // -1: no physics
    };

    // Where the game's screen sits in the window: ImGui lays out and draws in the screen's
    // pixels (into the screen's framebuffer), and the mouse, read in window units, maps
    // through this.
    struct ScreenPlacement {
        int screenWidth = 0;
        int screenHeight = 0;
        float left = 0.0f; // window units of the screen's top-left corner
        float top = 0.0f;
        float pixelsPerUnitX = 1.0f; // screen pixels per window unit
        float pixelsPerUnitY = 1.0f;
    };

    ImGuiLayer() = default;
    ~ImGuiLayer();
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;

    bool Init(SDL_Window* window, void* glContext, std::string& error);
    // True when ImGui takes this event (the game should not see it).
    bool ProcessEvent(const SDL_Event& event);
    void ToggleOverlay() { m_overlay = !m_overlay; }
    bool OverlayShown() const { return m_overlay; }
    // Draws this frame's immediate-mode GUI over what is in the bound framebuffer, which holds
    // the game's screen.
    void Render(const OverlayFigures& figures, const ScreenPlacement& placement,
                RenderStats& stats);

private:
    void DrawOverlay(const OverlayFigures& figures, const RenderStats& stats);

    std::vector<ImmediateGui*> m_guis; // the frame's, copied: OnGUI may change the list
    bool m_ready = false;
    bool m_overlay = false;
    bool m_wantsMouse = false;
    bool m_wantsKeyboard = false;
};

} // namespace engine::gl
