/*
 * Checks how rigid bodies move: gravity, forces, constraints, kinematic bodies, fast impacts and
 * falling asleep. A test sets up bodies with Ball and Box, runs frames of 1/60 s and compares the
 * result with simple formulas. Poses travel both ways: a step writes a dynamic body's pose to its
 * transform, and a transform written by code moves the body at the next step. The sleep tests
 * choose their frame counts to fall on either side of a delay, so a change to the step length or
 * the default delay upsets them.
 */
#include "PhysicsFixture.h"

#include <cmath>

using namespace engine;

TEST_F(PhysicsTest, FreeFallMatchesGravityOverTime) {
    Rigidbody* body = Ball("ball", {0, 100, 0});
    Rigidbody* floating = Ball("floating", {10, 100, 0});
    floating->SetUseGravity(false);
    Frames(60);
    // Speed is gravity times time, here over one second. The one percent leaves room for the
    // stepwise integration.
    const float expected = 9.81f * 1.0f;
    EXPECT_NEAR(-body->Velocity().y, expected, expected * 0.01f);
    // The formula gives a fall of about 4.9 after one second; asking for 4 shows that the
    // transform follows without testing the integrator again.
    EXPECT_LT(body->GetTransform().Position().y, 100.0f - 4.0f) << "the pose is written back";
    EXPECT_FLOAT_EQ(floating->Velocity().y, 0.0f);

    Physics::SetGravity({0, 0, 0});
    const float before = body->Velocity().y;
    Frames(10);
    // With no gravity the falling speed must stay exactly the same, so this also shows that no
    // drag acts on the body.
    EXPECT_FLOAT_EQ(body->Velocity().y, before);
    EXPECT_EQ(Physics::Gravity(), Vector3(0.0f));
}

// One way of pushing and the speed it should give. Force and Impulse depend on the mass,
// Acceleration and VelocityChange do not.
struct ForceCase {
    ForceMode mode;
    float mass;
    float expectedSpeed; // after one step of 1/60 s with a push of 6 along x
};

class ForceModeTest : public PhysicsTest, public ::testing::WithParamInterface<ForceCase> {};

TEST_P(ForceModeTest, ChangesVelocityAsTheModeSays) {
    const ForceCase c = GetParam();
    Rigidbody* body = Ball("ball", {0, 0, 0}, 0.5f, c.mass);
    body->SetUseGravity(false);
    Frames(1);
    body->AddForce({6, 0, 0}, c.mode);
    // These two change the velocity inside the call, so it can be read before a step; the others
    // are collected and applied by the next one.
    if (c.mode == ForceMode::Impulse || c.mode == ForceMode::VelocityChange) {
        EXPECT_NEAR(body->Velocity().x, c.expectedSpeed, 1e-4f) << "acts at once";
    } else {
        EXPECT_FLOAT_EQ(body->Velocity().x, 0.0f) << "waits for the step";
    }
    Frames(1);
    EXPECT_NEAR(body->Velocity().x, c.expectedSpeed, 1e-4f);
    Frames(1);
    EXPECT_NEAR(body->Velocity().x, c.expectedSpeed, 1e-4f) << "forces do not carry over";
}

// For a push of 6: Force on mass 2 gives 6 / 2 / 60 = 0.05 and Impulse on mass 3 gives 6 / 3 = 2.
// Acceleration comes with masses 2 and 50 and expects 0.1 both times, which proves that the mass
// drops out.
INSTANTIATE_TEST_SUITE_P(Modes, ForceModeTest,
                         ::testing::Values(ForceCase{ForceMode::Force, 2.0f, 6.0f / 2.0f / 60.0f},
                                           ForceCase{ForceMode::Acceleration, 2.0f, 6.0f / 60.0f},
                                           ForceCase{ForceMode::Acceleration, 50.0f, 6.0f / 60.0f},
                                           ForceCase{ForceMode::Impulse, 3.0f, 2.0f},
                                           ForceCase{ForceMode::VelocityChange, 40.0f, 6.0f}));

TEST_F(PhysicsTest, KinematicBodyIgnoresForcesAndFollowsItsTransform) {
    Rigidbody* body = Ball("kinematic", {0, 5, 0});
    body->SetKinematic(true);
    Frames(2);
    body->AddForce({100, 0, 0}, ForceMode::Impulse);
    body->AddForce({100, 0, 0}, ForceMode::Force);
    body->AddExplosionForce(1000, {0, 4, 0}, 10);
    Frames(30);
    // Compared exactly: the slightest drift from a push or from gravity counts as a failure.
    EXPECT_EQ(body->GetTransform().Position(), Vector3(0, 5, 0)) << "no gravity, no forces";

    // For a kinematic body the transform leads, and the body takes over the new place at the next
    // step.
    body->GetTransform().SetPosition({3, 5, 0});
    Frames(1);
    EXPECT_NEAR(body->Position().x, 3.0f, 1e-5f);

    // Made dynamic again, it falls.
    body->SetKinematic(false);
    // Half a second of falling covers about 1.2, enough to get from 5 to below 4.
    Frames(30);
    EXPECT_LT(body->GetTransform().Position().y, 4.0f);
}

