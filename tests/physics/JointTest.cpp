/*
 * Checks that character joints stop at their twist and swing limits, that a chain of them settles
 * after a blast, and that an overloaded one breaks. Connect puts a joint on a body before the
 * first frame runs, the tests then step the physics, and Measure turns the two transforms back
 * into angles to compare with the limits. The angles are relative to a rest rotation, so a chain
 * that is built bent starts at zero.
 */
#include "PhysicsFixture.h"
#include "engine/physics/CharacterJoint.h"

#include <cmath>

using namespace engine;

namespace {

// Twist about the joint's axis (x) and swing of that axis, in degrees, of `child` relative to
// `parent`, measured from the relative rotation `rest` the joint was built with.
struct JointAngles {
    float twist;
    float swing;
};

// Takes the child's rotation into the parent's space, then removes the rest rotation, which leaves
// how far the joint has moved. Twist keeps its sign, while swing is the plain angle from 0 to 180
// between the old and new axis, so it doesn't tell the two swing directions apart.
JointAngles Measure(const Quaternion& rest, const Transform& parent, const Transform& child) {
    const Quaternion relative = glm::inverse(parent.Rotation()) * child.Rotation();
    Quaternion d = glm::inverse(rest) * relative;
    // A quaternion and its negative are the same rotation, but atan2 tells them apart: a 10 degree
    // twist stored with negative w would read as -350. With w made positive, twist stays within
    // -180 to 180.
    if (d.w < 0.0f) {
        d = -d;
    }
    const float twist = glm::degrees(2.0f * std::atan2(d.x, d.w));
    const Vector3 axis = d * kVectorRight;
    // The x component of the turned axis is the cosine of the swing. Rounding can push it just
    // past 1, where acos gives NaN, hence the clamp.
    const float swing = glm::degrees(std::acos(std::clamp(axis.x, -1.0f, 1.0f)));
    return {twist, swing};
}

// Twist turns about local x, which is the long direction of the arm and bones below. Limits are in
// degrees and the low one is passed as a negative number.
CharacterJoint* Connect(GameObject& child, Rigidbody* parent, float low, float high, float swing1,
                        float swing2) {
    auto* joint = child.AddComponent<CharacterJoint>();
    joint->SetConnectedBody(parent);
    joint->SetAxis({1, 0, 0});
    joint->SetSwingAxis({0, 1, 0});
    joint->SetLowTwistLimit({low, 0, 0});
    joint->SetHighTwistLimit({high, 0, 0});
    joint->SetSwing1Limit({swing1, 0, 0});
    joint->SetSwing2Limit({swing2, 0, 0});
    return joint;
}

} // namespace

// The four limits used below are all of different size, so swapped axes or swapped signs would
// show as a wrong stopping angle.
struct LimitCase {
    const char* name;
    Vector3 spin; // angular velocity forced on the child, world = joint space here
    bool twist;   // which angle to read
    float limit;  // the angle it must stop at
};

class JointLimitTest : public PhysicsTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(JointLimitTest, ChildStopsAtTheLimit) {
    const LimitCase c = GetParam();
    // Without gravity, the forced spin is what turns the arm, and the kinematic anchor doesn't
    // give way to it.
    Physics::SetGravity({0, 0, 0});
    GameObject* anchor = GameObject::Create("anchor");
    auto* anchorBody = anchor->AddComponent<Rigidbody>();
    anchorBody->SetKinematic(true);
    GameObject* arm = GameObject::Create("arm");
    arm->GetTransform().SetPosition({1, 0, 0});
    auto* box = arm->AddComponent<BoxCollider>();
    box->SetSize({1.0f, 0.2f, 0.2f});
    auto* body = arm->AddComponent<Rigidbody>();
    body->SetAngularDrag(0.0f);
    CharacterJoint* joint = Connect(*arm, anchorBody, -10.0f, 40.0f, 30.0f, 15.0f);
    // The near end of the box, at x = 0.5 in the world, so the arm swings about its end and not
    // its middle.
    joint->SetAnchor({-0.5f, 0, 0});
    Frames(1);
    ASSERT_TRUE(joint->IsBuilt());

    float reached = 0.0f;
    for (int i = 0; i < 90; ++i) {
        // Set again before each frame, so the limit has to hold against a steady push. Unhindered,
        // 3 radians per second over 90 frames of 1/60 s would turn the arm by about 258 degrees,
        // far past any limit here.
        body->SetAngularVelocity(c.spin);
        Frames(1);
        const JointAngles a =
            Measure(IdentityRotation(), anchor->GetTransform(), arm->GetTransform());
        // Overwritten each time: the check is on where the arm ends up, not on its furthest point.
        reached = c.twist ? a.twist : a.swing;
    }
    EXPECT_NEAR(reached, c.limit, 4.0f);
}

