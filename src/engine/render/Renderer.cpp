/*
 * Manages the first material slot, computes a mesh's world-space box and stores the parts of a
 * bone-driven body.
 */
#include "engine/render/Renderer.h"

#include "engine/core/GameObject.h"

namespace engine {

const std::shared_ptr<Material>& Renderer::GetMaterial() const {
    // The getter returns a reference, so the empty case needs a null pointer that outlives the
    // call.
    static const std::shared_ptr<Material> none;
    return m_materials.empty() ? none : m_materials.front();
}

void Renderer::SetMaterial(std::shared_ptr<Material> material) {
    if (m_materials.empty()) {
        m_materials.push_back(std::move(material));
    } else {
        m_materials.front() = std::move(material);
    }
}

Bounds MeshRenderer::WorldBounds() const {
    if (!m_mesh) {
        // Without a mesh the box shrinks to a point at the object's position.
        return {GetTransform().Position(), Vector3(0.0f)};
    }
    const Matrix4 world = GetTransform().LocalToWorldMatrix();
    const Bounds& local = m_mesh->GetBounds();
    // Extents of a transformed box: sum of |column| * extent per axis.
    const glm::mat3 linear(world);
    // The absolute values stop negative axes from cancelling: a quarter turn about z takes extents
    // (2, 1, 1) to (1, 2, 1).
    const Vector3 extents = glm::abs(linear[0]) * local.extents.x +
                            glm::abs(linear[1]) * local.extents.y +
                            glm::abs(linear[2]) * local.extents.z;
    return {Vector3(world * Vector4(local.center, 1.0f)), extents};
}

void SkinnedMeshRenderer::AddPart(std::shared_ptr<Mesh> mesh, GameObject& bone,
                                  const Matrix4& offset, int materialIndex) {
    m_parts.push_back({std::move(mesh), Ref<GameObject>(&bone), offset, materialIndex});
}

} // namespace engine
