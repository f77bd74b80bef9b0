#pragma once

#include "engine/core/MathTypes.h"

namespace engine {

class Collider;
class GameObject;

// What a component hears when a collision begins or ends (filled in by the physics layer).
struct Collision {
    GameObject* gameObject = nullptr; // the other party's object (the collider's own object)
    Collider* collider = nullptr;     // the other party's collider
    Collider* thisCollider = nullptr; // the collider of this side
    int layer = 0;                    // the other object's layer
    Vector3 point{0.0f};              // first contact point, world space
    Vector3 normal{0.0f};             // contact normal pointing towards this side
    Vector3 relativeVelocity{0.0f};
};

} // namespace engine
