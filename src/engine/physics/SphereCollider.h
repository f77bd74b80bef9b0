#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A sphere of `Radius` centred at `Center`; the object's largest scale axis scales the radius.
class SphereCollider : public Collider {
public:
    const Vector3& Center() const { return m_center; }
    void SetCenter(const Vector3& center);
    float Radius() const { return m_radius; }
    void SetRadius(float radius);

    std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale) const override;
    float SmallestHalfExtent(const Vector3& scale) const override;
    Vector3 ShapeCenter() const override { return m_center; }

private:
    Vector3 m_center{0.0f};
    float m_radius = 0.5f;
};

} // namespace engine
