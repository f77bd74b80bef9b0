/*
 * Stores an upright cylinder's measures unscaled and applies the world scale only when a shape or
 * its smallest half extent is asked for. Absolute scales are used, so mirroring an object leaves
 * its size unchanged.
 */
#include "engine/physics/CylinderCollider.h"

#include "engine/physics/BulletConvert.h"
#include "engine/physics/ShapeLimits.h"

#include <BulletCollision/CollisionShapes/btCylinderShape.h>
#include <algorithm>
#include <cmath>

namespace engine {

void CylinderCollider::SetCenter(const Vector3& center) {
    m_center = center;
    MarkShapeChanged();
}

void CylinderCollider::SetRadius(float radius) {
    m_radius = radius;
    MarkShapeChanged();
}

void CylinderCollider::SetHeight(float height) {
    m_height = height;
    MarkShapeChanged();
}

std::unique_ptr<btCollisionShape> CylinderCollider::MakeShape(const Vector3& scale) const {
    // The radius follows the larger horizontal scale, as the other round shapes do.
    const float horizontal = std::max(std::abs(scale.x), std::abs(scale.z));
    const float radius = std::max(m_radius * horizontal, kMinShapeExtent);
    // btCylinderShape takes half extents, hence the halving: height 2 at a y scale of -3 gives 2 *
    // 3 * 0.5 = 3. The lower limit keeps zero or negative sizes from reaching Bullet.
    const float halfHeight = std::max(m_height * std::abs(scale.y) * 0.5f, kMinShapeExtent);
    return std::make_unique<btCylinderShape>(btVector3(radius, halfHeight, radius));
}

float CylinderCollider::SmallestHalfExtent(const Vector3& scale) const {
    const float horizontal = std::max(std::abs(scale.x), std::abs(scale.z));
    // Uses the same scaling and limit as MakeShape, and the two must stay in step.
    return std::max(std::min(m_radius * horizontal, m_height * std::abs(scale.y) * 0.5f),
                    kMinShapeExtent);
}

} // namespace engine
