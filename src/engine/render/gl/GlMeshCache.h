#pragma once

#include "engine/render/Mesh.h"
#include "engine/render/gl/GlApi.h"

#include <map>
#include <memory>

namespace engine::gl {

// GPU copies of meshes: one vertex array per mesh, re-uploaded when the mesh's version
// changes and released when the mesh is gone. Attribute 0 is the position, 1 the normal;
// 2 to 5 are left for a per-instance model matrix that the caller points at its own buffer.
class GlMeshCache {
public:
    struct Entry {
        GLuint vao = 0;
        GLuint vertexBuffer = 0;
        GLuint indexBuffer = 0;
        GLsizei indexCount = 0;
        uint32_t version = 0;
        std::weak_ptr<const Mesh> mesh;
    };

    GlMeshCache() = default;
    ~GlMeshCache();
    GlMeshCache(const GlMeshCache&) = delete;
    GlMeshCache& operator=(const GlMeshCache&) = delete;

    const Entry& Get(const std::shared_ptr<const Mesh>& mesh);
    // Frees the buffers of meshes that no longer exist.
    void Collect();

private:
    static void Release(Entry& entry);
    std::map<const Mesh*, Entry> m_entries;
};

} // namespace engine::gl