// The name of each case becomes part of the test's name, so it must be unique and made of letters
// and digits.
INSTANTIATE_TEST_SUITE_P(Limits, JointLimitTest,
                         ::testing::Values(LimitCase{"HighTwist", {3, 0, 0}, true, 40.0f},
                                           LimitCase{"LowTwist", {-3, 0, 0}, true, -10.0f},
                                           LimitCase{
                                               "Swing1AboutSwingAxis", {0, 3, 0}, false, 30.0f},
                                           LimitCase{"Swing2", {0, 0, 3}, false, 15.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, RagdollChainStaysWithinLimitsAndComesToRest) {
    // One unit thick and centred at -0.5, so its top is at y = 0.
    Box("ice", {0, -0.5f, 0}, {40, 1, 40}, 8);
    GameObject* root = GameObject::Create("root");
    root->GetTransform().SetPosition({0, 1.5f, 0});
    auto* rootBody = root->AddComponent<Rigidbody>();
    rootBody->SetKinematic(true);

    constexpr int kBones = 11;
    std::vector<GameObject*> bones;
    std::vector<Quaternion> rest;
    Rigidbody* parent = rootBody;
    Transform* parentTransform = &root->GetTransform();
    for (int i = 0; i < kBones; ++i) {
        // Each bone is a child of the one before, half a unit along its x and turned by another 10
        // degrees, so the chain starts as a curl. A capsule 0.5 long centred at 0.25 reaches from
        // its own pivot to the next bone's.
        GameObject* bone = GameObject::Create("bone" + std::to_string(i), parentTransform);
        bone->GetTransform().SetLocalPosition({0.5f, 0, 0});
        bone->GetTransform().SetLocalRotation(AngleAxis(10.0f, kVectorForward));
        auto* capsule = bone->AddComponent<CapsuleCollider>();
        capsule->SetDirection(0);
        capsule->SetRadius(0.1f);
        capsule->SetHeight(0.5f);
        capsule->SetCenter({0.25f, 0, 0});
        auto* body = bone->AddComponent<Rigidbody>();
        body->SetMass(2.0f);
        // The first bone hangs from the (kinematic) root like a bone of a knocked-down skater.
        Connect(*bone, i == 0 ? nullptr : parent, -20.0f, 20.0f, 30.0f, 30.0f);
        // The first bone gets its body after its limits, the others before them. Both happen
        // before any frame runs.
        if (i == 0) {
            bone->GetComponent<CharacterJoint>()->SetConnectedBody(rootBody);
        }
        bones.push_back(bone);
        // Same as the local rotation set above, and at the same index as the bone, so Measure
        // starts from zero for each joint.
        rest.push_back(AngleAxis(10.0f, kVectorForward));
        parent = body;
        parentTransform = &bone->GetTransform();
    }
    // Knocked down: blown off the ice from below, as a hit does.
    for (GameObject* bone : bones) {
        bone->GetComponent<Rigidbody>()->AddExplosionForce(200.0f, {1, 0.5f, 1}, 10.0f);
    }

    // A hard landing pushes the chain's end past its limits for a moment (Bullet's solver pulls
    // it back over some steps); it must not stay there, and the doll settles within them.
    constexpr float kTolerance = 6.0f;
    // Counts frames, not joints: a frame with several joints beyond their limits adds one. The
    // frames need not follow each other to count towards the 60.
    int framesBeyond = 0;
    float restSwing = 0.0f;
    float restTwist = 0.0f;
    for (int frame = 0; frame < 600; ++frame) {
        Frames(1);
        bool beyond = false;
        // Starts at 1 because each bone is measured against the one before it in the list. The
        // first bone's joint to the root is not measured.
        for (int i = 1; i < kBones; ++i) {
            const JointAngles a =
                Measure(rest[i], bones[i - 1]->GetTransform(), bones[i]->GetTransform());
            beyond =
                beyond || a.swing > 30.0f + kTolerance || std::abs(a.twist) > 20.0f + kTolerance;
            // Frames before the last add 0, so these end as the largest angles over the measured
            // joints in frame 599.
            restSwing = std::max(restSwing, frame == 599 ? a.swing : 0.0f);
            restTwist = std::max(restTwist, frame == 599 ? std::abs(a.twist) : 0.0f);
        }
        framesBeyond += beyond ? 1 : 0;
    }
    EXPECT_LT(framesBeyond, 60) << "back within the limits in under a second";
    EXPECT_LT(restSwing, 30.0f + kTolerance);
    EXPECT_LT(restTwist, 20.0f + kTolerance);
    for (GameObject* bone : bones) {
        const auto* body = bone->GetComponent<Rigidbody>();
        // A body may still creep without having been put to sleep, so a very low speed counts as
        // rest too.
        EXPECT_TRUE(body->IsSleeping() || glm::length(body->Velocity()) < 0.05f) << bone->Name();
        EXPECT_GT(bone->GetTransform().Position().y, -0.2f) << "on the ice, not through it";
    }
}

TEST_F(PhysicsTest, OverloadedJointBreaksAndGoesAway) {
    GameObject* anchor = GameObject::Create("anchor");
    auto* anchorBody = anchor->AddComponent<Rigidbody>();
    anchorBody->SetKinematic(true);
    GameObject* weight = GameObject::Create("weight");
    weight->GetTransform().SetPosition({0, -1, 0});
    weight->AddComponent<SphereCollider>()->SetRadius(0.2f);
    auto* body = weight->AddComponent<Rigidbody>();
    CharacterJoint* joint = Connect(*weight, anchorBody, -20, 20, 30, 30);
    joint->SetBreakForce(50.0f);
    // Half a second of hanging first, to show that the later break comes from the jolt and not
    // from the weight alone.
    Frames(30);
    ASSERT_NE(weight->GetComponent<CharacterJoint>(), nullptr) << "holds its own weight";
    // A sudden 100 units per second downwards, which the joint can't stop with a force of 50.
    body->AddForce({0, -100, 0}, ForceMode::VelocityChange);
    Frames(3);
    // Breaking removes the component from the object, so the joint pointer must not be used from
    // here on.
    EXPECT_EQ(weight->GetComponent<CharacterJoint>(), nullptr);
    Frames(30);
    // The weight began at y = -1, and a joint that still held would keep it near there.
    EXPECT_LT(weight->GetTransform().Position().y, -3.0f) << "falls free";
}
