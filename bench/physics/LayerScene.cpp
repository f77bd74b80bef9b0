/*
 * Builds the benchmark scene from engine game objects and components, then steers its skaters. The
 * constructor fills either the rink or the box-floor scene and collects each skater's body in
 * m_skaters. Drive later overwrites those bodies' horizontal velocities from a step number, and it
 * does not advance the simulation itself. The rink flag stored at construction selects the
 * velocity formula, so it stays matched to the starting positions.
 */
#include "LayerScene.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/CylinderCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace bench {

namespace {

// Appends one body per skater in index order; Drive relies on that order, because the index sets
// each skater's phase on the ring.
void BuildRink(int skaters, std::vector<Rigidbody*>& bodies) {
    for (int layer = 0; layer < 32; ++layer) {
        Physics::IgnoreLayerCollision(kBladeLayer, layer, layer != kGroundLayer);
    }
    GameObject* ground = GameObject::Create("Ground");
    ground->SetLayer(kGroundLayer);
    auto* cylinder = ground->AddComponent<CylinderCollider>();
    cylinder->SetRadius(kRinkRadius);
    cylinder->SetHeight(kRinkThickness);
    // Lowering the centre by half the thickness makes the cylinder span y -1 to 0, so its top is
    // level with the skaters' origins.
    cylinder->SetCenter({0, -0.5f * kRinkThickness, 0});
    cylinder->SetFriction(kIceFriction);
    for (int i = 0; i < skaters; ++i) {
        GameObject* skater = GameObject::Create("Skater");
        skater->SetLayer(kSkaterLayer);
        const Point start = RingStart(i, skaters);
        skater->GetTransform().SetPosition({start.x, start.y, start.z});
        // Blades are children without a Rigidbody of their own. A centre at y 0.045 with radius
        // 0.05 puts the lowest point at -0.005.
        for (const Point& offset : kBladeOffsets) {
            GameObject* blade = GameObject::Create("Blade", &skater->GetTransform());
            blade->SetLayer(kBladeLayer);
            blade->GetTransform().SetLocalPosition({offset.x, offset.y, offset.z});
            auto* trigger = blade->AddComponent<SphereCollider>();
            trigger->SetRadius(kBladeRadius);
            trigger->SetTrigger(true);
        }
        auto* body = skater->AddComponent<Rigidbody>();
        body->SetMass(kSkaterMass);
        body->SetDrag(kSkaterDrag);
        body->SetConstraints(FreezeRotation);
        body->SetContinuousCollision(true);
        auto* capsule = skater->AddComponent<CapsuleCollider>();
        capsule->SetRadius(kSkaterRadius);
        capsule->SetHeight(kSkaterHeight);
        // The capsule spans y 0 to 1.75, which keeps the skater's origin at its feet.
        capsule->SetCenter({0, 0.5f * kSkaterHeight, 0});
        capsule->SetFriction(kSkaterFriction);
        bodies.push_back(body);
    }
}

} // namespace

LayerScene::LayerScene(const SceneShape& shape) : m_rink(shape.rink) {
    if (shape.rink) {
        BuildRink(shape.skaters, m_skaters);
        return;
    }
    GameObject* ice = GameObject::Create("ice");
    ice->SetLayer(8);
    ice->GetTransform().SetPosition({0, -0.5f, 0});
    ice->AddComponent<BoxCollider>()->SetSize({200, 1, 200});
    for (int i = 0; i < shape.skaters; ++i) {
        GameObject* skater = GameObject::Create("skater");
        skater->SetLayer(9);
        const Point start = SkaterStart(i);
        skater->GetTransform().SetPosition({start.x, start.y, start.z});
        auto* capsule = skater->AddComponent<CapsuleCollider>();
        capsule->SetCenter({0, 0.9f, 0});
        capsule->SetRadius(0.3f);
        capsule->SetHeight(1.8f);
        auto* body = skater->AddComponent<Rigidbody>();
        body->SetMass(50);
        // Rotation about Y stays free here, unlike on the rink, so a skater can spin but not
        // topple.
        body->SetConstraints(FreezeRotationX | FreezeRotationZ);
        m_skaters.push_back(body);
    }
    for (int r = 0; r < shape.ragdolls; ++r) {
        // Resetting the parent for each rag doll leaves its first bone unjointed: 11 bones form
        // one chain with 10 joints.
        Rigidbody* parent = nullptr;
        for (int b = 0; b < kBonesPerRagdoll; ++b) {
            GameObject* bone = GameObject::Create("bone");
            const Point at = BonePosition(r, b);
            bone->GetTransform().SetPosition({at.x, at.y, at.z});
            auto* capsule = bone->AddComponent<CapsuleCollider>();
            capsule->SetDirection(2);
            capsule->SetRadius(0.1f);
            capsule->SetHeight(0.45f);
            // Bones start 0.5 apart along z, so this centre lies midway to the next one. The 0.45
            // length leaves a 0.05 gap between neighbours.
            capsule->SetCenter({0, 0, 0.25f});
            auto* body = bone->AddComponent<Rigidbody>();
            body->SetMass(3);
            if (parent != nullptr) {
                bone->AddComponent<CharacterJoint>()->SetConnectedBody(parent);
            }
            parent = body;
        }
    }
    for (int i = 0; i < shape.smallBodies; ++i) {
        GameObject* thing = GameObject::Create("thing");
        // A level holds 40 x 40 boxes: index 0 sits at (-20, 1, -20), and index 1600 starts the
        // next level at height 2.
        const Point at = GridPosition(i, 1.0f, 1.0f);
        thing->GetTransform().SetPosition({at.x, at.y, at.z});
        thing->AddComponent<BoxCollider>()->SetSize({0.4f, 0.4f, 0.4f});
        thing->AddComponent<Rigidbody>()->SetVelocity({0, 3, 1});
    }
}

void LayerScene::Drive(long step) {
    const int count = static_cast<int>(m_skaters.size());
    for (int i = 0; i < count; ++i) {
        const Point v = m_rink ? RingVelocity(i, count, step) : SkaterVelocity(i, step);
        // Keeping the current y velocity leaves falling and contact response to the simulation;
        // writing zero would cancel them at every call.
        m_skaters[static_cast<size_t>(i)]->SetVelocity(
            {v.x, m_skaters[static_cast<size_t>(i)]->Velocity().y, v.z});
    }
}

} // namespace bench
