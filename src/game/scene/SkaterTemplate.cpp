#include "game/scene/SkaterTemplate.h"

#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "game/scene/Tuning.h"
#include "game/skater/CharaSkater.h"
#include "persistence/CommonDefines.h"

#include <glm/gtc/matrix_transform.hpp>

namespace Skater {
namespace {

using engine::GameObject;
using engine::Vector3;
using ProjectName::CommonDefines;

constexpr const char* kControllerPath = "Animation/Skater/Skater.controller";
// Friction multiplies with the ice's: together they leave the skater almost gliding.
constexpr float kSkaterFriction = 0.2f;
constexpr float kBladeRadius = 0.05f;

struct SkaterLooks {
    std::shared_ptr<engine::Material> player =
        engine::Material::Create("SkaterPlayer", engine::Color::FromBytes(255, 92, 120));
    std::shared_ptr<engine::Material> rival =
        engine::Material::Create("SkaterRival", engine::Color::FromBytes(70, 150, 255));
    std::shared_ptr<engine::Material> skin =
        engine::Material::Create("Skin", engine::Color::FromBytes(255, 214, 180));
    std::shared_ptr<engine::Material> blade =
        engine::Material::Create("Blade", engine::Color::FromBytes(225, 235, 245));
    std::shared_ptr<engine::Mesh> torso = engine::Mesh::Capsule(0.17f, 0.5f, 10, 4);
    std::shared_ptr<engine::Mesh> head = engine::Mesh::Sphere(0.14f, 12, 6);
    std::shared_ptr<engine::Mesh> limb = engine::Mesh::Capsule(0.055f, 0.42f, 8, 3);
    std::shared_ptr<engine::Mesh> hips = engine::Mesh::Box({0.3f, 0.16f, 0.2f});
    std::shared_ptr<engine::Mesh> boot = engine::Mesh::Box({0.1f, 0.1f, 0.22f});
    std::shared_ptr<engine::Mesh> bladeMesh = engine::Mesh::Box({0.02f, 0.04f, 0.3f});
};

const SkaterLooks& Looks() {
    static const SkaterLooks looks;
    return looks;
}

GameObject* Bone(const char* name, GameObject& parent, const Vector3& localPosition) {
    GameObject* bone = GameObject::Create(name, &parent.GetTransform());
    bone->GetTransform().SetLocalPosition(localPosition);
    return bone;
}

engine::Matrix4 Offset(const Vector3& position) {
    return glm::translate(engine::Matrix4(1.0f), position);
}

GameObject* BuildSkater(engine::Transform* parent) {
    const Tuning tuning = Tuning::Load("Skater");
    const Tuning bodyTuning = tuning.Section("body");
    float mass = 1.0f;
    float drag = 0.35f;
    float capsuleRadius = 0.3f;
    float capsuleHeight = 1.75f;
    bodyTuning.Read("mass", mass);
    bodyTuning.Read("drag", drag);
    bodyTuning.Read("capsuleRadius", capsuleRadius);
    bodyTuning.Read("capsuleHeight", capsuleHeight);

    GameObject* root = GameObject::Create("Skater", parent);
    root->SetLayer(CommonDefines::OBJ_LAYER_SKATER);

    // Skeleton: the root stands at the feet, the skater faces +z.
    GameObject* hips = Bone("Hips", *root, {0.0f, 0.95f, 0.0f});
    GameObject* spine = Bone("Spine", *hips, {0.0f, 0.12f, 0.0f});
    GameObject* chest = Bone("Chest", *spine, {0.0f, 0.22f, 0.0f});
    GameObject* neck = Bone("Neck", *chest, {0.0f, 0.2f, 0.0f});
    GameObject* head = Bone("Head", *neck, {0.0f, 0.1f, 0.0f});
    GameObject* scorePoint = Bone("ScorePoint", *head, {0.0f, 0.75f, 0.0f});
    GameObject* armL = Bone("UpperArm.L", *chest, {-0.22f, 0.14f, 0.0f});
    GameObject* foreArmL = Bone("LowerArm.L", *armL, {0.0f, -0.28f, 0.0f});
    GameObject* armR = Bone("UpperArm.R", *chest, {0.22f, 0.14f, 0.0f});
    GameObject* foreArmR = Bone("LowerArm.R", *armR, {0.0f, -0.28f, 0.0f});
    GameObject* legL = Bone("UpperLeg.L", *hips, {-0.1f, -0.05f, 0.0f});
    GameObject* shinL = Bone("LowerLeg.L", *legL, {0.0f, -0.42f, 0.0f});
    GameObject* footL = Bone("Foot.L", *shinL, {0.0f, -0.42f, 0.0f});
    GameObject* legR = Bone("UpperLeg.R", *hips, {0.1f, -0.05f, 0.0f});
    GameObject* shinR = Bone("LowerLeg.R", *legR, {0.0f, -0.42f, 0.0f});
    GameObject* footR = Bone("Foot.R", *shinR, {0.0f, -0.42f, 0.0f});

    // Body: rigid parts that follow their bones; the first material colours the suit.
    const SkaterLooks& looks = Looks();
    auto* body = root->AddComponent<engine::SkinnedMeshRenderer>();
    // A skater wears the rivals' suit until its controller gives it its own (the player's
    // controller switches to the player's).
    body->SetMaterials({looks.rival, looks.skin, looks.blade});
    body->AddPart(looks.hips, *hips, Offset({0.0f, 0.0f, 0.0f}));
    body->AddPart(looks.torso, *spine, Offset({0.0f, 0.2f, 0.0f}));
    body->AddPart(looks.head, *head, Offset({0.0f, 0.12f, 0.0f}), 1);
    for (GameObject* limb : {armL, foreArmL, armR, foreArmR}) {
        body->AddPart(looks.limb, *limb, Offset({0.0f, -0.14f, 0.0f}),
                      limb == foreArmL || limb == foreArmR ? 1 : 0);
    }
    for (GameObject* limb : {legL, shinL, legR, shinR}) {
        body->AddPart(looks.limb, *limb, Offset({0.0f, -0.21f, 0.0f}));
    }
    for (GameObject* foot : {footL, footR}) {
        body->AddPart(looks.boot, *foot, Offset({0.0f, 0.02f, 0.04f}));
        body->AddPart(looks.bladeMesh, *foot, Offset({0.0f, -0.05f, 0.04f}), 2);
    }

    // Blades: small trigger spheres under the boots that just dip into the ice when the
    // skater stands (a shallow overlap keeps the contact test cheap).
    for (GameObject* foot : {footL, footR}) {
        GameObject* blade =
            Bone(foot == footL ? "Blade.L" : "Blade.R", *foot, {0.0f, -0.02f, 0.04f});
        blade->SetLayer(CommonDefines::OBJ_LAYER_SKATER);
        auto* trigger = blade->AddComponent<engine::SphereCollider>();
        trigger->SetRadius(kBladeRadius);
        trigger->SetTrigger(true);
    }

    auto* rigidbody = root->AddComponent<engine::Rigidbody>();
    rigidbody->SetMass(mass);
    rigidbody->SetDrag(drag);
    rigidbody->SetAngularDrag(0.05f);
    rigidbody->SetConstraints(engine::RigidbodyConstraints::FreezeRotation);
    rigidbody->SetContinuousCollision(true);
    auto* capsule = root->AddComponent<engine::CapsuleCollider>();
    capsule->SetRadius(capsuleRadius);
    capsule->SetHeight(capsuleHeight);
    capsule->SetCenter({0.0f, capsuleHeight * 0.5f, 0.0f});
    capsule->SetDirection(1);
    capsule->SetFriction(kSkaterFriction);

    auto* animator = root->AddComponent<engine::Animator>();
    std::string error;
    if (auto controller = engine::AnimationLibrary::LoadController(kControllerPath, error)) {
        animator->SetController(std::move(controller));
    } else {
        engine::Log::Error(error);
    }

    auto* skater = root->AddComponent<CharaSkater>();
    const Tuning skaterTuning = tuning.Section("skater");
    skaterTuning.Read("m_joystickForce", skater->m_joystickForce);
    skaterTuning.Read("m_joystickPowerForce", skater->m_joystickPowerForce);
    skaterTuning.Read("m_jumpForcePerSpeed", skater->m_jumpForcePerSpeed);
    skaterTuning.Read("m_jumpUpMinSpeed", skater->m_jumpUpMinSpeed);
    skaterTuning.Read("m_brakeAtJump", skater->m_brakeAtJump);
    skaterTuning.Read("m_spinJumpBoundary", skater->m_spinJumpBoundary);
    skaterTuning.Read("m_spinSpeedOne", skater->m_spinSpeedOne);
    skaterTuning.Read("m_skatingMaxSpeed", skater->m_skatingMaxSpeed);
    skaterTuning.Read("m_dancingMinSpeed", skater->m_dancingMinSpeed);
    skater->m_bodyRenderer = body;
    skater->m_charaMaterialTable = {looks.player, looks.rival};
    skater->m_bodyTr = &hips->GetTransform();
    skater->m_scoreTr = &scorePoint->GetTransform();
    skater->m_headTr = &head->GetTransform();
    return root;
}

} // namespace

engine::Template MakeSkaterTemplate() {
    return engine::Template("Skater", &BuildSkater);
}

} // namespace Skater
