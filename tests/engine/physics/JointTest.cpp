#include "PhysicsFixture.h"
#include "engine/physics/CharacterJoint.h"

#include <cmath>
#include <limits>

using namespace engine;

namespace {

// Twist about the joint's axis (x) and swing of that axis, in degrees, of `child` relative to
// `parent`, measured from the relative rotation `rest` the joint was built with.
struct JointAngles {
    float twist;
    float swing;
};

JointAngles Measure(const Quaternion& rest, const Transform& parent, const Transform& child) {
    const Quaternion relative = glm::inverse(parent.Rotation()) * child.Rotation();
    Quaternion d = glm::inverse(rest) * relative;
    if (d.w < 0.0f) {
        d = -d;
    }
    const float twist = glm::degrees(2.0f * std::atan2(d.x, d.w));
    const Vector3 axis = d * kVectorRight;
    const float swing = glm::degrees(std::acos(std::clamp(axis.x, -1.0f, 1.0f)));
    return {twist, swing};
}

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

struct LimitCase {
    const char* name;
    Vector3 spin; // angular velocity forced on the child, world = joint space here
    bool twist;   // which angle to read
    float limit;  // the angle it must stop at
};

class JointLimitTest : public PhysicsTest, public ::testing::WithParamInterface<LimitCase> {};

TEST_P(JointLimitTest, ChildStopsAtTheLimit) {
    const LimitCase c = GetParam();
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
    joint->SetAnchor({-0.5f, 0, 0});
    Frames(1);
    ASSERT_TRUE(joint->IsBuilt());

    float reached = 0.0f;
    for (int i = 0; i < 90; ++i) {
        body->SetAngularVelocity(c.spin);
        Frames(1);
        const JointAngles a =
            Measure(IdentityRotation(), anchor->GetTransform(), arm->GetTransform());
        reached = c.twist ? a.twist : a.swing;
    }
    EXPECT_NEAR(reached, c.limit, 4.0f);
}

INSTANTIATE_TEST_SUITE_P(Limits, JointLimitTest,
                         ::testing::Values(LimitCase{"HighTwist", {3, 0, 0}, true, 40.0f},
                                           LimitCase{"LowTwist", {-3, 0, 0}, true, -10.0f},
                                           LimitCase{
                                               "Swing1AboutSwingAxis", {0, 3, 0}, false, 30.0f},
                                           LimitCase{"Swing2", {0, 0, 3}, false, 15.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, RagdollChainStaysWithinLimitsAndComesToRest) {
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
        if (i == 0) {
            bone->GetComponent<CharacterJoint>()->SetConnectedBody(rootBody);
        }
        bones.push_back(bone);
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
    int framesBeyond = 0;
    float restSwing = 0.0f;
    float restTwist = 0.0f;
    for (int frame = 0; frame < 600; ++frame) {
        Frames(1);
        bool beyond = false;
        for (int i = 1; i < kBones; ++i) {
            const JointAngles a =
                Measure(rest[i], bones[i - 1]->GetTransform(), bones[i]->GetTransform());
            beyond =
                beyond || a.swing > 30.0f + kTolerance || std::abs(a.twist) > 20.0f + kTolerance;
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
    Frames(30);
    ASSERT_NE(weight->GetComponent<CharacterJoint>(), nullptr) << "holds its own weight";
    body->AddForce({0, -100, 0}, ForceMode::VelocityChange);
    Frames(3);
    EXPECT_EQ(weight->GetComponent<CharacterJoint>(), nullptr);
    Frames(30);
    EXPECT_LT(weight->GetTransform().Position().y, -3.0f) << "falls free";
}

namespace {

// A 1 kg arm (a 1 m box along x) hanging by its left end from a kinematic anchor at the origin,
// with no gravity: the joint's angles are the arm's own, and the pivot sits at (0.5, 0, 0).
class ArmTest : public PhysicsTest {
protected:
    ArmTest() {
        Physics::SetGravity({0, 0, 0});
        m_anchor = GameObject::Create("anchor");
        m_anchorBody = m_anchor->AddComponent<Rigidbody>();
        m_anchorBody->SetKinematic(true);
        m_arm = GameObject::Create("arm");
        m_arm->GetTransform().SetPosition({1, 0, 0});
        m_arm->AddComponent<BoxCollider>()->SetSize({1.0f, 0.2f, 0.2f});
        m_body = m_arm->AddComponent<Rigidbody>();
        m_body->SetAngularDrag(0.0f);
        m_joint = Connect(*m_arm, m_anchorBody, -10.0f, 40.0f, 30.0f, 15.0f);
        m_joint->SetAnchor({-0.5f, 0, 0});
    }

    JointAngles Angles() const {
        return Measure(IdentityRotation(), m_anchor->GetTransform(), m_arm->GetTransform());
    }
    // Back to the rest pose, still.
    void Reset() {
        m_body->SetPosition({1, 0, 0});
        m_body->SetRotation(IdentityRotation());
        m_body->SetVelocity({0, 0, 0});
        m_body->SetAngularVelocity({0, 0, 0});
    }
    // Sets the arm turning about its pivot at `spin` (radians per second about world axes).
    void Spin(const Vector3& spin) {
        m_body->SetAngularVelocity(spin);
        m_body->SetVelocity(glm::cross(spin, Vector3(0.5f, 0, 0)));
    }
    // The largest twist (or swing) after one push of `spin`, over `frames` frames.
    float PeakAfterSpin(const Vector3& spin, bool twist, int frames) {
        Frames(1);
        Spin(spin);
        float peak = 0.0f;
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            const JointAngles a = Angles();
            peak = std::max(peak, std::abs(twist ? a.twist : a.swing));
        }
        return peak;
    }
    float AnchorGap() const {
        return glm::length(m_arm->GetTransform().TransformPoint({-0.5f, 0, 0}) -
                           Vector3(0.5f, 0, 0));
    }

    GameObject* m_anchor = nullptr;
    Rigidbody* m_anchorBody = nullptr;
    GameObject* m_arm = nullptr;
    Rigidbody* m_body = nullptr;
    CharacterJoint* m_joint = nullptr;
};

} // namespace

struct SpringCase {
    const char* name;
    Vector3 spin;
    bool twist;
    float limit;
    SoftJointLimitSpring spring; // for the arm's small twist inertia or its larger swing one
};

class LimitSpringTest : public ArmTest, public ::testing::WithParamInterface<SpringCase> {};

TEST_P(LimitSpringTest, SpringLetsTheLimitGiveAndPullsBack) {
    const SpringCase c = GetParam();
    const float hardPeak = PeakAfterSpin(c.spin, c.twist, 120);
    EXPECT_LT(hardPeak, c.limit + 5.0f) << "a hard limit stops the arm on it";

    // Same push with a soft limit: it gives way, then its spring sends the arm back inside.
    Reset();
    Frames(1);
    m_joint->SetTwistLimitSpring(c.spring);
    m_joint->SetSwingLimitSpring(c.spring);
    Frames(1);
    Spin(c.spin);
    float softPeak = 0.0f;
    bool backInside = false;
    for (int i = 0; i < 60; ++i) {
        Frames(1);
        const float angle = c.twist ? Angles().twist : Angles().swing;
        softPeak = std::max(softPeak, angle);
        backInside = backInside || (softPeak > c.limit && angle < c.limit);
    }
    EXPECT_GT(softPeak, c.limit + 10.0f) << "the soft limit lets the arm past it";
    EXPECT_TRUE(backInside) << "and its spring sends it back";
}

INSTANTIATE_TEST_SUITE_P(
    Springs, LimitSpringTest,
    ::testing::Values(SpringCase{"Twist", {6, 0, 0}, true, 40.0f, {1.0f, 0.01f}},
                      SpringCase{"Swing", {0, 6, 0}, false, 30.0f, {20.0f, 0.1f}}),
    [](const auto& info) { return std::string(info.param.name); });

struct BounceCase {
    const char* name;
    Vector3 spin;
    bool bouncyLow; // which twist limit bounces (the high one when false)
    bool bouncySwing;
    bool bounces;
};

class LimitBounceTest : public ArmTest, public ::testing::WithParamInterface<BounceCase> {};

TEST_P(LimitBounceTest, BouncyLimitSendsTheArmBack) {
    const BounceCase c = GetParam();
    const float bouncy = 0.8f;
    m_joint->SetLowTwistLimit({-10.0f, c.bouncyLow ? bouncy : 0.0f, 0});
    m_joint->SetHighTwistLimit({40.0f, c.bouncyLow ? 0.0f : bouncy, 0});
    m_joint->SetSwing1Limit({30.0f, c.bouncySwing ? bouncy : 0.0f, 0});
    m_joint->SetSwing2Limit({15.0f, c.bouncySwing ? bouncy : 0.0f, 0});
    Frames(1);
    Spin(c.spin);
    Frames(15); // past the hit, not yet at the far limit
    // Back along the push after the hit, or stopped on the limit.
    const float along = glm::dot(m_body->AngularVelocity(), glm::normalize(c.spin));
    if (c.bounces) {
        EXPECT_LT(along, -0.5f * glm::length(c.spin));
    } else {
        EXPECT_GT(along, -0.2f * glm::length(c.spin));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Bounce, LimitBounceTest,
    ::testing::Values(BounceCase{"HighTwist", {4, 0, 0}, false, false, true},
                      BounceCase{"LowTwist", {-4, 0, 0}, true, false, true},
                      BounceCase{"HighTwistWithOnlyLowBouncy", {4, 0, 0}, true, false, false},
                      BounceCase{"LowTwistWithOnlyHighBouncy", {-4, 0, 0}, false, false, false},
                      BounceCase{"Swing1", {0, 4, 0}, false, true, true},
                      BounceCase{"Swing2", {0, 0, 4}, false, true, true},
                      BounceCase{"SwingNotBouncy", {0, 4, 0}, false, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ArmTest, ContactDistanceStopsAFastArmOnTheLimit) {
    // 25 rad/s is about 24 degrees a step: without look-ahead the arm passes the limit.
    EXPECT_GT(PeakAfterSpin({0, 25, 0}, false, 10), 35.0f);
    Reset();
    EXPECT_GT(PeakAfterSpin({30, 0, 0}, true, 10), 45.0f);

    Reset();
    m_joint->SetSwing1Limit({30.0f, 0, 30.0f});
    m_joint->SetSwing2Limit({15.0f, 0, 30.0f});
    m_joint->SetHighTwistLimit({40.0f, 0, 30.0f});
    EXPECT_LT(PeakAfterSpin({0, 25, 0}, false, 10), 31.0f);
    Reset();
    EXPECT_LT(PeakAfterSpin({30, 0, 0}, true, 10), 42.0f) << "the twist looks ahead too";
}

struct ProjectionCase {
    const char* name;
    bool stretch; // pulled away from the anchor (else turned past the twist limit)
    bool project;
};

class ProjectionTest : public ArmTest, public ::testing::WithParamInterface<ProjectionCase> {};

TEST_P(ProjectionTest, ProjectionKeepsTheArmWithinTolerance) {
    const ProjectionCase c = GetParam();
    m_joint->SetEnableProjection(c.project);
    m_joint->SetProjectionDistance(0.05f);
    m_joint->SetProjectionAngle(5.0f);
    Frames(1);
    float worst = 0.0f;
    for (int i = 0; i < 20; ++i) {
        // A violent pull: game code drags the arm away (or twists it) every frame.
        if (c.stretch) {
            m_body->SetPosition(m_body->Position() + Vector3(1.0f, 0.5f, 0));
        } else {
            m_body->SetRotation(AngleAxis(100.0f, kVectorRight));
        }
        Frames(1);
        worst = std::max(worst, c.stretch ? AnchorGap() : Angles().twist - 40.0f);
    }
    const float tolerance = c.stretch ? 0.05f : 5.0f;
    if (c.project) {
        EXPECT_LE(worst, tolerance * 1.05f);
    } else {
        EXPECT_GT(worst, tolerance * 4.0f) << "without projection the joint drifts further";
    }
}

INSTANTIATE_TEST_SUITE_P(Projection, ProjectionTest,
                         ::testing::Values(ProjectionCase{"StretchProjected", true, true},
                                           ProjectionCase{"StretchFree", true, false},
                                           ProjectionCase{"TwistProjected", false, true},
                                           ProjectionCase{"TwistFree", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

struct MassScaleCase {
    float massScale;
    float connectedMassScale;
    float speed; // of both bodies, after the parent is kicked away at 2 m/s
};

class MassScaleTest : public PhysicsTest, public ::testing::WithParamInterface<MassScaleCase> {};

// The joint makes the pair move on together; the scales choose at which speed, as if the
// bodies weighed that much (momentum is not kept: only the joint sees the scaled masses).
TEST_P(MassScaleTest, HeavierScaleMovesLess) {
    const MassScaleCase c = GetParam();
    Physics::SetGravity({0, 0, 0});
    Rigidbody* parent = Ball("parent", {1, 0, 0}, 0.3f, 1.0f);
    Rigidbody* child = Ball("child", {0, 0, 0}, 0.3f, 1.0f);
    CharacterJoint* joint = Connect(child->GetGameObject(), parent, -20, 20, 30, 30);
    joint->SetAnchor({0.5f, 0, 0});
    joint->SetMassScale(c.massScale);
    joint->SetConnectedMassScale(c.connectedMassScale);
    Frames(1);
    parent->SetVelocity({2, 0, 0});
    Frames(1);
    EXPECT_NEAR(child->Velocity().x, c.speed, 0.05f);
    EXPECT_NEAR(parent->Velocity().x, c.speed, 0.05f);
}

INSTANTIATE_TEST_SUITE_P(MassScales, MassScaleTest,
                         ::testing::Values(MassScaleCase{1.0f, 1.0f, 1.0f},
                                           MassScaleCase{10.0f, 1.0f, 2.0f / 11.0f}, // child 10x
                                           MassScaleCase{1.0f, 10.0f, 20.0f / 11.0f},
                                           MassScaleCase{4.0f, 4.0f, 1.0f}));

struct BreakCase {
    const char* name;
    float breakForce;
    float breakTorque;
    bool freeFall; // falls under gravity inside wide limits (else spins into the swing limit)
    bool breaks;
    bool byTorque;
};

class JointBreakTest : public ArmTest, public ::testing::WithParamInterface<BreakCase> {};

TEST_P(JointBreakTest, BreaksOnlyPastItsLimitAndSaysWhy) {
    const BreakCase c = GetParam();
    m_joint->SetBreakForce(c.breakForce);
    m_joint->SetBreakTorque(c.breakTorque);
    std::vector<CharacterJoint::Break> breaks;
    m_joint->SetBreakListener([&](const CharacterJoint::Break& b) { breaks.push_back(b); });
    if (c.freeFall) {
        Physics::SetGravity({0, -9.81f, 0});
        m_joint->SetSwing1Limit({120.0f, 0, 0});
        m_joint->SetSwing2Limit({120.0f, 0, 0});
    }
    Frames(1);
    if (!c.freeFall) {
        Spin({0, 10, 0});
    }
    Frames(20); // the falling arm passes the vertical, well short of its limit
    EXPECT_EQ(m_arm->GetComponent<CharacterJoint>() == nullptr, c.breaks);
    ASSERT_EQ(breaks.size(), c.breaks ? 1u : 0u);
    if (c.breaks) {
        EXPECT_EQ(breaks[0].byTorque, c.byTorque);
        EXPECT_GE(c.byTorque ? breaks[0].torque : breaks[0].force,
                  0.99f * (c.byTorque ? c.breakTorque : c.breakForce));
    }
}

constexpr float kNever = std::numeric_limits<float>::infinity();

INSTANTIATE_TEST_SUITE_P(
    Breaking, JointBreakTest,
    ::testing::Values(
        // Hitting the swing limit at 10 rad/s takes some 200 N m at the anchor and 300 N.
        BreakCase{"LimitHitPastBreakTorque", 1e6f, 20.0f, false, true, true},
        BreakCase{"LimitHitPastBreakForce", 50.0f, kNever, false, true, false},
        BreakCase{"LimitHitWithinBoth", 1e6f, 1e5f, false, false, false},
        // A free ball joint carries no torque, though its force turns the arm about its centre.
        BreakCase{"FreeSwingLowBreakTorque", kNever, 0.5f, true, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ArmTest, OutOfRangeSettingsKeepTheirValues) {
    m_joint->SetBreakForce(-1.0f);
    m_joint->SetBreakTorque(std::nanf(""));
    m_joint->SetMassScale(0.0f);
    m_joint->SetConnectedMassScale(-2.0f);
    m_joint->SetProjectionDistance(-0.1f);
    m_joint->SetTwistLimitSpring({-5.0f, 0.0f});
    EXPECT_EQ(m_joint->BreakForce(), kNever);
    EXPECT_EQ(m_joint->BreakTorque(), kNever);
    EXPECT_EQ(m_joint->MassScale(), 1.0f);
    EXPECT_EQ(m_joint->ConnectedMassScale(), 1.0f);
    EXPECT_EQ(m_joint->ProjectionDistance(), 0.1f);
    EXPECT_EQ(m_joint->TwistLimitSpring().spring, 0.0f);
    Frames(10);
    EXPECT_TRUE(m_joint->IsBuilt());
}

// A head on a neck like the rag doll's, tipped by gravity into its limits. Held in the corner of
// the twist and swing limits at once it must come to rest like one held against either alone:
// limit rows that are not the gradients of their limits spun it up to several radians a second
// there and it never slept.
TEST_F(PhysicsTest, HeadPressedIntoItsNeckLimitsComesToRestAndSleeps) {
    struct Tilt {
        const char* name;
        float forwards, turn, sideways; // degrees about the joint's axis, length and swing axis
    };
    for (const Tilt tilt :
         {Tilt{"twist", 30, 0, 0}, Tilt{"swing", 0, 25, 14}, Tilt{"twist and swing", 30, 0, 14},
          Tilt{"twist and both swings", 30, 25, 14}}) {
        for (const float contactDistance : {0.0f, 3.0f}) {
            SCOPED_TRACE(std::string(tilt.name) + ", contact distance " +
                         std::to_string(contactDistance));
            GameObject* trunk = GameObject::Create("trunk");
            auto* trunkBody = trunk->AddComponent<Rigidbody>();
            trunkBody->SetKinematic(true);
            GameObject* head = GameObject::Create("head", &trunk->GetTransform());
            head->GetTransform().SetLocalPosition({0, 0.5f, 0});
            auto* skull = head->AddComponent<SphereCollider>();
            skull->SetRadius(0.23f);
            skull->SetCenter({0, 0.19f, 0});
            auto* body = head->AddComponent<Rigidbody>();
            body->SetMass(0.08f);
            body->SetDrag(0.4f);
            body->SetAngularDrag(0.8f);
            body->SetSleepThresholds(0.3f, 1.0f);
            auto* joint = head->AddComponent<CharacterJoint>();
            joint->SetConnectedBody(trunkBody);
            joint->SetAxis(kVectorRight);
            joint->SetSwingAxis(kVectorForward);
            joint->SetLowTwistLimit({-20, 0, contactDistance});
            joint->SetHighTwistLimit({25, 0, contactDistance});
            joint->SetSwing1Limit({10, 0, contactDistance});
            joint->SetSwing2Limit({20, 0, contactDistance});
            Frames(1);
            body->SetRotation(AngleAxis(tilt.forwards, kVectorRight) *
                              AngleAxis(tilt.turn, kVectorUp) *
                              AngleAxis(tilt.sideways, kVectorForward));
            float fastestLate = 0.0f;
            for (int frame = 0; frame < 5 * 60; ++frame) {
                Frames(1);
                if (frame >= 2 * 60) {
                    fastestLate = std::max(fastestLate, glm::length(body->AngularVelocity()));
                }
            }
            EXPECT_LT(fastestLate, 1.0f) << "rad/s, after the first two seconds";
            EXPECT_TRUE(body->IsSleeping());
            Destroy(trunk);
            Frames(1);
        }
    }
}
