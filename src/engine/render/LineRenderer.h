#pragma once

#include "engine/core/Color.h"
#include "engine/render/Renderer.h"

#include <algorithm>
#include <span>
#include <vector>

namespace engine {

// A ribbon through a list of points, its width and colour blended from start to end. Points
// are in world space unless UseWorldSpace is off (then in the object's space).
class LineRenderer : public Renderer {
public:
    LineRenderer() : m_registration(this, &RenderWorld::LineRenderers) {}

    // View: the ribbon turns to face the camera. Flat: it lies in the x-z plane (marks on
    // the ice), facing up.
    enum class Alignment { View, Flat };

    int PositionCount() const { return static_cast<int>(m_positions.size()); }
    // Grows with points at the origin, or drops points from the end.
    void SetPositionCount(int count);
    // Out-of-range indices are ignored / read as the origin.
    void SetPosition(int index, const Vector3& position);
    Vector3 GetPosition(int index) const;
    void SetPositions(std::vector<Vector3> positions) { m_positions = std::move(positions); }
    // Copies the points into the line's own storage, which keeps its capacity: within a
    // capacity set by ReservePositions this never allocates.
    void AssignPositions(std::span<const Vector3> positions) {
        m_positions.assign(positions.begin(), positions.end());
    }
    void ReservePositions(int capacity) {
        m_positions.reserve(static_cast<size_t>(std::max(capacity, 0)));
    }
    const std::vector<Vector3>& Positions() const { return m_positions; }

    float StartWidth() const { return m_startWidth; }
    float EndWidth() const { return m_endWidth; }
    void SetWidth(float start, float end) {
        m_startWidth = start;
        m_endWidth = end;
    }
    const Color& StartColor() const { return m_startColor; }
    const Color& EndColor() const { return m_endColor; }
    void SetStartColor(const Color& color) { m_startColor = color; }
    void SetEndColor(const Color& color) { m_endColor = color; }
    // Colour and width at `t` from 0 (first point) to 1 (last point).
    Color ColorAt(float t) const { return Color::Lerp(m_startColor, m_endColor, t); }
    float WidthAt(float t) const;

    bool UseWorldSpace() const { return m_useWorldSpace; }
    void SetUseWorldSpace(bool world) { m_useWorldSpace = world; }
    Alignment GetAlignment() const { return m_alignment; }
    void SetAlignment(Alignment alignment) { m_alignment = alignment; }
    // The points in world space.
    std::vector<Vector3> WorldPositions() const;
    // The same into `out`, reusing its storage (the renderer's per-frame form).
    void WorldPositions(std::vector<Vector3>& out) const;

private:
    RenderRegistration<LineRenderer> m_registration;
    std::vector<Vector3> m_positions;
    float m_startWidth = 0.1f;
    float m_endWidth = 0.1f;
    Color m_startColor = Color::White();
    Color m_endColor = Color::White();
    Alignment m_alignment = Alignment::View;
    bool m_useWorldSpace = true;
};

} // namespace engine
