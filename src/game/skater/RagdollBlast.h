#pragma once

#include "engine/core/MathTypes.h"

namespace engine {
class GameObject;
} // namespace engine

namespace Skater {

// Blows a rag doll's moving parts (the dynamic bodies under `root`) away from `center`: the push
// a part would take from Rigidbody::AddExplosionForce with `force`, shared out by mass, so the
// parts together take the same push but each takes off at the same speed (less the farther it
// is, up to `radius`) and the doll flies off whole. The same force on every part sent the light
// forearms off several times faster than the trunk, faster than their joints could follow, and
// they floated off the arms for a few frames.
void BlowRagdoll(engine::GameObject& root, float force, const engine::Vector3& center,
                 float radius);

} // namespace Skater
