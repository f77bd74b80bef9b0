/*
 * Builds Bullet's sphere from the radius and the object's scale; both setters mark the shape
 * changed.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/physics/ShapeLimits.h"

#include <BulletCollision/CollisionShapes/btSphereShape.h>

namespace engine {

void SphereCollider::SetCenter(const Vector3& center) {
    m_center = center;
    MarkShapeChanged();
}

void SphereCollider::SetRadius(float radius) {
    m_radius = radius;
    MarkShapeChanged();
}

std::unique_ptr<btCollisionShape> SphereCollider::MakeShape(const Vector3& scale) const {
    return std::make_unique<btSphereShape>(SmallestHalfExtent(scale));
}

// The sign of radius and scale is dropped: radius -0.5 under scale (1, -2, 1) gives 0.5 * 2 = 1.
float SphereCollider::SmallestHalfExtent(const Vector3& scale) const {
    return std::max(std::abs(m_radius) * LargestAbs(scale), kMinShapeExtent);
}

} // namespace engine
