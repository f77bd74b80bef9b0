#pragma once

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Template.h"

#include <array>
#include <cstddef>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace Skater {

// The scene's catalogue of effect templates by type. The bank made last is the one reached
// through Instance().
class VfxBank : public engine::Component {
public:
    enum class Type { Confetti = 0, COUNT = 1 };

    struct VfxData {
        engine::Template m_template;
    };

    VfxBank();
    ~VfxBank() override;

    // The registered bank; null when there is none.
    static VfxBank* Instance() { return ms_instance; }

    // Makes the effect of `type` as a child of `parent` at the local `position` and `rotation`,
    // destroyed after `lifeTime` seconds (never when lifeTime is 0 or less). Null, with an
    // error logged, when the type has no template.
    engine::GameObject* Create(Type type, const engine::Vector3& position,
                               const engine::Quaternion& rotation, engine::Transform* parent,
                               float lifeTime) const;

    // Per-scene settings, indexed by Type.
    std::array<VfxData, static_cast<size_t>(Type::COUNT)> m_vfxData;

private:
    static VfxBank* ms_instance;
};

} // namespace Skater
