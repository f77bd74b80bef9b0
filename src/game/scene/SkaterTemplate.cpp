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
#include "game/scene/SkaterEffectsBuilder.h"
#include "game/scene/SkaterSkeleton.h"
#include "game/scene/Tuning.h"
#include "game/skater/CharaSkater.h"
#include "game/skater/IceBlade.h"
#include "game/skater/SkaterAccent.h"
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

// A chunky, round skater: big head under a bobble hat, a flared skirt, thick sleeves and
// tights. Parts of one mesh and material draw together, so every skater costs the same few
// draw calls.
struct SkaterLooks {
    static std::shared_ptr<engine::Material> Surface(const char* name, engine::Color color,
                                                     float smoothness = 0.2f) {
        auto material = engine::Material::Create(name, color);
        material->SetSmoothness(smoothness);
        return material;
    }

    std::shared_ptr<engine::Material> player =
        Surface("SkaterPlayer", engine::Color::FromBytes(255, 92, 120), 0.35f);
    std::shared_ptr<engine::Material> rival =
        Surface("SkaterRival", engine::Color::FromBytes(70, 150, 255), 0.35f);
    std::shared_ptr<engine::Material> skin =
        Surface("Skin", engine::Color::FromBytes(255, 214, 180), 0.1f);
    std::shared_ptr<engine::Material> blade =
        Surface("Blade", engine::Color::FromBytes(235, 240, 248), 0.7f);
    std::shared_ptr<engine::Material> hair =
        Surface("Hair", engine::Color::FromBytes(92, 58, 44), 0.3f);
    std::shared_ptr<engine::Material> dark =
        Surface("Tights", engine::Color::FromBytes(44, 44, 72), 0.4f);
    std::shared_ptr<engine::Mesh> torso = engine::Mesh::Capsule(0.24f, 0.62f, 12, 4);
    std::shared_ptr<engine::Mesh> skirt = engine::Mesh::Cone(0.36f, 0.44f, 12);
    std::shared_ptr<engine::Mesh> head = engine::Mesh::Sphere(0.25f, 14, 8);
    std::shared_ptr<engine::Mesh> bead = engine::Mesh::Sphere(0.035f, 8, 4);
    std::shared_ptr<engine::Mesh> sleeve = engine::Mesh::Capsule(0.075f, 0.4f, 8, 3);
    std::shared_ptr<engine::Mesh> leg = engine::Mesh::Capsule(0.08f, 0.46f, 8, 3);
    std::shared_ptr<engine::Mesh> boot = engine::Mesh::Box({0.15f, 0.16f, 0.27f});
    std::shared_ptr<engine::Mesh> bladeMesh = engine::Mesh::Box({0.025f, 0.05f, 0.34f});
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

engine::Matrix4 Offset(const Vector3& position, const Vector3& scale = Vector3(1.0f)) {
    return glm::scale(glm::translate(engine::Matrix4(1.0f), position), scale);
}

// Material slots of the body renderer; the suit comes first so that the controllers' material
// switch recolours it. The accent (hat and scarf) is the skater's own colour by id.
enum Slot { kSuit, kSkin, kBlade, kHair, kDark, kAccent };

GameObject* BuildSkater(const Tuning& tuning,
                        const std::shared_ptr<const engine::AnimatorController>& controller,
                        engine::Transform* parent) {
    const Tuning bodyTuning = tuning.Section("body");
    float mass = 1.0f;
    float drag = 0.35f;
    float capsuleRadius = 0.3f;
    float capsuleHeight = 1.75f;
    bodyTuning.Read("mass", mass, {0.1f, 10.0f});
    bodyTuning.Read("drag", drag, {0.0f, 10.0f});
    bodyTuning.Read("capsuleRadius", capsuleRadius, {0.1f, 1.0f});
    bodyTuning.Read("capsuleHeight", capsuleHeight, {0.5f, 3.0f});

    GameObject* root = GameObject::Create("Skater", parent);
    root->SetLayer(CommonDefines::OBJ_LAYER_SKATER);

    // Skeleton: the root stands at the feet, the skater faces +z.
    const SkaterSkeleton skeleton = BuildSkaterSkeleton(*root);
    GameObject* hips = &skeleton[SkaterBone::Hips];
    GameObject* spine = &skeleton[SkaterBone::Spine];
    GameObject* head = &skeleton[SkaterBone::Head];
    GameObject* scorePoint = &skeleton[SkaterBone::ScorePoint];
    GameObject* armL = &skeleton[SkaterBone::UpperArmL];
    GameObject* foreArmL = &skeleton[SkaterBone::LowerArmL];
    GameObject* armR = &skeleton[SkaterBone::UpperArmR];
    GameObject* foreArmR = &skeleton[SkaterBone::LowerArmR];
    GameObject* legL = &skeleton[SkaterBone::UpperLegL];
    GameObject* shinL = &skeleton[SkaterBone::LowerLegL];
    GameObject* footL = &skeleton[SkaterBone::FootL];
    GameObject* legR = &skeleton[SkaterBone::UpperLegR];
    GameObject* shinR = &skeleton[SkaterBone::LowerLegR];
    GameObject* footR = &skeleton[SkaterBone::FootR];

    // Body: rigid parts that follow their bones; the first material colours the suit.
    const SkaterLooks& looks = Looks();
    auto* body = root->AddComponent<engine::SkinnedMeshRenderer>();
    // A skater wears the rivals' suit until its controller gives it its own (the player's
    // controller switches to the player's).
    body->SetMaterials(
        {looks.rival, looks.skin, looks.blade, looks.hair, looks.dark, SkaterAccent::Material(1)});
    body->AddPart(looks.skirt, *hips, Offset({0.0f, -0.2f, 0.0f}), kSuit);
    body->AddPart(looks.torso, *spine, Offset({0.0f, 0.2f, 0.0f}, {1.0f, 1.0f, 0.85f}), kSuit);
    body->AddPart(looks.head, *head, Offset({0.0f, 0.17f, 0.0f}), kSkin);
    // The hair sits low and back so that under the hat it stays well inside it (the two
    // shells would fight for the same depth) and shows only below the brim.
    body->AddPart(looks.head, *head, Offset({0.0f, 0.15f, -0.045f}, {1.08f, 1.0f, 1.04f}), kHair);
    body->AddPart(looks.head, *head, Offset({0.0f, 0.28f, -0.02f}, {1.1f, 0.7f, 1.1f}), kAccent);
    // A scarf round the neck with its end down the back: seen from the camera behind and
    // above, it and the hat say who is who.
    GameObject* chest = &skeleton[SkaterBone::Chest];
    // The scarf is the head's sphere squashed, so that hat and scarf draw as one batch a colour.
    body->AddPart(looks.head, *chest, Offset({0.0f, 0.25f, -0.01f}, {0.86f, 0.3f, 0.78f}), kAccent);
    body->AddPart(looks.head, *chest, Offset({0.07f, 0.1f, -0.215f}, {0.24f, 0.6f, 0.12f}),
                  kAccent);
    body->AddPart(looks.bead, *head, Offset({0.0f, 0.47f, -0.02f}, Vector3(2.2f)), kBlade);
    for (const float side : {-1.0f, 1.0f}) {
        body->AddPart(looks.bead, *head, Offset({side * 0.085f, 0.2f, 0.225f}, {1.0f, 1.4f, 1.0f}),
                      kDark);
    }
    for (GameObject* limb : {armL, foreArmL, armR, foreArmR}) {
        body->AddPart(looks.sleeve, *limb, Offset({0.0f, -0.14f, 0.0f}), kSuit);
    }
    for (GameObject* hand : {foreArmL, foreArmR}) {
        body->AddPart(looks.bead, *hand, Offset({0.0f, -0.34f, 0.0f}, Vector3(2.2f)), kSkin);
    }
    for (GameObject* limb : {legL, shinL, legR, shinR}) {
        body->AddPart(looks.leg, *limb, Offset({0.0f, -0.21f, 0.0f}), kDark);
    }
    for (GameObject* foot : {footL, footR}) {
        body->AddPart(looks.boot, *foot, Offset({0.0f, 0.04f, 0.04f}), kBlade);
        body->AddPart(looks.bladeMesh, *foot, Offset({0.0f, -0.06f, 0.04f}), kBlade);
    }

    // Blades: small trigger spheres under the boots that just dip into the ice when the
    // skater stands (a shallow overlap keeps the contact test cheap). They have a layer of
    // their own that meets only the ground, so gates and skaters count a skater by its body.
    for (GameObject* foot : {footL, footR}) {
        GameObject* blade =
            Bone(foot == footL ? "Blade.L" : "Blade.R", *foot, {0.0f, -0.02f, 0.04f});
        blade->SetLayer(CommonDefines::OBJ_LAYER_BLADE);
        auto* trigger = blade->AddComponent<engine::SphereCollider>();
        trigger->SetRadius(kBladeRadius);
        trigger->SetTrigger(true);
        blade->AddComponent<IceBlade>();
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
    if (controller) {
        animator->SetController(controller);
    }

    auto* skater = root->AddComponent<CharaSkater>();
    root->AddComponent<SkaterAccent>(static_cast<int>(kAccent));
    const Tuning skaterTuning = tuning.Section("skater");
    skaterTuning.Read("m_joystickForce", skater->m_joystickForce, {0.0f, 100.0f});
    skaterTuning.Read("m_joystickPowerForce", skater->m_joystickPowerForce, {0.0f, 100.0f});
    skaterTuning.Read("m_jumpForcePerSpeed", skater->m_jumpForcePerSpeed, {0.0f, 5.0f});
    skaterTuning.Read("m_jumpUpMinSpeed", skater->m_jumpUpMinSpeed, {0.0f, 20.0f});
    skaterTuning.Read("m_brakeAtJump", skater->m_brakeAtJump, {0.0f, 1.0f});
    skaterTuning.Read("m_spinJumpBoundary", skater->m_spinJumpBoundary, {0.0f, 50.0f});
    skaterTuning.Read("m_spinSpeedOne", skater->m_spinSpeedOne, {0.1f, 50.0f});
    skaterTuning.Read("m_skatingMaxSpeed", skater->m_skatingMaxSpeed, {1.0f, 50.0f});
    skaterTuning.Read("m_dancingMinSpeed", skater->m_dancingMinSpeed, {0.0f, 50.0f});
    skater->m_bodyRenderer = body;
    skater->m_charaMaterialTable = {looks.player, looks.rival};
    skater->m_bodyTr = &hips->GetTransform();
    skater->m_scoreTr = &scorePoint->GetTransform();
    skater->m_headTr = &head->GetTransform();
    AddSkaterEffects(*root);
    return root;
}

} // namespace

engine::Template MakeSkaterTemplate() {
    // The tuning file and the animation controller are read once per template, not once per
    // skater made from it, so their faults are reported once, not once a skater.
    std::string error;
    std::shared_ptr<const engine::AnimatorController> controller =
        engine::AnimationLibrary::LoadController(kControllerPath, error);
    if (!controller) {
        engine::Log::Error(error);
    }
    return engine::Template(
        "Skater", [tuning = Tuning::Load("Skater"), controller](engine::Transform* parent) {
            GameObject* skater = BuildSkater(tuning, controller, parent);
            tuning.WarnUnknownKeys();
            return skater;
        });
}

} // namespace Skater
