#include "game/skater/RagdollMaker.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/skater/RagdollCopy.h"

#include <map>
#include <string>
#include <string_view>

namespace Skater {
namespace {

using engine::GameObject;
using engine::Rigidbody;

using BoneMap = std::map<std::string_view, GameObject*, std::less<>>;
using BodyMap = std::map<std::string_view, Rigidbody*, std::less<>>;

// The components of `object` and of its descendants, skipping every object switched off in
// the template (the template itself hangs under an inactive holder, so the engine's own
// activity test would skip it all).
template <class T> void CollectActive(const GameObject& object, std::vector<T*>& out) {
    if (!object.ActiveSelf()) {
        return;
    }
    object.GetComponents(out);
    for (const engine::Transform* child : object.GetTransform().Children()) {
        CollectActive(child->GetGameObject(), out);
    }
}

// `object` and its descendants by name. Names are unique within a skater; should two objects
// share one anyway, the first met (depth first, parents before children) keeps it.
void MapByName(GameObject& object, BoneMap& bones) {
    bones.emplace(object.Name(), &object);
    for (const engine::Transform* child : object.GetTransform().Children()) {
        MapByName(child->GetGameObject(), bones);
    }
}

template <class Map> auto Lookup(const Map& map, std::string_view name) {
    const auto found = map.find(name);
    return found != map.end() ? found->second : nullptr;
}

template <class Collider>
void CopyColliders(const std::vector<Collider*>& parts, const BoneMap& bones,
                   std::vector<engine::Ref<engine::Collider>>& made) {
    for (const Collider* part : parts) {
        if (GameObject* bone = Lookup(bones, part->GetGameObject().Name()); bone != nullptr) {
            auto* collider = bone->AddComponent<Collider>();
            CopyColliderSettings(*part, *collider);
            made.emplace_back(collider);
        }
    }
}

} // namespace

void RagdollMaker::Start() {
    CollectTemplateParts();
    m_dolls.reserve(8); // a match's skaters: a knock-down adds no list growth of its own
}

void RagdollMaker::OnDestroy() {
    if (GameObject* holder = m_templateHolder.Get(); holder != nullptr) {
        engine::Destroy(holder);
    }
}

void RagdollMaker::CollectTemplateParts() {
    if (m_collected) {
        return;
    }
    m_collected = true;
    if (!m_ragdollTemplate.IsSet()) {
        engine::Log::Error("RagdollMaker: no rag-doll template is set; knocked-down skaters "
                           "keep their last pose");
        return;
    }
    // Built under an inactive holder: its parts are never awoken, never join the physics world
    // and are never drawn; they are only read.
    GameObject* holder = GameObject::Create("RagdollTemplate", &GetTransform());
    holder->SetActive(false);
    m_templateHolder = holder;
    const GameObject* ragdoll = m_ragdollTemplate.Instantiate(&holder->GetTransform());
    if (ragdoll == nullptr) {
        engine::Log::Error("RagdollMaker: the template \"" + m_ragdollTemplate.Name() +
                           "\" built nothing");
        return;
    }
    CollectActive(*ragdoll, m_ragdoll_Rigidbodies);
    CollectActive(*ragdoll, m_ragdoll_BoxColliders);
    CollectActive(*ragdoll, m_ragdoll_SphereColliders);
    CollectActive(*ragdoll, m_ragdoll_CapsuleColliders);
    CollectActive(*ragdoll, m_ragdoll_CharacterJoints);
}

void RagdollMaker::CopyRagdoll(GameObject* obj) {
    if (obj == nullptr) {
        engine::Log::Error("RagdollMaker: CopyRagdoll needs the skater's object");
        return;
    }
    CollectTemplateParts(); // in case a knock-down comes before this component's first run
    if (!m_templateHolder) {
        return; // no template, or its parts are gone with their holder: nothing to copy
    }

    BoneMap bones;
    MapByName(*obj, bones);
    Rigidbody* rootBody = obj->GetComponent<Rigidbody>();

    // A bone that already has a rigid body cannot take the template's: it is reported and
    // skipped altogether (no collider, body or joint is added to it), so nothing of the rag doll
    // joins a body that is not its own. Joints that would hang from it hang from the root.
    for (const Rigidbody* part : m_ragdoll_Rigidbodies) {
        const std::string& name = part->GetGameObject().Name();
        const GameObject* bone = Lookup(bones, name);
        if (bone != nullptr && bone->GetComponent<Rigidbody>() != nullptr) {
            engine::Log::Warning("check : " + name);
            bones.erase(name);
        }
    }

    Doll& doll = m_dolls.emplace_back();
    doll.bodies.reserve(m_ragdoll_Rigidbodies.size());
    doll.colliders.reserve(m_ragdoll_BoxColliders.size() + m_ragdoll_SphereColliders.size() +
                           m_ragdoll_CapsuleColliders.size());
    doll.joints.reserve(m_ragdoll_CharacterJoints.size());
    CopyColliders(m_ragdoll_BoxColliders, bones, doll.colliders);
    CopyColliders(m_ragdoll_SphereColliders, bones, doll.colliders);
    CopyColliders(m_ragdoll_CapsuleColliders, bones, doll.colliders);

    ++m_lastGroup;
    BodyMap newBodies;
    for (const Rigidbody* part : m_ragdoll_Rigidbodies) {
        const std::string& name = part->GetGameObject().Name();
        if (GameObject* bone = Lookup(bones, name); bone != nullptr) {
            auto* body = bone->AddComponent<Rigidbody>();
            CopyBodySettings(*part, *body);
            body->SetCollisionGroup(m_lastGroup);
            newBodies.emplace(bone->Name(), body);
            doll.bodies.emplace_back(body);
        }
    }

    for (const engine::CharacterJoint* part : m_ragdoll_CharacterJoints) {
        GameObject* bone = Lookup(bones, part->GetGameObject().Name());
        if (bone == nullptr) {
            continue;
        }
        auto* joint = bone->AddComponent<engine::CharacterJoint>();
        // The new body of the template's connected part; the skater's (kinematic) root body
        // when the template joint hangs from nothing or from a part this skater did not get.
        Rigidbody* connected = rootBody;
        if (const Rigidbody* partner = part->ConnectedBody(); partner != nullptr) {
            if (Rigidbody* body = Lookup(newBodies, partner->GetGameObject().Name())) {
                connected = body;
            }
        }
        joint->SetConnectedBody(connected);
        CopyJointSettings(*part, *joint);
        doll.joints.emplace_back(joint);
    }
}

void RagdollMaker::FixedUpdate() {
    for (size_t i = 0; i < m_dolls.size();) {
        if (OutOfPlay(m_dolls[i])) {
            PutAway(m_dolls[i]);
            m_dolls.erase(m_dolls.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
}

// Every part still there lies below the depth (a doll whose parts have all gone with their
// skater counts too: there is nothing left to simulate).
bool RagdollMaker::OutOfPlay(const Doll& doll) {
    for (const engine::Ref<Rigidbody>& body : doll.bodies) {
        if (const Rigidbody* part = body.Get();
            part != nullptr && part->Position().y > -kPutAwayDepth) {
            return false;
        }
    }
    return true;
}

void RagdollMaker::PutAway(Doll& doll) {
    // Joints first: none is left holding a body that has gone.
    for (const auto& joint : doll.joints) {
        engine::Destroy(joint.Get());
    }
    for (const auto& collider : doll.colliders) {
        engine::Destroy(collider.Get());
    }
    for (const auto& body : doll.bodies) {
        engine::Destroy(body.Get());
    }
}

} // namespace Skater
