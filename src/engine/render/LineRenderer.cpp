/*
 * Stores a line's points and hands them out in world space, with index checks and a width blend
 * along the way. The returning form of WorldPositions only wraps the filling one, so the
 * conversion lives in one place.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/GameObject.h"

#include <algorithm>

namespace engine {

void LineRenderer::SetPositionCount(int count) {
    m_positions.resize(static_cast<size_t>(std::max(count, 0)), Vector3(0.0f));
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
    if (index >= 0 && index < PositionCount()) {
        m_positions[static_cast<size_t>(index)] = position;
    }
}

Vector3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < PositionCount() ? m_positions[static_cast<size_t>(index)]
                                                 : Vector3(0.0f);
}

float LineRenderer::WidthAt(float t) const {
    const float k = std::clamp(t, 0.0f, 1.0f);
    // Widths 0.1 and 0.5 give 0.2 at t = 0.25.
    return m_startWidth + (m_endWidth - m_startWidth) * k;
}

std::vector<Vector3> LineRenderer::WorldPositions() const {
    std::vector<Vector3> world;
    WorldPositions(world);
    return world;
}

void LineRenderer::WorldPositions(std::vector<Vector3>& out) const {
    if (m_useWorldSpace) {
        out.assign(m_positions.begin(), m_positions.end());
        return;
    }
    // Clearing keeps the capacity, so a reused vector stops allocating once it is large enough.
    out.clear();
    for (const Vector3& p : m_positions) {
        out.push_back(GetTransform().TransformPoint(p));
    }
}

} // namespace engine
