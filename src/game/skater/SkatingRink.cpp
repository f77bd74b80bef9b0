#include "game/skater/SkatingRink.h"

#include "engine/core/GameObject.h"
#include "engine/render/Renderer.h"
#include "game/match/GameMaster.h"

#include <algorithm>

namespace Skater {

void SkatingRink::Start() {
    const engine::MeshRenderer* renderer = GetComponent<engine::MeshRenderer>();
    m_rinkBounds = renderer->GetMesh()->GetBounds();
    const engine::Vector3 size = m_rinkBounds.Size();
    const float radius = std::min(size.x, size.z) * 0.5f * GetTransform().LocalScale().x;
    m_rinkRadius = radius;
    GameMaster::Instance()->SetSkatingRinkRadius(radius);
}

} // namespace Skater
