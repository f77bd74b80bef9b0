#pragma once

#include <BulletCollision/CollisionDispatch/btCollisionObject.h>

namespace engine {

// What the physics world stores on each Bullet object: the user pointer is the Rigidbody or
// Collider it stands for, user index 1 these flags, index 2 the filter layer, index 3 the id of
// the body it moves with (0 for none).
enum ObjectTag : int {
    kTagBodyObject = 1, // a Rigidbody's btRigidBody (else a Collider's own object)
    kTagMoving = 2,     // belongs to a body, dynamic or kinematic
    kTagDynamic = 4,    // belongs to a dynamic body
    kTagTrigger = 8,
};

inline int Tags(const btCollisionObject& object) {
    return object.getUserIndex();
}
inline int FilterLayer(const btCollisionObject& object) {
    return object.getUserIndex2();
}
inline int MovingBodyId(const btCollisionObject& object) {
    return object.getUserIndex3();
}

inline void SetTags(btCollisionObject& object, void* owner, int tags, int layer, int bodyId) {
    object.setUserPointer(owner);
    object.setUserIndex(tags);
    object.setUserIndex2(layer);
    object.setUserIndex3(bodyId);
}

} // namespace engine
