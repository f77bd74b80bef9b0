/*
 * Creates effects from a table of templates, with the most recently constructed bank reachable
 * through a static pointer.
 */
#include "game/show/VfxBank.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <string>

namespace Skater {

VfxBank* VfxBank::ms_instance = nullptr;

VfxBank::VfxBank() {
    ms_instance = this;
}

VfxBank::~VfxBank() {
    // A bank that has been replaced must not clear the pointer to its successor.
    if (ms_instance == this) {
        ms_instance = nullptr;
    }
}

engine::GameObject* VfxBank::Create(Type type, const engine::Vector3& position,
                                    const engine::Quaternion& rotation, engine::Transform* parent,
                                    float lifeTime) const {
    const auto index = static_cast<size_t>(type);
    // The bounds test comes first because it guards the indexing; Type::COUNT, for example, gives
    // index 1 in a table of one and is refused.
    if (index >= m_vfxData.size() || !m_vfxData[index].m_template.IsSet()) {
        engine::Log::Error("VfxBank: no effect template for type " +
                           std::to_string(static_cast<int>(type)));
        return nullptr;
    }
    engine::GameObject* effect = m_vfxData[index].m_template.Instantiate(parent);
    if (effect == nullptr) {
        return nullptr;
    }
    effect->GetTransform().SetLocalPosition(position);
    effect->GetTransform().SetLocalRotation(rotation);
    if (lifeTime > 0.0f) {
        engine::Destroy(effect, lifeTime);
    }
    return effect;
}

} // namespace Skater
