/*
 * Checks which enter and exit calls the parties of a contact hear, for solid colliders and
 * triggers, as small scenes of boxes and balls run frame by frame. Listeners attached to the
 * objects write "listener:Event:other" entries into one shared log, and a test then either counts
 * single entries or compares the whole log. A whole comparison also fixes the order of calls
 * across objects and rules out extra ones. Where a scene has several phases, the log is cleared in
 * between so that the next comparison sees later calls only. The listener's ground number is a
 * second witness: it must follow the contacts still open and return to 0 when they have ended.
 */
#include "PhysicsFixture.h"

using namespace engine;

namespace {
constexpr int kGround = 8;
constexpr int kSkater = 9;
} // namespace

// The two boxes meet at x 0 with their tops at y 0.5, and the slab spans x -0.75 to 0.75, so it
// lands on both. Ground contact therefore has to be a count: a plain flag cleared by the first
// exit would report the slab as airborne while iceB still carries it.
TEST_F(PhysicsTest, BodyOnTwoGroundCollidersStaysOnGroundUntilBothEnd) {
    Box("iceA", {-1, 0, 0}, {2, 1, 4}, kGround);
    Box("iceB", {1, 0, 0}, {2, 1, 4}, kGround);
    GameObject* slab = Box("slab", {0, 1.0f, 0}, {1.5f, 0.5f, 1}, kSkater);
    auto* body = slab->AddComponent<Rigidbody>();
    auto* listener = slab->AddComponent<ContactLog>(log);
    body->SetConstraints(FreezeRotation);
    Frames(30);
    EXPECT_EQ(Count(log, "slab:Enter:iceA"), 1);
    EXPECT_EQ(Count(log, "slab:Enter:iceB"), 1);
    EXPECT_EQ(listener->ground, 2);
    EXPECT_NEAR(listener->lastEnter.normal.y, 1.0f, 1e-3f) << "towards this side";
    EXPECT_NEAR(listener->lastEnter.point.y, 0.5f, 0.05f);
    // The velocity is the other party's minus the listener's own: still ice (0) minus a slab
    // falling at -v gives +v.
    EXPECT_GT(listener->lastEnter.relativeVelocity.y, 0.0f)
        << "the ice comes up at the falling slab";

    // Slide off the left box, then off both, without friction.
    slab->GetComponent<BoxCollider>()->SetFriction(0.0f);
    body->SetVelocity({3, 0, 0});
    int frames = 0;
    // The slab clears iceA once its centre has moved 0.75, and iceB only at x 2.75, so at least
    // one contact must stay open in every frame of this loop. The limit of 60 frames keeps a
    // missing exit from hanging the test.
    while (Count(log, "slab:Exit:iceA") == 0 && frames++ < 60) {
        Frames(1);
        EXPECT_GE(listener->ground, 1);
    }
    EXPECT_EQ(listener->ground, 1);
    Frames(60);
    EXPECT_EQ(Count(log, "slab:Exit:iceB"), 1);
    EXPECT_EQ(listener->ground, 0);
}

TEST_F(PhysicsTest, BothPartiesHearTheirCalls) {
    GameObject* ground = Box("ice", {0, 0, 0}, {10, 1, 10}, kGround);
    ground->AddComponent<ContactLog>(log);
    Rigidbody* ball = Ball("ball", {0, 1.0f, 0});
    ball->GetGameObject().AddComponent<ContactLog>(log);
    Frames(20);
    EXPECT_EQ(Count(log, "ice:Enter:ball"), 1);
    EXPECT_EQ(Count(log, "ball:Enter:ice"), 1);
}

// The ball, of radius 0.3, overlaps the gate while its centre is between x -0.8 and 0.8. Gravity
// is off so that it crosses in a straight line.
TEST_F(PhysicsTest, TriggerReportsOneEnterAndOneExit) {
    GameObject* gate = Box("gate", {0, 0, 0}, {1, 4, 4});
    gate->GetComponent<BoxCollider>()->SetTrigger(true);
    gate->AddComponent<ContactLog>(log);
    Rigidbody* ball = Ball("ball", {-3, 0, 0}, 0.3f);
    ball->GetGameObject().AddComponent<ContactLog>(log);
    ball->SetUseGravity(false);
    ball->SetVelocity({4, 0, 0});
    Frames(120);
    // Comparing the whole log shows that the many steps spent inside the gate add no entries, and
    // that the gate hears both events before the ball does.
    EXPECT_EQ(log, (std::vector<std::string>{"gate:TriggerEnter:ball", "ball:TriggerEnter:gate",
                                             "gate:TriggerExit:ball", "ball:TriggerExit:gate"}));
    EXPECT_GT(ball->GetTransform().Position().x, 3.0f) << "a trigger does not push";
}

