/*
 * Groups model matrices by mesh and material so that each group can be drawn with one instanced
 * call. A frame runs BeginFrame, Add for each model, Pack, the draws, then EndFrame. m_index maps
 * a key to a slot in m_slots, and m_order lists the slots used this frame.
 */
#include "engine/render/gl/InstanceBatches.h"

namespace engine::gl {

void InstanceBatches::BeginFrame() {
    for (const size_t slot : m_order) {
        m_slots[slot].models.clear();
    }
    m_order.clear();
}

void InstanceBatches::Add(const std::shared_ptr<const Mesh>& mesh, const Material* material,
                          const Matrix4& model) {
    const Key key(mesh.get(), material);
    auto it = m_index.find(key);
    if (it == m_index.end()) {
        size_t slot = m_slots.size();
        // Slots are reused, not erased, so the indices held in m_index and m_order stay right.
        if (!m_freeSlots.empty()) {
            slot = m_freeSlots.back();
            m_freeSlots.pop_back();
        } else {
            m_slots.emplace_back();
        }
        it = m_index.emplace(key, slot).first;
    }
    Batch& batch = m_slots[it->second];
    if (batch.models.empty()) {
        // First use this frame. The address may now belong to a new mesh: take this one.
        batch.mesh = mesh;
        batch.material = material;
        batch.idleFrames = 0;
        m_order.push_back(it->second);
    }
    batch.models.push_back(model);
}

void InstanceBatches::Pack(std::vector<Matrix4>& out) {
    for (const size_t slot : m_order) {
        Batch& batch = m_slots[slot];
        batch.firstInstance = out.size();
        out.insert(out.end(), batch.models.begin(), batch.models.end());
    }
}

void InstanceBatches::EndFrame() {
    for (auto it = m_index.begin(); it != m_index.end();) {
        Batch& batch = m_slots[it->second];
        batch.mesh.reset();
        // A group idle for 120 frames in a row is still kept; the 121st drops it and frees its
        // slot.
        if (batch.models.empty() && ++batch.idleFrames > kIdleFramesKept) {
            batch = Batch{};
            m_freeSlots.push_back(it->second);
            it = m_index.erase(it);
        } else {
            ++it;
        }
    }
}

} // namespace engine::gl
