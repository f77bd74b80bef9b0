#pragma once

#include "engine/core/MathTypes.h"
#include "engine/render/Bounds.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// Triangle geometry in an object's local space. Front faces wind so that
// cross(b - a, c - a) points out of the surface. Meshes are shared by pointer between
// renderers; the renderer re-uploads a mesh when its Version() changes.
class Mesh {
public:
    Mesh() = default;
    explicit Mesh(std::string name) : m_name(std::move(name)) {}

    const std::string& Name() const { return m_name; }
    void SetName(std::string name) { m_name = std::move(name); }

    const std::vector<Vector3>& Vertices() const { return m_vertices; }
    const std::vector<Vector3>& Normals() const { return m_normals; }
    const std::vector<uint32_t>& Indices() const { return m_indices; }
    // Replaces the geometry. Normals may be empty (then they are computed per vertex).
    // Indices that name a missing vertex are dropped with their triangle.
    void SetGeometry(std::vector<Vector3> vertices, std::vector<Vector3> normals,
                     std::vector<uint32_t> indices);
    // Smooth normals: each vertex gets the area-weighted average of its triangles' normals.
    void RecalculateNormals();

    size_t TriangleCount() const { return m_indices.size() / 3; }
    const Bounds& GetBounds() const { return m_bounds; }
    uint32_t Version() const { return m_version; }

    // Primitive builders. All are centred on the local origin unless noted; y is up.
    static std::shared_ptr<Mesh> Box(const Vector3& size);
    static std::shared_ptr<Mesh> Sphere(float radius, int segments = 16, int rings = 8);
    // A cylinder of total height `height` (caps included) with hemispherical ends.
    static std::shared_ptr<Mesh> Capsule(float radius, float height, int segments = 16,
                                         int capRings = 4);
    static std::shared_ptr<Mesh> Cylinder(float radius, float height, int segments = 16);
    // A flat disc in the x-z plane facing up, in `rings` rings of equal width (more rings give
    // its vertices room for detail that shaders compute per vertex).
    static std::shared_ptr<Mesh> Disc(float radius, int segments = 32, int rings = 1);
    // A flat annulus in the x-z plane facing up.
    static std::shared_ptr<Mesh> Ring(float innerRadius, float outerRadius, int segments = 32);
    // Base circle at y = 0, tip at y = height.
    static std::shared_ptr<Mesh> Cone(float radius, float height, int segments = 16);

private:
    void RecalculateBounds();

    std::string m_name;
    std::vector<Vector3> m_vertices;
    std::vector<Vector3> m_normals;
    std::vector<uint32_t> m_indices;
    Bounds m_bounds;
    uint32_t m_version = 0;
};

} // namespace engine