// Neither object has a Rigidbody, so their full overlap must stay silent.
TEST_F(PhysicsTest, StaticTriggerOnStaticColliderMakesNoCalls) {
    Box("ice", {0, 0, 0}, {10, 1, 10}, kGround);
    GameObject* abyss = Box("abyss", {0, 0, 0}, {2, 2, 2});
    abyss->GetComponent<BoxCollider>()->SetTrigger(true);
    abyss->AddComponent<ContactLog>(log);
    Frames(5);
    EXPECT_TRUE(log.empty());
}

TEST_F(PhysicsTest, LayersThatDoNotCollideMakeNoCalls) {
    Physics::IgnoreLayerCollision(kSkater, kGround);
    // The pair is set as skater and ground but read the other way round, since the setting has no
    // direction. The next check shows that other pairs keep colliding.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(kGround, kSkater));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(kSkater, kSkater));
    Box("ice", {0, 0, 0}, {10, 1, 10}, kGround);
    // A trigger on the ignored layer sits in the ball's path below the ice, so the filter is tried
    // on a solid and on a trigger.
    GameObject* gate = Box("gate", {0, -3, 0}, {4, 1, 4}, kGround);
    gate->GetComponent<BoxCollider>()->SetTrigger(true);
    Rigidbody* ball = Ball("ball", {0, 1.5f, 0}, 0.5f, 1.0f, kSkater);
    ball->GetGameObject().AddComponent<ContactLog>(log);
    Frames(60);
    EXPECT_TRUE(log.empty());
    EXPECT_LT(ball->GetTransform().Position().y, -1.0f) << "fell through";

    // Turned back on, the pair collides again (existing objects are re-filtered).
    Physics::IgnoreLayerCollision(kSkater, kGround, false);
    // Dropped at x 3, clear of the first ball's path, to land on the same ice that was ignored a
    // moment ago.
    Rigidbody* second = Ball("second", {3, 1.5f, 0}, 0.5f, 1.0f, kSkater);
    second->GetGameObject().AddComponent<ContactLog>(log);
    Frames(30);
    EXPECT_EQ(Count(log, "second:Enter:ice"), 1);
}

TEST_F(PhysicsTest, ChildTriggerReachesItsObjectAndTheBodysObjectOnce) {
    Box("ice", {0, 0, 0}, {10, 1, 10}, kGround);
    GameObject* skater = GameObject::Create("skater");
    skater->SetLayer(kSkater);
    skater->GetTransform().SetPosition({0, 1.6f, 0});
    auto* capsule = skater->AddComponent<CapsuleCollider>();
    // The capsule's lowest point is 0.5 - 1.0 = -0.5 from the root, and the blade's box reaches
    // -0.55. Standing on the capsule thus keeps the trigger 0.05 deep in the ice, so both contacts
    // exist at once.
    capsule->SetCenter({0, 0.5f, 0});
    capsule->SetRadius(0.3f);
    capsule->SetHeight(2.0f);
    auto* body = skater->AddComponent<Rigidbody>();
    body->SetConstraints(FreezeRotation);
    skater->AddComponent<ContactLog>(log);
    GameObject* blade = GameObject::Create("blade", &skater->GetTransform());
    blade->GetTransform().SetLocalPosition({0, -0.5f, 0});
    auto* bladeTrigger = blade->AddComponent<BoxCollider>();
    bladeTrigger->SetTrigger(true);
    bladeTrigger->SetSize({0.1f, 0.1f, 0.4f});
    blade->AddComponent<ContactLog>(log);
    EXPECT_EQ(bladeTrigger->AttachedRigidbody(), body);
    Frames(60);
    EXPECT_EQ(Count(log, "blade:TriggerEnter:ice"), 1);
    EXPECT_EQ(Count(log, "skater:TriggerEnter:ice"), 1);
    EXPECT_EQ(Count(log, "skater:Enter:ice"), 1);
    EXPECT_EQ(Count(log, "blade:Enter:ice"), 0) << "the capsule's contact is not the blade's";
    EXPECT_EQ(Count(log, "skater:TriggerEnter:skater"), 0) << "a body's own parts never pair";

    // Lifted off the ice: the blade leaves it.
    body->SetPosition({0, 5, 0});
    // Without gravity and speed the body hangs where it was put, and no new contact can follow the
    // exits.
    body->SetUseGravity(false);
    body->SetVelocity({0, 0, 0});
    Frames(3);
    EXPECT_EQ(Count(log, "blade:TriggerExit:ice"), 1);
    EXPECT_EQ(Count(log, "skater:Exit:ice"), 1);
}

