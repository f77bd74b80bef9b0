// The colliders of one body may sit on different layers: each one is filtered, reported and
// heard as itself.
#include "PhysicsFixture.h"

using namespace engine;

namespace {
constexpr int kGround = 8;
constexpr int kSkater = 9;
constexpr int kBlade = 11;

// A skater body: a ball on its root (skater layer) with a solid box under it on a child object
// of its own layer, as a blade would be.
struct Skater {
    Rigidbody* body;
    GameObject* blade;
};

Skater MakeSkater(std::vector<std::string>& log, const Vector3& position, int bladeLayer) {
    GameObject* root = GameObject::Create("skater");
    root->SetLayer(kSkater);
    root->GetTransform().SetPosition(position);
    root->AddComponent<SphereCollider>()->SetRadius(0.5f);
    auto* body = root->AddComponent<Rigidbody>();
    body->SetConstraints(FreezeRotation);
    root->AddComponent<ContactLog>(log);
    GameObject* blade = GameObject::Create("blade", &root->GetTransform());
    blade->SetLayer(bladeLayer);
    blade->GetTransform().SetLocalPosition({0, -0.7f, 0});
    blade->AddComponent<BoxCollider>()->SetSize({0.2f, 0.4f, 0.8f});
    blade->AddComponent<ContactLog>(log);
    return {body, blade};
}

} // namespace

struct LayerCase {
    const char* name;
    int ignoredWithGround; // the layer that passes through the ice
    const char* toucher;   // the collider's object that stands on it
    const char* passer;    // the one that goes through
    int toucherLayer;
    float restingY; // the body's height when it rests
};

class CompoundLayerTest : public PhysicsTest, public ::testing::WithParamInterface<LayerCase> {};

TEST_P(CompoundLayerTest, EachColliderCollidesByItsOwnLayer) {
    const LayerCase c = GetParam();
    const std::string toucher = c.toucher;
    const std::string passer = c.passer;
    Physics::IgnoreLayerCollision(c.ignoredWithGround, kGround);
    GameObject* ice = Box("ice", {0, 0, 0}, {10, 1, 10}, kGround); // top at y 0.5
    auto* iceLog = ice->AddComponent<ContactLog>(log);
    // The box's lower face is 0.9 under the ball's centre: resting on it holds the body at 1.4,
    // resting on the ball at 1.0.
    const Skater skater = MakeSkater(log, {0, 2.5f, 0}, kBlade);
    Frames(90);
    EXPECT_NEAR(skater.body->Position().y, c.restingY, 0.05f);
    EXPECT_EQ(Count(log, "ice:Enter:" + toucher), 1);
    EXPECT_EQ(Count(log, "ice:Enter:" + passer), 0);
    EXPECT_EQ(iceLog->lastEnter.gameObject->Name(), toucher);
    EXPECT_EQ(iceLog->lastEnter.layer, c.toucherLayer) << "the collider's own layer";
    EXPECT_EQ(Count(log, "skater:Enter:ice"), 1) << "the body's object hears either, once";
    EXPECT_EQ(Count(log, "blade:Enter:ice"), toucher == "blade" ? 1 : 0)
        << "the blade hears its own contact, never the ball's";
}

