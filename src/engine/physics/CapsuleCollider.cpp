/*
 * Builds Bullet capsules along a chosen local axis, with the radius and length scaled separately;
 * MakeShape and SmallestHalfExtent share ScaledRadius, so both see the same clamped radius.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/physics/ShapeLimits.h"

#include <BulletCollision/CollisionShapes/btCapsuleShape.h>

namespace engine {

void CapsuleCollider::SetCenter(const Vector3& center) {
    m_center = center;
    MarkShapeChanged();
}

void CapsuleCollider::SetRadius(float radius) {
    m_radius = radius;
    MarkShapeChanged();
}

void CapsuleCollider::SetHeight(float height) {
    m_height = height;
    MarkShapeChanged();
}

void CapsuleCollider::SetDirection(int direction) {
    // The direction also indexes the scale vector, so it must stay within 0..2.
    if (direction >= 0 && direction <= 2) {
        m_direction = direction;
        MarkShapeChanged();
    }
}

float CapsuleCollider::ScaledRadius(const Vector3& scale) const {
    // The radius grows with the larger of the two axes across the capsule.
    const int a = (m_direction + 1) % 3;
    const int b = (m_direction + 2) % 3;
    return std::max(std::abs(m_radius) * LargestAbs(scale[a], scale[b]), kMinShapeExtent);
}

std::unique_ptr<btCollisionShape> CapsuleCollider::MakeShape(const Vector3& scale) const {
    const float radius = ScaledRadius(scale);
    const float height = std::abs(m_height * scale[m_direction]);
    // Bullet's height excludes the caps: length 2 with radius 0.5 leaves 1, while length 0.6 would
    // leave -0.4 and is held at 0, a sphere.
    const float cylinder = std::max(height - 2.0f * radius, 0.0f);
    switch (m_direction) {
    case 0:
        return std::make_unique<btCapsuleShapeX>(radius, cylinder);
    case 2:
        return std::make_unique<btCapsuleShapeZ>(radius, cylinder);
    default:
        return std::make_unique<btCapsuleShape>(radius, cylinder);
    }
}

float CapsuleCollider::SmallestHalfExtent(const Vector3& scale) const {
    // The radius is the smallest half extent because the built capsule's half length is never
    // below it.
    return ScaledRadius(scale);
}

} // namespace engine