TEST_F(PhysicsTest, DisabledColliderEndsItsContactsOnBothSides) {
    GameObject* ground = Box("ice", {0, 0, 0}, {10, 1, 10}, kGround);
    auto* groundLog = ground->AddComponent<ContactLog>(log);
    Rigidbody* ball = Ball("ball", {0, 1.0f, 0});
    auto* ballLog = ball->GetGameObject().AddComponent<ContactLog>(log);
    Frames(20);
    ASSERT_EQ(ballLog->ground, 1);
    ball->GetGameObject().GetComponent<SphereCollider>()->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(ballLog->ground, 0);
    EXPECT_EQ(Count(log, "ice:Exit:ball"), 1);
    EXPECT_EQ(Count(log, "ball:Exit:ice"), 1);
    Frames(30);
    EXPECT_LT(ball->GetTransform().Position().y, 0.0f) << "without its collider it falls through";
    (void)groundLog;
}

// Disables the other party's collider from inside its own begin call, before the other side has
// heard of the contact: the other side must then hear neither begin nor end.
class DisableOtherOnEnter : public Component {
public:
    // Keeps a reference, so the log must outlive the component.
    explicit DisableOtherOnEnter(std::vector<std::string>& log) : m_log(log) {}
    void OnCollisionEnter(const Collision& c) override {
        m_log.push_back("first:Enter");
        c.collider->SetEnabled(false);
    }
    void OnCollisionExit(const Collision&) override { m_log.push_back("first:Exit"); }

private:
    std::vector<std::string>& m_log;
};

TEST_F(PhysicsTest, ColliderDisabledDuringTheCallsEndsCleanly) {
    // The ground registers first, so it hears its call first.
    GameObject* ground = Box("ice", {0, 0, 0}, {10, 1, 10}, kGround);
    ground->AddComponent<DisableOtherOnEnter>(log);
    Rigidbody* ball = Ball("ball", {0, 1.0f, 0});
    auto* ballLog = ball->GetGameObject().AddComponent<ContactLog>(log);
    Frames(30);
    // The ball's listener writes to this same log, so the missing "ball" entries prove that it
    // heard nothing. The ground did hear the begin and is therefore owed the end.
    EXPECT_EQ(log, (std::vector<std::string>{"first:Enter", "first:Exit"}));
    EXPECT_EQ(ballLog->ground, 0);
}

TEST_F(PhysicsTest, DestroyedPartyGetsNoCallsAndTheOtherHearsTheEnd) {
    GameObject* ground = Box("ice", {0, 0, 0}, {10, 1, 10}, kGround);
    Rigidbody* ball = Ball("ball", {0, 1.0f, 0});
    auto* ballLog = ball->GetGameObject().AddComponent<ContactLog>(log);
    ground->AddComponent<ContactLog>(log);
    Frames(20);
    ASSERT_EQ(ballLog->ground, 1);
    log.clear();
    Destroy(ground);
    Frames(2);
    // The destroyed ground has a listener too, yet only the ball's entry appears.
    EXPECT_EQ(log, std::vector<std::string>{"ball:Exit:?"}) << "the ice is gone: no name to give";
    EXPECT_EQ(ballLog->ground, 0);

    log.clear();
    Destroy(&ball->GetGameObject());
    Frames(2);
    // The ball's only contact ended with the ice, so its own destruction has nothing left to
    // report. The counts below check that bodies and colliders also leave the physics world.
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(Physics::World().BodyCount(), 0u);
    EXPECT_EQ(Physics::World().ColliderCount(), 0u);
}

TEST_F(PhysicsTest, KinematicBodyOnStaticGroundMakesNoCollisionCalls) {
    Box("ice", {0, 0, 0}, {10, 1, 10}, kGround);
    // With radius 0.5 at y 0.7 the ball reaches 0.3 into the ice, so the silence comes from the
    // kinematic and static pairing and not from a gap.
    Rigidbody* body = Ball("kinematic", {0, 0.7f, 0});
    body->SetKinematic(true);
    body->GetGameObject().AddComponent<ContactLog>(log);
    Frames(5);
    EXPECT_TRUE(log.empty());
}

