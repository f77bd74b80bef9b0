#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"

#include <vector>

namespace engine {
class BoxCollider;
class CapsuleCollider;
class CharacterJoint;
class Collider;
class GameObject;
class Rigidbody;
class SphereCollider;
} // namespace engine

namespace Skater {

// Turns a knocked-down skater into a rag doll: copies, bone by bone, the rigid bodies,
// colliders and character joints of a rag-doll template whose bones are named like the
// skater's. One sits on the match controller's object and serves every skater of the match.
//
// The template is built once, under an inactive object of this component's own, so its parts
// never enter the physics world and are only read; they stay until this component goes.
//
// The parts of one doll share a collision group: only their joints hold them together, so limbs
// pass through each other rather than snag. A doll whose every part has fallen further below
// the ice than kPutAwayDepth (past the abyss's catch box, out of sight under the fog) loses its
// bodies, colliders and joints: it stays where it is and costs the physics nothing more.
class RagdollMaker : public engine::Component {
public:
    // Builds the rag doll on `obj`, the skater's root object, whose animator and own collider
    // are off and whose root body is kinematic by now. Meant to run once per skater.
    void CopyRagdoll(engine::GameObject* obj);

    void Start() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    static constexpr float kPutAwayDepth = 12.0f; // metres below the ice

    // Dolls made and still simulated.
    int SimulatedDollCount() const { return static_cast<int>(m_dolls.size()); }

    // Set in the match scene: a copy of the skater's skeleton whose bones carry the rag doll.
    engine::Template m_ragdollTemplate;

    // The template's parts, collected from its active objects when the builder first runs.
    // They live under this component's own holder object and go with it; CopyRagdoll reads
    // them only while the holder is alive.
    std::vector<engine::Rigidbody*> m_ragdoll_Rigidbodies;
    std::vector<engine::BoxCollider*> m_ragdoll_BoxColliders;
    std::vector<engine::SphereCollider*> m_ragdoll_SphereColliders;
    std::vector<engine::CapsuleCollider*> m_ragdoll_CapsuleColliders;
    std::vector<engine::CharacterJoint*> m_ragdoll_CharacterJoints;

private:
    // The physics parts one copy added.
    struct Doll {
        std::vector<engine::Ref<engine::Rigidbody>> bodies;
        std::vector<engine::Ref<engine::Collider>> colliders;
        std::vector<engine::Ref<engine::CharacterJoint>> joints;
    };

    void CollectTemplateParts();
    static bool OutOfPlay(const Doll& doll);
    static void PutAway(Doll& doll);

    std::vector<Doll> m_dolls;
    int m_lastGroup = 0; // each doll takes the next collision group

    engine::Ref<engine::GameObject> m_templateHolder;
    bool m_collected = false;
};

} // namespace Skater
