#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"

#include <vector>

namespace engine {
class BoxCollider;
class CapsuleCollider;
class CharacterJoint;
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
class RagdollMaker : public engine::Component {
public:
    // Builds the rag doll on `obj`, the skater's root object, whose animator and own collider
    // are off and whose root body is kinematic by now. Meant to run once per skater.
    void CopyRagdoll(engine::GameObject* obj);

    void Start() override;
    void OnDestroy() override;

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
    void CollectTemplateParts();

    engine::Ref<engine::GameObject> m_templateHolder;
    bool m_collected = false;
};

} // namespace Skater
