/*
 * Gathers the dynamic bodies under a root, sums their mass and pushes them with forces in
 * proportion to it.
 */
#include "game/skater/RagdollBlast.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"

#include <vector>

namespace Skater {

void BlowRagdoll(engine::GameObject& root, float force, const engine::Vector3& center,
                 float radius) {
    std::vector<engine::Rigidbody*> bodies;
    bodies.reserve(16); // a doll's parts and its root
    root.GetComponentsInChildren(bodies);
    // Kinematic bodies go before the sums, so they neither add mass nor raise the count.
    std::erase_if(bodies, [](const engine::Rigidbody* body) { return body->IsKinematic(); });
    float mass = 0.0f;
    for (const engine::Rigidbody* body : bodies) {
        mass += body->Mass();
    }
    if (!(mass > 0.0f)) {
        return;
    }
    // With force 300 and parts of 1, 2 and 9 kg this is 300 * 3 / 12 = 75, giving forces of 75,
    // 150 and 675, together 3 * 300.
    const float perMass = force * static_cast<float>(bodies.size()) / mass;
    for (engine::Rigidbody* body : bodies) {
        body->AddExplosionForce(perMass * body->Mass(), center, radius, 0.0f,
                                engine::ForceMode::Force);
    }
}

} // namespace Skater