TEST_F(PhysicsTest, ExplosionPushesAwayWithFallOffAndNotBeyondRadius) {
    Physics::SetGravity({0, 0, 0});
    Rigidbody* near = Ball("near", {2, 0, 0});
    Rigidbody* far = Ball("far", {0, 0, 6});
    Rigidbody* outside = Ball("outside", {-10.5f, 0, 0});
    Frames(1);
    for (Rigidbody* body : {near, far, outside}) {
        body->AddExplosionForce(10.0f, {0, 0, 0}, 10.0f, 0.0f, ForceMode::Impulse);
    }
    // The push shrinks linearly with the distance to the centre of the body: at 2 of 10 there is
    // 0.8 left, at 6 of 10 there is 0.4. Reading the impulse as a speed relies on Ball's default
    // mass of 1.
    EXPECT_NEAR(near->Velocity().x, 10.0f * (1.0f - 0.2f), 1e-4f);
    EXPECT_NEAR(far->Velocity().z, 10.0f * (1.0f - 0.6f), 1e-4f);
    EXPECT_EQ(outside->Velocity(), Vector3(0.0f));

    // The upward modifier lowers the centre for the direction: the push gains lift.
    Rigidbody* lifted = Ball("lifted", {30, 0, 0});
    // Lowering the centre by 3 puts it at (27, -3, 0). From there the body lies 3 along x and 3
    // up, so both parts of the push are equal.
    lifted->AddExplosionForce(10.0f, {27, 0, 0}, 10.0f, 3.0f, ForceMode::VelocityChange);
    EXPECT_GT(lifted->Velocity().y, 0.0f);
    EXPECT_NEAR(lifted->Velocity().x, lifted->Velocity().y, 1e-4f);
}

TEST_F(PhysicsTest, FrozenAxesStayPut) {
    Rigidbody* body = Ball("skater", {0, 10, 0});
    body->SetConstraints(FreezePositionX | FreezeRotationX | FreezeRotationZ);
    body->AddForce({5, 0, 5}, ForceMode::VelocityChange);
    body->AddTorque({3, 3, 3}, ForceMode::VelocityChange);
    Frames(20);
    EXPECT_FLOAT_EQ(body->GetTransform().Position().x, 0.0f);
    // The free axis covers about 5 * 20 / 60 = 1.67, so the constraint holds x without stopping z.
    EXPECT_GT(body->GetTransform().Position().z, 1.0f);
    EXPECT_FLOAT_EQ(body->AngularVelocity().x, 0.0f);
    EXPECT_FLOAT_EQ(body->AngularVelocity().z, 0.0f);
    EXPECT_NEAR(body->AngularVelocity().y, 3.0f, 0.1f);
}

TEST_F(PhysicsTest, WritingTheTransformMovesTheBody) {
    Rigidbody* body = Ball("skater", {0, 0, 0});
    body->SetUseGravity(false);
    body->SetVelocity({1, 0, 0});
    Frames(1);
    body->GetTransform().SetPosition({20, 0, 0});
    const Quaternion turned = AngleAxis(90.0f, kVectorUp);
    body->GetTransform().SetRotation(turned);
    Frames(1);
    // The step starts from the written position and adds one frame of the old velocity, 1/60. A
    // move that reset the velocity would end at 20 exactly.
    EXPECT_NEAR(body->Position().x, 20.0f + 1.0f / 60.0f, 1e-4f) << "moved, velocity kept";
    EXPECT_LT(AngleBetween(body->Rotation(), turned), 0.1f);
    EXPECT_NEAR(body->Velocity().x, 1.0f, 1e-5f);
}

// Both children are bodies of their own under a kinematic root. The simulation works in world
// space, so their results have to be turned into local values under parents that move in the same
// step.
TEST_F(PhysicsTest, ChildBodiesDriveTheirBonesUnderAMovingParent) {
    GameObject* root = GameObject::Create("root");
    root->AddComponent<Rigidbody>()->SetKinematic(true);
    GameObject* hips = GameObject::Create("hips", &root->GetTransform());
    hips->GetTransform().SetLocalPosition({0, 1, 0});
    // With a radius of 0.2 each and centres 0.5 apart, hips and leg do not touch, so both fall
    // freely.
    hips->AddComponent<SphereCollider>()->SetRadius(0.2f);
    hips->AddComponent<Rigidbody>();
    GameObject* leg = GameObject::Create("leg", &hips->GetTransform());
    leg->GetTransform().SetLocalPosition({0, -0.5f, 0});
    leg->AddComponent<SphereCollider>()->SetRadius(0.2f);
    leg->AddComponent<Rigidbody>();
    Frames(30);
    const float t = 0.5f;
    const float fallen = 0.5f * 9.81f * t * t;
    EXPECT_NEAR(hips->GetTransform().Position().y, 1.0f - fallen, 0.1f);
    EXPECT_NEAR(leg->GetTransform().Position().y, 0.5f - fallen, 0.1f) << "world pose, not local";
    // Both fall equally far, so the offset between them stays. Adding the parent's fall to the
    // leg's own would show up here.
    EXPECT_NEAR(leg->GetTransform().LocalPosition().y, -0.5f, 0.01f);
}