INSTANTIATE_TEST_SUITE_P(Layers, CompoundLayerTest,
                         ::testing::Values(LayerCase{"BladeStandsBallPassesThrough", kSkater,
                                                     "blade", "skater", kBlade, 1.4f},
                                           LayerCase{"BallStandsBladePassesThrough", kBlade,
                                                     "skater", "blade", kSkater, 1.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, BladeTriggerOnItsOwnLayerIsFilteredAndHeardAsItself) {
    Box("ice", {0, 0, 0}, {10, 1, 10}, kGround);
    GameObject* gate = Box("gate", {0, 1.2f, 3}, {4, 2, 0.5f});
    gate->GetComponent<BoxCollider>()->SetTrigger(true);
    gate->AddComponent<ContactLog>(log, kBlade);
    const Skater skater = MakeSkater(log, {0, 1.5f, 0}, kBlade);
    skater.blade->GetComponent<BoxCollider>()->SetTrigger(true);
    skater.body->GetGameObject().GetComponent<SphereCollider>()->SetFriction(0.0f);
    Physics::IgnoreLayerCollision(kBlade, kGround);
    Frames(60);
    EXPECT_EQ(Count(log, "blade:TriggerEnter:ice"), 0) << "blade and ice do not collide";
    EXPECT_EQ(Count(log, "skater:Enter:ice"), 1);

    // Skating through the gate: the gate hears the ball and the blade, each once, and the
    // skater's root hears the gate once for each of its colliders.
    skater.body->SetVelocity({0, 0, 4});
    Frames(45);
    EXPECT_EQ(Count(log, "gate:TriggerEnter:skater"), 1);
    EXPECT_EQ(Count(log, "gate:TriggerEnter:blade"), 1);
    EXPECT_EQ(Count(log, "blade:TriggerEnter:gate"), 1);
    EXPECT_EQ(Count(log, "skater:TriggerEnter:gate"), 2) << "the ball's and the blade's";
}

TEST_F(PhysicsTest, EveryColliderOfACompoundTouchingOneObjectHasItsOwnContact) {
    Box("ice", {0, 0, 0}, {10, 1, 10}, kGround);
    GameObject* sled = GameObject::Create("sled");
    sled->GetTransform().SetPosition({0, 1.5f, 0});
    auto* body = sled->AddComponent<Rigidbody>();
    body->SetConstraints(FreezeRotation);
    auto* sledLog = sled->AddComponent<ContactLog>(log);
    for (const char* name : {"runnerL", "runnerR"}) {
        GameObject* runner = GameObject::Create(name, &sled->GetTransform());
        runner->GetTransform().SetLocalPosition({name[6] == 'L' ? -0.6f : 0.6f, 0, 0});
        runner->AddComponent<BoxCollider>()->SetSize({0.2f, 0.2f, 1.5f});
        runner->AddComponent<ContactLog>(log);
    }
    Frames(120);
    EXPECT_EQ(Count(log, "runnerL:Enter:ice"), 1);
    EXPECT_EQ(Count(log, "runnerR:Enter:ice"), 1);
    EXPECT_EQ(Count(log, "sled:Enter:ice"), 2);
    EXPECT_EQ(sledLog->ground, 2);
    EXPECT_EQ(Count(log, "sled:Exit:ice"), 0) << "resting contacts do not flicker";
}

TEST_F(PhysicsTest, RaycastMaskSelectsTheChildColliderByItsLayer) {
    const Skater skater = MakeSkater(log, {0, 5, 0}, kBlade);
    skater.body->SetKinematic(true);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 20.0f, 1u << kBlade, hit));
    EXPECT_EQ(&hit.collider->GetGameObject(), skater.blade);
    EXPECT_NEAR(hit.point.y, 4.5f, 1e-3f) << "the blade's top, under the ball";
    ASSERT_TRUE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 20.0f, 1u << kSkater, hit));
    EXPECT_EQ(&hit.collider->GetGameObject(), &skater.body->GetGameObject());
    EXPECT_FALSE(Physics::Raycast({0, 10, 0}, {0, -1, 0}, 20.0f, 1u << kGround));
}

TEST_F(PhysicsTest, ChangingAChildsLayerRefiltersItsBody) {
    Physics::IgnoreLayerCollision(kSkater, kGround);
    Box("ice", {0, 0, 0}, {10, 1, 10}, kGround);
    const Skater skater = MakeSkater(log, {0, 2.5f, 0}, kBlade);
    Frames(60);
    ASSERT_NEAR(skater.body->Position().y, 1.4f, 0.05f) << "standing on its blade";
    skater.blade->SetLayer(kSkater);
    Frames(45);
    EXPECT_LT(skater.body->Position().y, 0.0f) << "now the blade passes through the ice too";
    EXPECT_EQ(Count(log, "blade:Exit:ice"), 1);
}