TEST_F(PhysicsTest, RestingCrowdHearsEachContactOnceAndOnlyTheLeaverEnds) {
    Box("ice", {0, 0, 0}, {20, 1, 20}, kGround);
    std::vector<Rigidbody*> balls;
    for (int i = 0; i < 6; ++i) {
        // Centres are 1.5 apart and the balls 1.0 wide, so they never touch each other and the ice
        // is the only partner.
        balls.push_back(Ball("ball" + std::to_string(i), {i * 1.5f - 4.0f, 1.0f, 0}));
        balls.back()->GetGameObject().AddComponent<ContactLog>(log);
    }
    Frames(90); // long enough for the same contacts to repeat over many steps
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(Count(log, "ball" + std::to_string(i) + ":Enter:ice"), 1);
    }
    // Six entries in total: one enter per ball, no repeats and no exits. The ice has no listener
    // of its own.
    EXPECT_EQ(log.size(), 6u);

    // One leaves and a newcomer lands in the same window: nobody else hears anything.
    log.clear();
    balls[2]->SetVelocity({0, 8, 0});
    // At x 6 it is 2.5 from the nearest ball, and at y 1.0 it starts level with the ice's top, so
    // its contact begins almost at once.
    Rigidbody* late = Ball("late", {6, 1.0f, 0});
    late->GetGameObject().AddComponent<ContactLog>(log);
    Frames(10);
    EXPECT_EQ(log, (std::vector<std::string>{"late:Enter:ice", "ball2:Exit:ice"}));
}

TEST_F(PhysicsTest, RemovalsWhileTimeStandsStillEndTheirContactsThatFrame) {
    GameObject* ground = Box("ice", {0, 0, 0}, {10, 1, 10}, kGround);
    auto* groundLog = ground->AddComponent<ContactLog>(log, 0);
    Rigidbody* ball = Ball("ball", {0, 1.0f, 0});
    auto* ballLog = ball->GetGameObject().AddComponent<ContactLog>(log);
    Rigidbody* other = Ball("other", {3, 1.0f, 0});
    Frames(20);
    ASSERT_EQ(ballLog->ground, 1);
    ASSERT_EQ(groundLog->ground, 2);

    // No steps run while time stands still; the end calls come at the end of the frame.
    log.clear();
    Time::SetTimeScale(0.0f);
    auto* sphere = ball->GetGameObject().GetComponent<SphereCollider>();
    sphere->SetEnabled(false);
    // This ball has no listener, so its removal shows only on the ice's side, as an exit without a
    // name.
    Destroy(&other->GetGameObject());
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"ice:Exit:ball", "ball:Exit:ice", "ice:Exit:?"}));
    EXPECT_EQ(ballLog->ground, 0);
    EXPECT_EQ(groundLog->ground, 0);

    // Back on while still frozen: nothing touches until a step has found the contact, once.
    log.clear();
    // No step moved the ball while time stood still, so it is still at the ice and the first steps
    // after the restart find the contact again.
    sphere->SetEnabled(true);
    Frames(5);
    EXPECT_TRUE(log.empty());
    Time::SetTimeScale(1.0f);
    Frames(5);
    EXPECT_EQ(log, (std::vector<std::string>{"ice:Enter:ball", "ball:Enter:ice"}));
    EXPECT_EQ(ballLog->ground, 1);
}

TEST_F(PhysicsTest, DisabledBodysObjectHearsTheEndsOfItsChildColliders) {
    Box("ice", {0, 0, 0}, {10, 1, 10}, kGround);
    GameObject* sled = GameObject::Create("sled");
    sled->GetTransform().SetPosition({0, 1.0f, 0});
    auto* body = sled->AddComponent<Rigidbody>();
    body->SetConstraints(FreezeRotation);
    auto* sledLog = sled->AddComponent<ContactLog>(log);
    GameObject* runner = GameObject::Create("runner", &sled->GetTransform());
    // The runner's lower face is 0.4 below the sled's origin, so the sled drops from y 1.0 and
    // rests near 0.9 on its child's collider alone.
    runner->GetTransform().SetLocalPosition({0, -0.3f, 0});
    runner->AddComponent<BoxCollider>()->SetSize({0.4f, 0.2f, 1.5f});
    runner->AddComponent<ContactLog>(log);
    Frames(60);
    ASSERT_EQ(sledLog->ground, 1);

    // Without its body the runner is a static collider: the sled hears its contact end.
    log.clear();
    // The runner and the ice stay where they are. The contact ends only because two static
    // colliders make no calls, and the sled must still hear it although its body is the part that
    // was switched off.
    body->SetEnabled(false);
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"runner:Exit:ice", "sled:Exit:ice"}));
    EXPECT_EQ(sledLog->ground, 0);
}
