#pragma once

#include "engine/core/Component.h"
#include "engine/render/RenderWorld.h"

namespace engine {

// A component that draws immediate-mode GUI (Dear ImGui calls) once per shown frame, after
// the scene and the UI canvases. Headless runs never call OnGUI.
class ImmediateGui : public Component {
public:
    ImmediateGui() : m_registration(this, &RenderWorld::Guis) {}

    // Called between ImGui::NewFrame and ImGui::Render while active and enabled.
    virtual void OnGUI() = 0;

private:
    RenderRegistration<ImmediateGui> m_registration;
};

} // namespace engine
