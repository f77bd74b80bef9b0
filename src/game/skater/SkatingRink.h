#pragma once

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"
#include "engine/render/Bounds.h"

namespace Skater {

class SkatingArena;

// Sits on the rink's mesh and tells the match it belongs to how large the rink is.
class SkatingRink : public engine::Component {
public:
    float RinkRadius() const { return m_rinkRadius; }
    void SetArena(SkatingArena* arena);
    void Start() override;

private:
    engine::Ref<SkatingArena> m_arena;
    engine::Bounds m_rinkBounds;
    float m_rinkRadius = 0.0f;
};

} // namespace Skater