// The speed is downwards and goes unused when explosion is set; the blast then provides the
// motion.
struct TunnelCase {
    const char* name;
    float speed;
    bool explosion;
};

class TunnelTest : public PhysicsTest, public ::testing::WithParamInterface<TunnelCase> {};

TEST_P(TunnelTest, FastBodyDoesNotPassThroughThinIce) {
    // The slab is 0.1 thick. At 60 a body covers a full unit per step, ten times that, so testing
    // for overlap at the end of a step could miss the ice altogether.
    Box("ice", {0, 0, 0}, {60, 0.1f, 60}, 8);
    auto* body = GameObject::Create("skater");
    body->GetTransform().SetPosition({0, 1.5f, 0});
    auto* capsule = body->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.1f);
    capsule->SetHeight(0.4f);
    auto* rigidbody = body->AddComponent<Rigidbody>();
    Frames(1);
    if (GetParam().explosion) {
        // The blast sits above the body and drives it down. At about 1.5 of 10 some 85 percent of
        // the 3000 remains, which over one step of 1/60 s is a momentum of roughly 42.
        rigidbody->AddExplosionForce(3000.0f, {0, 3, 0}, 10.0f, 0.0f, ForceMode::Force);
    } else {
        rigidbody->SetVelocity({0, -GetParam().speed, 0});
    }
    Frames(60);
    // The slab's middle is at height 0, so a body that has passed through ends up below it within
    // this second.
    EXPECT_GT(body->GetTransform().Position().y, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Speeds, TunnelTest,
                         ::testing::Values(TunnelCase{"Skater", 14.0f, false},
                                           TunnelCase{"Fast", 60.0f, false},
                                           TunnelCase{"Explosion", 0.0f, true}),
                         [](const auto& info) { return std::string(info.param.name); });

// A body sleeps once its speed and spin stay below its thresholds for two seconds; a slow spin
// keeps a body with the default thresholds awake, and bad thresholds are refused.
TEST_F(PhysicsTest, SleepThresholdsDecideWhenASpinningBodySleeps) {
    Rigidbody* byDefault = Ball("default", {0, 0, 0});
    Rigidbody* lenient = Ball("lenient", {5, 0, 0});
    for (Rigidbody* body : {byDefault, lenient}) {
        body->SetUseGravity(false);
        // Drag would slow the spin until it fell below the default limit as well, and the two
        // bodies would no longer differ.
        body->SetAngularDrag(0.0f);
    }
    lenient->SetSleepThresholds(0.2f, 1.0f);
    // Refused values must leave the earlier pair in place. NaN needs a case of its own because it
    // compares false with everything, so a plain test for negative numbers lets it pass.
    lenient->SetSleepThresholds(-1.0f, 1.0f);
    lenient->SetSleepThresholds(0.2f, NAN);
    EXPECT_EQ(lenient->LinearSleepThreshold(), 0.2f);
    EXPECT_EQ(lenient->AngularSleepThreshold(), 1.0f);
    Frames(1);
    for (Rigidbody* body : {byDefault, lenient}) {
        // A spin of 0.5 lies below the lenient limit of 1 and above the default one, so it alone
        // decides which body may sleep.
        body->SetAngularVelocity({0.0f, 0.5f, 0.0f});
    }
    Frames(50); // under a second
    EXPECT_FALSE(lenient->IsSleeping());
    // 50 frames are about 0.83 s and 70 about 1.17 s, so the two checks lie on either side of the
    // default sleep delay of 1 s.
    Frames(20);
    EXPECT_TRUE(lenient->IsSleeping());
    EXPECT_FALSE(byDefault->IsSleeping());
    EXPECT_NEAR(glm::length(byDefault->AngularVelocity()), 0.5f, 1e-3f);
}

// Bodies that share an island sleep by the island's mass-weighted mean: a light ball spinning
// at twice its limit beside a heavy one at rest no longer keeps both awake, one spinning at
// five times its limit still does, and on its own the light one is judged by its own spin.
struct IslandSleepCase {
    const char* name;
    float lightSpin; // rad/s, about the vertical; the limits are Bullet's 0.1
    bool heavyBeside;
    bool asleep;
};

