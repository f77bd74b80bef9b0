#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// An upright cylinder (axis along local y) of `Radius` and `Height`, centred at `Center`:
// one flat top, so a body sliding over it meets no seams (a round rink's ground).
class CylinderCollider : public Collider {
public:
    const Vector3& Center() const { return m_center; }
    void SetCenter(const Vector3& center);
    float Radius() const { return m_radius; }
    void SetRadius(float radius);
    float Height() const { return m_height; }
    void SetHeight(float height);

    std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale) const override;
    float SmallestHalfExtent(const Vector3& scale) const override;
    Vector3 ShapeCenter() const override { return m_center; }

private:
    Vector3 m_center{0.0f};
    float m_radius = 0.5f;
    float m_height = 1.0f;
};

} // namespace engine
