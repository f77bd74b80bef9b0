/*
 * Forwards each static call to the engine's single PhysicsWorld, looked up anew every time, so no
 * state is kept here.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

PhysicsWorld& Physics::World() {
    return Engine::Instance().GetSystem<PhysicsWorld>();
}

Vector3 Physics::Gravity() {
    return World().Gravity();
}

void Physics::SetGravity(const Vector3& gravity) {
    World().SetGravity(gravity);
}

// The new setting reaches existing pairs at the next step or raycast; a layer outside 0 to 31 is
// logged and changes nothing.
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    World().IgnoreLayerCollision(a, b, ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    return World().GetIgnoreLayerCollision(a, b);
}

// The direction may have any length but zero, which returns false; `hit` is written only on a hit.
bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                      uint32_t layerMask, RaycastHit& hit) {
    return World().Raycast(origin, direction, maxDistance, layerMask, &hit);
}

bool Physics::Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                      uint32_t layerMask) {
    return World().Raycast(origin, direction, maxDistance, layerMask, nullptr);
}

Rigidbody* FindFirstRigidbodyInChildren(const GameObject& object) {
    return object.GetComponentInChildren<Rigidbody>(true);
}

} // namespace engine
