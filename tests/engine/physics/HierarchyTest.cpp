// Bodies and colliders follow the transform hierarchy: re-parenting, moving ancestors and
// moving the children that carry a body's colliders.
#include "PhysicsFixture.h"

using namespace engine;

namespace {
constexpr int kGround = 8;

float Distance(const Vector3& a, const Vector3& b) {
    return glm::length(a - b);
}
} // namespace

TEST_F(PhysicsTest, ColliderJoinsAndLeavesBodiesAsItsAncestorIsReparented) {
    Box("ice", {0, 0, 0}, {30, 1, 30}, kGround); // top at y 0.5
    Rigidbody* first = Ball("first", {-3, 3, 0});
    first->SetConstraints(FreezeRotation);
    first->GetGameObject().AddComponent<ContactLog>(log);
    // A floating static box on a child of a plain holder object, reaching lower than the ball.
    GameObject* holder = GameObject::Create("holder");
    holder->GetTransform().SetPosition({-1.5f, 3, 0});
    GameObject* crate = Box("crate", {-1.5f, 2.8f, 0}, {1, 1, 1});
    crate->GetTransform().SetParent(&holder->GetTransform());
    crate->AddComponent<ContactLog>(log);
    Frames(1);

    // Under the falling body the box joins its compound: it lands with it and holds it up.
    holder->GetTransform().SetParent(&first->GetTransform());
    Frames(90);
    EXPECT_EQ(log, (std::vector<std::string>{"crate:Enter:ice", "first:Enter:ice"}))
        << "a static box never pairs with the ice";
    EXPECT_NEAR(crate->GetTransform().Position().y, 1.0f, 0.05f);
    EXPECT_NEAR(first->Position().y, 1.2f, 0.05f);

    // Out of every body it is static again: its contact ends and the body drops onto its ball.
    log.clear();
    holder->GetTransform().SetParent(nullptr);
    first->SetVelocity({0, 0, -2});
    Frames(30);
    EXPECT_EQ(log,
              (std::vector<std::string>{"crate:Exit:ice", "first:Exit:ice", "first:Enter:ice"}));
    EXPECT_NEAR(first->Position().y, 1.0f, 0.05f);
    EXPECT_LT(first->Position().z, -0.5f);
    EXPECT_NEAR(crate->GetTransform().Position().z, 0.0f, 1e-4f) << "left behind";

    // Under another body it joins that one and holds it up on the ice.
    log.clear();
    Rigidbody* second = Ball("second", {1.5f, 3, 0});
    second->SetConstraints(FreezeRotation);
    second->GetGameObject().AddComponent<ContactLog>(log);
    holder->GetTransform().SetParent(&second->GetTransform());
    Frames(60);
    EXPECT_EQ(log, (std::vector<std::string>{"crate:Enter:ice", "second:Enter:ice"}));
    EXPECT_NEAR(second->Position().y, 3.0f, 0.05f) << "the box it carries rests on the ice";
    EXPECT_NEAR(crate->GetTransform().Position().y, 1.0f, 0.05f);
}

TEST_F(PhysicsTest, PosesAreWrittenBackParentsFirstAfterReparenting) {
    Physics::SetGravity({0, 0, 0});
    Rigidbody* child = Ball("child", {0, 0, 2}); // registered first, so written first
    Rigidbody* parent = Ball("parent", {0, 0, 0});
    Frames(1);
    child->GetTransform().SetParent(&parent->GetTransform());
    parent->SetVelocity({3, 0, 0});
    for (int i = 0; i < 10; ++i) {
        Frames(1);
        ASSERT_LT(Distance(child->GetTransform().Position(), child->Position()), 1e-4f)
            << "the child's object shows its own body's pose, frame " << i;
    }
    EXPECT_NEAR(child->Position().x, 0.0f, 1e-5f) << "a body's motion does not drag its children";
    EXPECT_NEAR(parent->Position().x, 0.5f, 1e-3f);
}

TEST_F(PhysicsTest, MovingAnAncestorCarriesItsBodies) {
    Physics::SetGravity({0, 0, 0});
    // A rag doll: bones with bodies under a root object that the game places at spawn.
    GameObject* root = GameObject::Create("ragdoll");
    GameObject* hips = GameObject::Create("hips", &root->GetTransform());
    hips->GetTransform().SetLocalPosition({0, 1, 0});
    hips->AddComponent<SphereCollider>()->SetRadius(0.2f);
    auto* hipsBody = hips->AddComponent<Rigidbody>();
    GameObject* leg = GameObject::Create("leg", &hips->GetTransform());
    leg->GetTransform().SetLocalPosition({0.5f, -0.5f, 0});
    leg->AddComponent<SphereCollider>()->SetRadius(0.2f);
    auto* legBody = leg->AddComponent<Rigidbody>();
    Frames(2);

    const Quaternion turned = AngleAxis(90.0f, kVectorUp);
    root->GetTransform().SetPositionAndRotation({10, 0, 5}, turned);
    Frames(1);
    const Vector3 hipsAt = root->GetTransform().TransformPoint({0, 1, 0});
    const Vector3 legAt = root->GetTransform().TransformPoint({0.5f, 0.5f, 0});
    EXPECT_LT(Distance(hipsBody->Position(), hipsAt), 1e-4f);
    EXPECT_LT(Distance(legBody->Position(), legAt), 1e-4f);
    EXPECT_LT(Distance(leg->GetTransform().Position(), legAt), 1e-4f);
    EXPECT_LT(AngleBetween(legBody->Rotation(), turned), 0.1f);
    EXPECT_LT(Distance(leg->GetTransform().LocalPosition(), {0.5f, -0.5f, 0}), 1e-4f);

    // Once placed, each bone moves by its own body: the hips' motion leaves the leg where it is.
    hipsBody->SetVelocity({0, 0, 3});
    Frames(10);
    EXPECT_LT(Distance(legBody->Position(), legAt), 1e-4f);
    EXPECT_LT(Distance(leg->GetTransform().Position(), legAt), 1e-4f);
    EXPECT_NEAR(hipsBody->Position().z, hipsAt.z + 0.5f, 1e-3f);
}

TEST_F(PhysicsTest, CompoundChildFollowsItsTransformWhenCodeMovesIt) {
    Physics::SetGravity({0, 0, 0});
    GameObject* skater = Box("skater", {0, 5, 0}, {1, 1, 1});
    skater->AddComponent<Rigidbody>()->SetConstraints(FreezeRotation);
    GameObject* foot = GameObject::Create("foot", &skater->GetTransform());
    auto* sphere = foot->AddComponent<SphereCollider>();
    sphere->SetRadius(0.3f);
    Frames(1);

    // Moved like an animation moves a bone: to a new place every frame.
    for (const float x : {3.0f, -2.0f, 1.5f}) {
        foot->GetTransform().SetLocalPosition({x, 0, 0});
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast({x, 10, 0}, {0, -1, 0}, 20.0f, Physics::kAllLayers, hit))
            << "x " << x;
        EXPECT_EQ(hit.collider, sphere);
        EXPECT_NEAR(hit.point.y, 5.3f, 1e-3f);
        Frames(1);
        EXPECT_LT(Distance(skater->GetTransform().Position(), {0, 5, 0}), 1e-4f)
            << "moving a collider does not push its own body";
    }
    // The old place is empty.
    EXPECT_FALSE(Physics::Raycast({3, 10, 0}, {0, -1, 0}, 20.0f));
}
