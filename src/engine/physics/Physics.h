#pragma once

#include "engine/core/MathTypes.h"
#include "engine/physics/PhysicsWorld.h"

#include <cstdint>

namespace engine {

class GameObject;
class Rigidbody;

// Static access to the running engine's physics world (made on first use).
class Physics {
public:
    static constexpr uint32_t kAllLayers = PhysicsWorld::kAllLayers;

    static PhysicsWorld& World();

    static Vector3 Gravity();
    static void SetGravity(const Vector3& gravity);
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                        uint32_t layerMask, RaycastHit& hit);
    static bool Raycast(const Vector3& origin, const Vector3& direction, float maxDistance,
                        uint32_t layerMask = kAllLayers);
};

// The object's own rigid body, else the first one among its children, depth first (inactive
// objects included, as a knocked-down skater's bones may be).
Rigidbody* FindFirstRigidbodyInChildren(const GameObject& object);

} // namespace engine
