#pragma once

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/render/Bounds.h"

namespace Skater {

// Sits on the rink's mesh and tells the match controller how large the rink is.
class SkatingRink : public engine::Component {
public:
    float RinkRadius() const { return m_rinkRadius; }
    void Start() override;

private:
    engine::Bounds m_rinkBounds;
    float m_rinkRadius = 0.0f;
};

} // namespace Skater
