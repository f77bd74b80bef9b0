/*
 * Measures the rink's mesh on start and passes its radius to the arena, which hears of it only if
 * SetArena was called before Start.
 */
#include "game/skater/SkatingRink.h"

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "game/skater/SkatingArena.h"

#include <algorithm>

namespace Skater {

void SkatingRink::SetArena(SkatingArena* arena) {
    m_arena = arena;
}

void SkatingRink::Start() {
    const engine::MeshRenderer* renderer = GetComponent<engine::MeshRenderer>();
    m_rinkBounds = renderer->GetMesh()->GetBounds();
    const engine::Vector3 size = m_rinkBounds.Size();
    // Half the shorter side, scaled by x alone: sides 20 and 24 at scale 2 give 20.
    const float radius = std::min(size.x, size.z) * 0.5f * GetTransform().LocalScale().x;
    m_rinkRadius = radius;
    if (SkatingArena* arena = m_arena.Get()) {
        arena->SetSkatingRinkRadius(radius);
    }
}

} // namespace Skater
