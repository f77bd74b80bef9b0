#include "game/scene/RagdollTemplate.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/scene/SkaterSkeleton.h"
#include "persistence/CommonDefines.h"

namespace Skater {
namespace {

using engine::GameObject;
using engine::Rigidbody;
using engine::Vector3;

// Air and spin losses of a part: enough that a doll blown across the rink settles within a few
// seconds of landing, little enough that it still tumbles on its way.
constexpr float kPartDrag = 0.4f;
constexpr float kPartAngularDrag = 0.8f;
// A doll at rest on the ice never goes quite still: its light limbs keep trembling where their
// joint limits and the ice push against each other. Below these speeds (metres and radians per
// second) that is all a part does, so the doll may sleep; while it tumbles it is far above them.
constexpr float kPartSleepSpeed = 0.3f;
constexpr float kPartSleepSpin = 1.0f;
// A doll that has come to rest lies still this long (seconds) before it sleeps: by then it
// has stopped for good, and a doll awake costs the physics more than the rest of the match.
constexpr float kPartSleepDelay = 0.25f;
// The parts' grip: Bullet multiplies the two surfaces' frictions, and against the ice's 0.05 this
// makes 0.1, cloth on ice. A doll that lands skids a metre or two and stops instead of sliding
// across the rink for seconds, awake all the while.
constexpr float kPartFriction = 2.0f;

Rigidbody* AddBody(GameObject& bone, float mass) {
    auto* body = bone.AddComponent<Rigidbody>();
    body->SetMass(mass);
    body->SetDrag(kPartDrag);
    body->SetAngularDrag(kPartAngularDrag);
    body->SetSleepThresholds(kPartSleepSpeed, kPartSleepSpin);
    body->SetSleepDelay(kPartSleepDelay);
    return body;
}

// Limbs hang down their bone's -y axis: a capsule along y from `top` to `bottom` (caps
// included). The copy keeps the new capsule's own axis, which is y, so limbs must lie along y.
void AddLimb(GameObject& bone, float radius, float top, float bottom) {
    auto* capsule = bone.AddComponent<engine::CapsuleCollider>();
    capsule->SetFriction(kPartFriction);
    capsule->SetRadius(radius);
    capsule->SetHeight(top - bottom);
    capsule->SetCenter({0.0f, 0.5f * (top + bottom), 0.0f});
}

void AddBox(GameObject& bone, const Vector3& center, const Vector3& size) {
    auto* box = bone.AddComponent<engine::BoxCollider>();
    box->SetFriction(kPartFriction);
    box->SetCenter(center);
    box->SetSize(size);
}

// Each limit starts holding this many degrees before it is reached: a limb lying against a limit
// keeps one steady row instead of one that catches and lets go every other step, which set the
// resting doll trembling.
constexpr float kLimitContactDistance = 3.0f;

// Every joint turns about the bone's own origin. Twist runs about the skater's right (x), so
// the twist range is the bend forwards and back: a positive twist swings a part hanging down
// backwards and a part standing up forwards. The first swing is about the forward axis
// (sideways), the second about the bone's length (turning it in and out).
struct JointLimits {
    float lowTwist;
    float highTwist;
    float sideways;
    float turn;
};

void AddJoint(GameObject& bone, Rigidbody& connected, const JointLimits& limits) {
    auto* joint = bone.AddComponent<engine::CharacterJoint>();
    joint->SetConnectedBody(&connected);
    joint->SetAnchor(Vector3(0.0f));
    joint->SetAxis(engine::kVectorRight);
    joint->SetSwingAxis(engine::kVectorForward);
    joint->SetLowTwistLimit({limits.lowTwist, 0.0f, kLimitContactDistance});
    joint->SetHighTwistLimit({limits.highTwist, 0.0f, kLimitContactDistance});
    joint->SetSwing1Limit({limits.sideways, 0.0f, kLimitContactDistance});
    joint->SetSwing2Limit({limits.turn, 0.0f, kLimitContactDistance});
}

constexpr JointLimits kWaist{-20.0f, 40.0f, 20.0f, 25.0f};
constexpr JointLimits kNeck{-20.0f, 25.0f, 10.0f, 20.0f};
constexpr JointLimits kShoulder{-130.0f, 40.0f, 80.0f, 40.0f};
constexpr JointLimits kElbow{-140.0f, 0.0f, 5.0f, 5.0f};
constexpr JointLimits kHip{-100.0f, 25.0f, 35.0f, 20.0f};
constexpr JointLimits kKnee{0.0f, 130.0f, 5.0f, 5.0f};

// Part masses add up to the skater's body mass (1): the trunk carries most of it.
constexpr float kHipsMass = 0.2f;
constexpr float kTrunkMass = 0.22f;
constexpr float kHeadMass = 0.08f;
constexpr float kUpperArmMass = 0.04f;
constexpr float kLowerArmMass = 0.03f;
constexpr float kUpperLegMass = 0.1f;
constexpr float kLowerLegMass = 0.08f;

// The trunk is two bodies (hips, and spine to shoulders: the chest and neck bones ride on the
// spine's), so the doll folds at the waist; head, upper and lower arms and legs make eleven in
// all. The feet ride on the shins. The torso boxes stay narrower than the gap between the arms,
// so parts that are not jointed together do not start out touching.
GameObject* BuildRagdoll(engine::Transform* parent) {
    GameObject* root = GameObject::Create("SkaterRagdoll", parent);
    root->SetLayer(ProjectName::CommonDefines::OBJ_LAYER_SKATER);
    const SkaterSkeleton bones = BuildSkaterSkeleton(*root);

    GameObject& hips = bones[SkaterBone::Hips];
    Rigidbody* hipsBody = AddBody(hips, kHipsMass);
    AddBox(hips, {0.0f, -0.11f, 0.0f}, {0.26f, 0.24f, 0.22f});

    GameObject& spine = bones[SkaterBone::Spine];
    Rigidbody* trunkBody = AddBody(spine, kTrunkMass);
    AddBox(spine, {0.0f, 0.23f, 0.0f}, {0.26f, 0.44f, 0.22f});
    AddJoint(spine, *hipsBody, kWaist);

    GameObject& head = bones[SkaterBone::Head];
    AddBody(head, kHeadMass);
    auto* skull = head.AddComponent<engine::SphereCollider>();
    skull->SetRadius(0.23f);
    skull->SetFriction(kPartFriction);
    skull->SetCenter({0.0f, 0.19f, 0.0f});
    AddJoint(head, *trunkBody, kNeck);

    for (const auto& [upper, lower] : {std::pair{SkaterBone::UpperArmL, SkaterBone::LowerArmL},
                                       std::pair{SkaterBone::UpperArmR, SkaterBone::LowerArmR}}) {
        Rigidbody* upperBody = AddBody(bones[upper], kUpperArmMass);
        AddLimb(bones[upper], 0.06f, 0.04f, -0.3f);
        AddJoint(bones[upper], *trunkBody, kShoulder);
        AddBody(bones[lower], kLowerArmMass);
        AddLimb(bones[lower], 0.05f, 0.02f, -0.3f); // to the wrist, clear of the thigh
        AddJoint(bones[lower], *upperBody, kElbow);
    }
    for (const auto& [upper, lower] : {std::pair{SkaterBone::UpperLegL, SkaterBone::LowerLegL},
                                       std::pair{SkaterBone::UpperLegR, SkaterBone::LowerLegR}}) {
        Rigidbody* upperBody = AddBody(bones[upper], kUpperLegMass);
        AddLimb(bones[upper], 0.075f, 0.02f, -0.42f);
        AddJoint(bones[upper], *hipsBody, kHip);
        AddBody(bones[lower], kLowerLegMass);
        AddLimb(bones[lower], 0.07f, 0.0f, -0.45f); // to the sole of the boot
        AddJoint(bones[lower], *upperBody, kKnee);
    }
    return root;
}

} // namespace

engine::Template MakeRagdollTemplate() {
    return engine::Template("SkaterRagdoll", &BuildRagdoll);
}

} // namespace Skater
