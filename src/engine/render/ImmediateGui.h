#pragma once

#include "engine/core/Component.h"
#include "engine/render/RenderWorld.h"

struct ImFont;

namespace engine {

// A component that draws immediate-mode GUI (Dear ImGui calls) once per shown frame, after
// the scene and the UI canvases. Headless runs never call OnGUI.
class ImmediateGui : public Component {
public:
    ImmediateGui() : m_registration(this, &RenderWorld::Guis) {}

    // Called between ImGui::NewFrame and ImGui::Render while active and enabled.
    virtual void OnGUI() = 0;

    // The game's bold UI face in ImGui, rasterised kGameFontPixels high, for text that players
    // read (ImGui's own pixel face stays the default, for the debug overlay); null without a
    // window or when the font cannot be read.
    static constexpr float kGameFontPixels = 64.0f;
    static ImFont* GameFont() { return ms_gameFont; }
    // Set by the window's GUI layer when it loads its fonts.
    static void SetGameFont(ImFont* font) { ms_gameFont = font; }

private:
    static inline ImFont* ms_gameFont = nullptr;
    RenderRegistration<ImmediateGui> m_registration;
};

} // namespace engine