class IslandSleepTest : public PhysicsTest,
                        public ::testing::WithParamInterface<IslandSleepCase> {};

TEST_P(IslandSleepTest, TheIslandAsAWholeDecides) {
    const IslandSleepCase c = GetParam();
    Box("floor", {0, -0.5f, 0}, {10, 1, 10});
    Rigidbody* heavy = c.heavyBeside ? Ball("heavy", {0, 0.5f, 0}, 0.5f, 10.0f) : nullptr;
    // The centres are about 0.76 apart and the radii add up to 0.7, so the balls stand close
    // together on the floor without touching.
    Rigidbody* light = Ball("light", {0.7f, 0.2f, 0}, 0.2f, 0.1f);
    for (Rigidbody* body : {heavy, light}) {
        // In the case without a neighbour the heavy ball is null and has to be skipped.
        if (body != nullptr) {
            body->SetAngularDrag(0.0f);
            body->GetComponent<engine::SphereCollider>()->SetFriction(0.0f); // spins stay apart
        }
    }
    Frames(1);
    light->SetAngularVelocity({0.0f, c.lightSpin, 0.0f});
    // Four seconds is well past the default delay of one, so a body still awake at the end is kept
    // awake by its motion and not by the clock.
    Frames(4 * 60);
    EXPECT_EQ(light->IsSleeping(), c.asleep);
    if (heavy != nullptr) {
        EXPECT_EQ(heavy->IsSleeping(), c.asleep) << "the island sleeps as one";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, IslandSleepTest,
    ::testing::Values(IslandSleepCase{"TremblingBesideHeavy", 0.2f, true, true},
                      IslandSleepCase{"SwingingBesideHeavy", 0.5f, true, false},
                      IslandSleepCase{"TremblingAlone", 0.2f, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

// A body's sleep delay is how long it lies still before it sleeps; a bad one is refused.
TEST_F(PhysicsTest, TheSleepDelayDecidesHowSoonAStillBodySleeps) {
    Box("floor", {0, -0.5f, 0}, {10, 1, 10});
    // Both balls start with their lowest point exactly on the floor's top, so they are still from
    // the beginning and no fall delays the count.
    Rigidbody* quick = Ball("quick", {0, 0.5f, 0});
    Rigidbody* slow = Ball("slow", {3, 0.5f, 0});
    quick->SetSleepDelay(0.25f);
    quick->SetSleepDelay(-1.0f);
    quick->SetSleepDelay(NAN);
    EXPECT_EQ(quick->SleepDelay(), 0.25f);
    EXPECT_EQ(slow->SleepDelay(), 1.0f);
    // Half a second lies between the delays of 0.25 and 1; the further 60 frames bring the total
    // to 1.5 s and past the longer one.
    Frames(30); // settled, and still for well over a quarter second
    EXPECT_TRUE(quick->IsSleeping());
    EXPECT_FALSE(slow->IsSleeping());
    Frames(60);
    EXPECT_TRUE(slow->IsSleeping());
}

// Static colliders sleep and keep their boxes from step to step; one that code moves is met at
// its new place.
TEST_F(PhysicsTest, AStaticColliderMovedByCodeIsMetWhereItIs) {
    GameObject* floor = Box("floor", {0, -0.5f, 0}, {4, 1, 4});
    // Gives the floor time to come to rest in its first place, so the move has to update a
    // collider that has already settled.
    Frames(30);
    floor->GetTransform().SetPosition({20, -0.5f, 0});
    // The floor is 4 wide and used to end at x = 2, so at x = 20 only the moved floor can stop the
    // ball. The fall of 1.5 takes about 0.55 s and leaves the rest of the two seconds for
    // settling.
    Rigidbody* ball = Ball("ball", {20, 2, 0});
    Frames(120);
    EXPECT_NEAR(ball->GetTransform().Position().y, 0.5f, 0.05f) << "resting on the moved floor";
}

// A kinematic body without colliders (a knocked-down skater's root, whose rag doll lies around
// it) touches nothing, so it keeps nothing awake.
TEST_F(PhysicsTest, AKinematicBodyWithoutCollidersKeepsNothingAwake) {
    Box("floor", {0, -0.5f, 0}, {10, 1, 10});
    Rigidbody* ball = Ball("ball", {0, 0.5f, 0});
    GameObject* root = GameObject::Create("root");
    // Placed right at the ball's centre, so the root would overlap the ball if it had any shape at
    // all.
    root->GetTransform().SetPosition({0, 0.5f, 0});
    root->AddComponent<Rigidbody>()->SetKinematic(true);
    Frames(4 * 60);
    EXPECT_TRUE(ball->IsSleeping());
}
