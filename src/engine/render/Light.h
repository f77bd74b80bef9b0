#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/RenderWorld.h"

namespace engine {

// A directional light shining along its object's forward axis, like the sun. The first active
// one lights the scene and casts the shadows.
class Light : public Component {
public:
    Light() : m_registration(this, &RenderWorld::Lights) {}

    // The first active and enabled light; null if none.
    static Light* Main();

    const Color& GetColor() const { return m_color; }
    void SetColor(const Color& color) { m_color = color; }
    float Intensity() const { return m_intensity; }
    void SetIntensity(float intensity) { m_intensity = intensity; }
    bool Shadows() const { return m_shadows; }
    void SetShadows(bool shadows) { m_shadows = shadows; }
    // 0 = no darkening in shadow, 1 = only ambient light in shadow.
    float ShadowStrength() const { return m_shadowStrength; }
    void SetShadowStrength(float strength) { m_shadowStrength = strength; }
    Vector3 Direction() const { return GetTransform().Forward(); }

private:
    RenderRegistration<Light> m_registration;
    Color m_color{1.0f, 0.97f, 0.9f, 1.0f};
    float m_intensity = 0.8f;
    float m_shadowStrength = 0.6f;
    bool m_shadows = true;
};

inline Light* Light::Main() {
    RenderWorld* world = RenderWorld::Current();
    if (world == nullptr) {
        return nullptr;
    }
    for (Light* light : world->Lights().Items()) {
        if (light->IsActiveAndEnabled()) {
            return light;
        }
    }
    return nullptr;
}

} // namespace engine
