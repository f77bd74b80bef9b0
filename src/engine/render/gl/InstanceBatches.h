#pragma once

#include "engine/core/MathTypes.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace engine::gl {

// The model matrices of one frame grouped by mesh and material, in the order each group was
// first seen that frame. Groups outlive the frame that made them, so a steady scene refills
// the same vectors and map nodes and allocates nothing; a group unused for
// `kIdleFramesKept` frames is dropped.
class InstanceBatches {
public:
    static constexpr int kIdleFramesKept = 120;

    struct Batch {
        std::shared_ptr<const Mesh> mesh; // held during the frame only
        const Material* material = nullptr;
        std::vector<Matrix4> models;
        size_t firstInstance = 0; // where Pack put the first model
        int idleFrames = 0;
    };

    // Empties every group; the next Add starts a new frame's order.
    void BeginFrame();
    void Add(const std::shared_ptr<const Mesh>& mesh, const Material* material,
             const Matrix4& model);
    // Appends the models of the frame's groups, in order, to `out` and records where each
    // group starts.
    void Pack(std::vector<Matrix4>& out);
    // Releases the meshes the frame held and drops groups that stayed idle too long.
    void EndFrame();

    // The frame's groups, first seen first; each has at least one model.
    size_t Count() const { return m_order.size(); }
    const Batch& operator[](size_t i) const { return m_slots[m_order[i]]; }
    bool Empty() const { return m_order.empty(); }
    // Groups kept, used this frame or not.
    size_t KeptCount() const { return m_index.size(); }

private:
    using Key = std::pair<const Mesh*, const Material*>;

    std::vector<Batch> m_slots;
    std::vector<size_t> m_freeSlots;
    std::map<Key, size_t> m_index;
    std::vector<size_t> m_order; // this frame's slots, first seen first
};

} // namespace engine::gl
