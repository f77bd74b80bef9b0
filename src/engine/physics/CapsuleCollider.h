#pragma once

#include "engine/physics/Collider.h"

namespace engine {

// A capsule along local axis `Direction` (0 = x, 1 = y, 2 = z) centred at `Center`. `Height` is
// the full length, caps included; a height below twice the radius gives a sphere.
class CapsuleCollider : public Collider {
public:
    const Vector3& Center() const { return m_center; }
    void SetCenter(const Vector3& center);
    float Radius() const { return m_radius; }
    void SetRadius(float radius);
    float Height() const { return m_height; }
    void SetHeight(float height);
    int Direction() const { return m_direction; }
    // Axes other than 0, 1 and 2 are ignored.
    void SetDirection(int direction);

    std::unique_ptr<btCollisionShape> MakeShape(const Vector3& scale) const override;
    float SmallestHalfExtent(const Vector3& scale) const override;
    Vector3 ShapeCenter() const override { return m_center; }

private:
    float ScaledRadius(const Vector3& scale) const;

    Vector3 m_center{0.0f};
    float m_radius = 0.5f;
    float m_height = 2.0f;
    int m_direction = 1;
};

} // namespace engine
