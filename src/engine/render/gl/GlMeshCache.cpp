/*
 * Uploads a mesh to the GPU the first time Get sees it, again when its version changes, and
 * otherwise hands back the entry as it is. Entries hold the mesh weakly, so the cache does not
 * keep it alive; Collect frees the GL objects of meshes that have died. An upload ends with no
 * vertex array bound, so callers bind the entry's own after Get.
 */
#include "engine/render/gl/GlMeshCache.h"

#include <vector>

namespace engine::gl {

GlMeshCache::~GlMeshCache() {
    for (auto& [mesh, entry] : m_entries) {
        Release(entry);
    }
}

void GlMeshCache::Release(Entry& entry) {
    glDeleteBuffers(1, &entry.vertexBuffer);
    glDeleteBuffers(1, &entry.indexBuffer);
    glDeleteVertexArrays(1, &entry.vao);
    entry = {};
}

const GlMeshCache::Entry& GlMeshCache::Get(const std::shared_ptr<const Mesh>& mesh) {
    // A new key gets an entry with vao 0, which fails the test below and goes on to the upload.
    // The reference stays valid until Collect erases the entry, as std::map does not move its
    // nodes.
    Entry& entry = m_entries[mesh.get()];
    // The same address may be a new mesh after the old one died: compare owners too.
    const bool sameMesh = !entry.mesh.owner_before(mesh) && !mesh.owner_before(entry.mesh);
    if (entry.vao != 0 && sameMesh && entry.version == mesh->Version()) {
        return entry;
    }
    if (entry.vao == 0) {
        glGenVertexArrays(1, &entry.vao);
        glGenBuffers(1, &entry.vertexBuffer);
        glGenBuffers(1, &entry.indexBuffer);
    }
    std::vector<float> interleaved;
    interleaved.reserve(mesh->Vertices().size() * 6);
    for (size_t i = 0; i < mesh->Vertices().size(); ++i) {
        const Vector3& p = mesh->Vertices()[i];
        // Needs a normal for every vertex, since both lists are read with the same index.
        const Vector3& n = mesh->Normals()[i];
        interleaved.insert(interleaved.end(), {p.x, p.y, p.z, n.x, n.y, n.z});
    }
    glBindVertexArray(entry.vao);
    glBindBuffer(GL_ARRAY_BUFFER, entry.vertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
                 interleaved.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float),
                          reinterpret_cast<void*>(3 * sizeof(float)));
    // The element buffer binding is stored in the vertex array, so it is bound while entry.vao is
    // current.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, entry.indexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                 static_cast<GLsizeiptr>(mesh->Indices().size() * sizeof(uint32_t)),
                 mesh->Indices().data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    entry.indexCount = static_cast<GLsizei>(mesh->Indices().size());
    entry.version = mesh->Version();
    entry.mesh = mesh;
    return entry;
}

void GlMeshCache::Collect() {
    for (auto it = m_entries.begin(); it != m_entries.end();) {
        if (it->second.mesh.expired()) {
            Release(it->second);
            it = m_entries.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine::gl
