#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderWorld.h"

#include <memory>
#include <vector>

namespace engine {

// Something drawn in the 3D scene with materials. Disable the component to hide it. Each kind
// joins its own list of the render world.
class Renderer : public Component {
public:
    // The first material; null when there is none.
    const std::shared_ptr<Material>& GetMaterial() const;
    // Replaces the first material (adds it when the list is empty).
    void SetMaterial(std::shared_ptr<Material> material);
    const std::vector<std::shared_ptr<Material>>& Materials() const { return m_materials; }
    void SetMaterials(std::vector<std::shared_ptr<Material>> materials) {
        m_materials = std::move(materials);
    }

    bool CastShadows() const { return m_castShadows; }
    void SetCastShadows(bool cast) { m_castShadows = cast; }
    bool ReceiveShadows() const { return m_receiveShadows; }
    void SetReceiveShadows(bool receive) { m_receiveShadows = receive; }

private:
    std::vector<std::shared_ptr<Material>> m_materials;
    bool m_castShadows = true;
    bool m_receiveShadows = true;
};

// Draws one mesh at its object's transform. Sub-meshes are not split: the first material
// colours the whole mesh.
class MeshRenderer : public Renderer {
public:
    MeshRenderer() : m_registration(this, &RenderWorld::MeshRenderers) {}

    const std::shared_ptr<Mesh>& GetMesh() const { return m_mesh; }
    void SetMesh(std::shared_ptr<Mesh> mesh) { m_mesh = std::move(mesh); }
    // The mesh's bounds moved to world space (a box around the transformed box).
    Bounds WorldBounds() const;

private:
    RenderRegistration<MeshRenderer> m_registration;
    std::shared_ptr<Mesh> m_mesh;
};

// A body made of rigid low-poly parts, each following a bone of the object's skeleton. Every
// part takes the material at its index (the first one by default), so changing the first
// material re-colours the whole body.
class SkinnedMeshRenderer : public Renderer {
public:
    SkinnedMeshRenderer() : m_registration(this, &RenderWorld::SkinnedMeshRenderers) {}

    struct Part {
        std::shared_ptr<Mesh> mesh;
        Ref<GameObject> bone;
        Matrix4 offset{1.0f}; // the part's placement in the bone's space
        int materialIndex = 0;
    };

    void AddPart(std::shared_ptr<Mesh> mesh, GameObject& bone,
                 const Matrix4& offset = Matrix4(1.0f), int materialIndex = 0);
    const std::vector<Part>& Parts() const { return m_parts; }
    void ClearParts() { m_parts.clear(); }

    // Bounds in the renderer object's local space; kept as set (the parts move with the bones).
    const Bounds& LocalBounds() const { return m_localBounds; }
    void SetLocalBounds(const Bounds& bounds) { m_localBounds = bounds; }

private:
    RenderRegistration<SkinnedMeshRenderer> m_registration;
    std::vector<Part> m_parts;
    Bounds m_localBounds{{0.0f, 1.0f, 0.0f}, {0.5f, 1.0f, 0.5f}};
};

} // namespace engine
