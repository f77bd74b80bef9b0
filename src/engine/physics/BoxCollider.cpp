/*
 * Builds Bullet boxes from the size and a given scale, leaving the centre out of the shape; both
 * setters mark the shape changed.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/physics/BulletConvert.h"
#include "engine/physics/ShapeLimits.h"

#include <BulletCollision/CollisionShapes/btBoxShape.h>
#include <algorithm>

namespace engine {

void BoxCollider::SetCenter(const Vector3& center) {
    m_center = center;
    MarkShapeChanged();
}

void BoxCollider::SetSize(const Vector3& size) {
    m_size = size;
    MarkShapeChanged();
}

std::unique_ptr<btCollisionShape> BoxCollider::MakeShape(const Vector3& scale) const {
    // Bullet takes half extents, so size (2, 3, 4) at scale (1, 1, -2) gives (1, 1.5, 4), with
    // each component raised to kMinShapeExtent if smaller.
    const Vector3 half = glm::max(glm::abs(m_size * scale) * 0.5f, Vector3(kMinShapeExtent));
    return std::make_unique<btBoxShape>(ToBullet(half));
}

float BoxCollider::SmallestHalfExtent(const Vector3& scale) const {
    const Vector3 half = glm::abs(m_size * scale) * 0.5f;
    return std::max(std::min({half.x, half.y, half.z}), kMinShapeExtent);
}

} // namespace engine
