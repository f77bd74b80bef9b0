#pragma once

#include "engine/physics/LayerMatrix.h"

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>
#include <cstdint>

namespace engine {

// What the physics world stores on each Bullet object: the user pointer is the Rigidbody or
// Collider it stands for, user index 1 these flags, index 2 the bits of the layers its colliders
// are on, index 3 the id of the body it moves with (0 for none).
enum ObjectTag : int {
    kTagBodyObject = 1, // a Rigidbody's btRigidBody (else a Collider's own object)
    kTagMoving = 2,     // belongs to a body, dynamic or kinematic
    kTagDynamic = 4,    // belongs to a dynamic body
    kTagTrigger = 8,
};

inline int Tags(const btCollisionObject& object) {
    return object.getUserIndex();
}
inline uint32_t FilterLayers(const btCollisionObject& object) {
    return static_cast<uint32_t>(object.getUserIndex2());
}
inline int MovingBodyId(const btCollisionObject& object) {
    return object.getUserIndex3();
}

inline void SetTags(btCollisionObject& object, void* owner, int tags, uint32_t layers, int bodyId) {
    object.setUserPointer(owner);
    object.setUserIndex(tags);
    object.setUserIndex2(static_cast<int>(layers));
    object.setUserIndex3(bodyId);
}

// What each collider's shape carries for the per-child filtering of compounds: the layer matrix
// of its world (user pointer) and its collider's layer (user index). Shapes made elsewhere carry
// no matrix and are never filtered.
inline void SetShapeFilter(btCollisionShape& shape, const LayerMatrix& layers, int layer) {
    shape.setUserPointer(const_cast<LayerMatrix*>(&layers));
    shape.setUserIndex(layer);
}
inline const LayerMatrix* ShapeLayers(const btCollisionShape& shape) {
    return static_cast<const LayerMatrix*>(shape.getUserPointer());
}
inline int ShapeLayer(const btCollisionShape& shape) {
    return shape.getUserIndex();
}

} // namespace engine