// Bodies of one collision group pass through each other and still land on everything else; a
// group set while they touch parts them from the next step on.
TEST_F(PhysicsTest, BodiesOfOneCollisionGroupNeverTouchEachOther) {
    struct Case {
        const char* what;
        int lower;
        int upper;
        bool stacked;
    };
    const Case cases[] = {
        {"no groups", 0, 0, true}, {"different groups", 1, 2, true}, {"one group", 3, 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::GameObject* floor = Box("floor", {0, -0.5f, 0}, {10, 1, 10});
        engine::Rigidbody* lower = Ball("lower", {0, 0.5f, 0});
        engine::Rigidbody* upper = Ball("upper", {0, 2.0f, 0});
        lower->SetCollisionGroup(c.lower);
        upper->SetCollisionGroup(c.upper);
        Frames(90);
        EXPECT_NEAR(lower->Position().y, 0.5f, 0.05f) << "on the floor";
        EXPECT_NEAR(upper->Position().y, c.stacked ? 1.5f : 0.5f, 0.05f);
        if (c.stacked) {
            upper->SetCollisionGroup(7);
            lower->SetCollisionGroup(7);
            Frames(60);
            EXPECT_NEAR(upper->Position().y, 0.5f, 0.05f) << "through the lower ball now";
        }
        engine::Destroy(floor);
        engine::Destroy(&lower->GetGameObject());
        engine::Destroy(&upper->GetGameObject());
        Frames(1);
    }
}

// A body whose one collider sits on a child object (Bullet holds it as a compound of a single
// shape) rests on the floor and on another such body, is heard as that collider, and touches
// by the child's own layer.
TEST_F(PhysicsTest, BodyWithItsOneColliderOnAChildTouchesAsThatCollider) {
    const auto makeBlock = [&](const std::string& name, const Vector3& position, int layer) {
        GameObject* root = GameObject::Create(name + " body");
        root->GetTransform().SetPosition(position);
        auto* body = root->AddComponent<Rigidbody>();
        body->SetConstraints(FreezeRotation);
        GameObject* block = GameObject::Create(name, &root->GetTransform());
        block->SetLayer(layer);
        block->GetTransform().SetLocalPosition({0, -0.5f, 0});
        block->AddComponent<BoxCollider>()->SetSize({1, 1, 1});
        block->AddComponent<ContactLog>(log);
        return body;
    };
    Physics::IgnoreLayerCollision(kBlade, kGround);
    Box("floor", {0, -0.5f, 0}, {10, 1, 10}, kGround)->AddComponent<ContactLog>(log);
    Rigidbody* lower = makeBlock("lower", {0, 1.5f, 0}, kSkater);
    Rigidbody* upper = makeBlock("upper", {0, 3.0f, 0}, kSkater);
    Rigidbody* passer = makeBlock("passer", {4, 1.5f, 0}, kBlade);
    Frames(90);
    EXPECT_NEAR(lower->Position().y, 1.0f, 0.02f) << "on the floor";
    EXPECT_NEAR(upper->Position().y, 2.0f, 0.02f) << "on the lower block";
    EXPECT_LT(passer->Position().y, -1.0f) << "its layer passes through the floor";
    EXPECT_EQ(Count(log, "floor:Enter:lower"), 1);
    EXPECT_EQ(Count(log, "lower:Enter:floor"), 1);
    EXPECT_EQ(Count(log, "upper:Enter:lower"), 1);
    EXPECT_EQ(Count(log, "lower:Enter:upper"), 1);
    EXPECT_EQ(Count(log, "floor:Enter:passer"), 0);
}
