#pragma once

#include "engine/core/Color.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderStats.h"

#include <algorithm>
#include <vector>

namespace engine {

class Camera;
class ImmediateGui;
class Light;
class LineRenderer;
class MeshRenderer;
class ParticleSystem;
class SkinnedMeshRenderer;
class TextMesh;

// The engine's record of what can be drawn: each kind of renderer, cameras, lights and
// immediate-mode GUI components in creation order, plus the render settings. Components join
// their kind's list when made and leave when destroyed, so a drawer walks the kind it draws;
// whoever draws checks IsActiveAndEnabled.
class RenderWorld : public EngineSystem {
public:
    // The running engine's render world; null without an engine.
    static RenderWorld* Current() {
        return Engine::Exists() ? &Engine::Instance().GetSystem<RenderWorld>() : nullptr;
    }

    template <class T> class Registry {
    public:
        void Add(T* item) { m_items.push_back(item); }
        void Remove(T* item) { std::erase(m_items, item); }
        const std::vector<T*>& Items() const { return m_items; }

    private:
        std::vector<T*> m_items;
    };

    Registry<MeshRenderer>& MeshRenderers() { return m_meshRenderers; }
    Registry<SkinnedMeshRenderer>& SkinnedMeshRenderers() { return m_skinnedMeshRenderers; }
    Registry<LineRenderer>& LineRenderers() { return m_lineRenderers; }
    Registry<ParticleSystem>& ParticleSystems() { return m_particleSystems; }
    Registry<TextMesh>& TextMeshes() { return m_textMeshes; }
    Registry<Camera>& Cameras() { return m_cameras; }
    Registry<Light>& Lights() { return m_lights; }
    Registry<ImmediateGui>& Guis() { return m_guis; }

    float ShadowDistance() const { return m_shadowDistance; }
    void SetShadowDistance(float distance) { m_shadowDistance = std::max(distance, 0.0f); }
    const Color& AmbientLight() const { return m_ambient; }
    void SetAmbientLight(const Color& color) { m_ambient = color; }

    const RenderStats& LastFrameStats() const { return m_lastFrame; }
    void SetLastFrameStats(const RenderStats& stats) { m_lastFrame = stats; }

private:
    Registry<MeshRenderer> m_meshRenderers;
    Registry<SkinnedMeshRenderer> m_skinnedMeshRenderers;
    Registry<LineRenderer> m_lineRenderers;
    Registry<ParticleSystem> m_particleSystems;
    Registry<TextMesh> m_textMeshes;
    Registry<Camera> m_cameras;
    Registry<Light> m_lights;
    Registry<ImmediateGui> m_guis;
    float m_shadowDistance = 50.0f;
    Color m_ambient{0.36f, 0.4f, 0.48f, 1.0f};
    RenderStats m_lastFrame;
};

// Joins `item` to a registry of the running engine's render world for its lifetime.
template <class T> class RenderRegistration {
public:
    using Getter = RenderWorld::Registry<T>& (RenderWorld::*)();
    RenderRegistration(T* item, Getter registry) : m_item(item), m_registry(registry) {
        if (RenderWorld* world = RenderWorld::Current()) {
            (world->*m_registry)().Add(m_item);
            m_registered = true;
        }
    }
    ~RenderRegistration() {
        if (RenderWorld* world = RenderWorld::Current(); world != nullptr && m_registered) {
            (world->*m_registry)().Remove(m_item);
        }
    }
    RenderRegistration(const RenderRegistration&) = delete;
    RenderRegistration& operator=(const RenderRegistration&) = delete;

private:
    T* m_item;
    Getter m_registry;
    bool m_registered = false;
};

} // namespace engine
