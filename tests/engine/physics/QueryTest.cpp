/*
 * Checks how physics queries and bodies behave in a live world: what a ray hits, which rigidbody a
 * search through children returns, what a second body on one object does, and what Bullet still
 * holds after a scene is replaced. The tests build objects with the fixture's helpers or
 * GameObject::Create, step frames where motion or loading is needed, and read results through
 * Physics and its Bullet world.
 */
#include "PhysicsFixture.h"
#include "engine/physics/CharacterJoint.h"

#include <btBulletDynamicsCommon.h>

using namespace engine;

TEST_F(PhysicsTest, RaycastFindsTheNearestColliderOnTheMask) {
    Box("near", {0, 0, 5}, {2, 2, 1}, 3);
    Box("far", {0, 0, 10}, {2, 2, 1}, 4);
    GameObject* body = GameObject::Create("body");
    body->GetTransform().SetPosition({0, 0, -5});
    body->AddComponent<Rigidbody>()->SetKinematic(true);
    GameObject* part = GameObject::Create("part", &body->GetTransform());
    // The offset from the parent puts the sphere at (3, 0, -5), clear of the rays along x 0; the
    // last ray starts at x 3 and runs towards -z to meet it.
    part->GetTransform().SetLocalPosition({3, 0, 0});
    part->AddComponent<SphereCollider>();

    RaycastHit hit;
    // The direction has length 2, yet the distance is in world units: the box is centred on z 5
    // with depth 1, so its near face is at 4.5. Counting in lengths of the direction would give
    // 2.25.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 2}, 100.0f, Physics::kAllLayers, hit));
    EXPECT_EQ(&hit.collider->GetGameObject(), GameObject::Find("near"));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);

    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 100.0f, 1u << 4, hit));
    EXPECT_EQ(&hit.collider->GetGameObject(), GameObject::Find("far"));
    // The face at 4.5 is out of reach for a ray of length 4, and a zero direction hits nothing.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 4.0f));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, 100.0f));

    // A collider that is part of a body's compound is named as itself.
    ASSERT_TRUE(Physics::Raycast({3, 0, 0}, {0, 0, -1}, 100.0f, Physics::kAllLayers, hit));
    EXPECT_EQ(&hit.collider->GetGameObject(), part);
    EXPECT_EQ(hit.collider->AttachedRigidbody(), body->GetComponent<Rigidbody>());
}

TEST_F(PhysicsTest, FirstRigidbodyInChildrenFindsRagdollBones) {
    GameObject* skater = GameObject::Create("skater");
    GameObject* hips = GameObject::Create("hips", &skater->GetTransform());
    GameObject* spine = GameObject::Create("spine", &hips->GetTransform());
    EXPECT_EQ(FindFirstRigidbodyInChildren(*skater), nullptr);
    auto* spineBody = spine->AddComponent<Rigidbody>();
    EXPECT_EQ(FindFirstRigidbodyInChildren(*skater), spineBody);
    // Added after the spine's body but still found first, so the object itself comes before its
    // children.
    auto* rootBody = skater->AddComponent<Rigidbody>();
    EXPECT_EQ(FindFirstRigidbodyInChildren(*skater), rootBody);
}

TEST_F(PhysicsTest, SecondBodyOnAnObjectIsIgnored) {
    Rigidbody* first = Ball("ball", {0, 10, 0});
    auto* second = first->GetGameObject().AddComponent<Rigidbody>();
    // Turning gravity off on the second body must not reach the first, which still has to fall
    // from y 10.
    second->SetUseGravity(false);
    Frames(10);
    EXPECT_EQ(Physics::World().BodyCount(), 1u);
    EXPECT_LT(first->GetTransform().Position().y, 10.0f);
}

TEST_F(PhysicsTest, ReloadedSceneLeavesNothingInBullet) {
    engine.RegisterScene("Rink", [] {
        GameObject::Create("ice")->AddComponent<BoxCollider>()->SetSize({10, 1, 10});
        for (int i = 0; i < 3; ++i) {
            GameObject* bone = GameObject::Create("bone");
            // The ice's top is at y 0.5 and the lowest sphere, centred at 0.8 with radius 0.3,
            // just touches it, so the scene has an open contact when it is unloaded.
            bone->GetTransform().SetPosition({0, 0.8f + i, 0});
            bone->AddComponent<SphereCollider>()->SetRadius(0.3f);
            bone->AddComponent<Rigidbody>();
            bone->AddComponent<CharacterJoint>();
        }
    });
    // The second load must show 3 bodies again, not 6.
    for (int load = 0; load < 2; ++load) {
        engine.LoadSceneAsync("Rink");
        Frames(30);
        EXPECT_EQ(Physics::World().BodyCount(), 3u);
        EXPECT_GT(Physics::World().OpenContactCount(), 0u);
    }
    engine.LoadSceneAsync("Test");
    Frames(2);
    EXPECT_EQ(Physics::World().BodyCount(), 0u);
    EXPECT_EQ(Physics::World().ColliderCount(), 0u);
    // Asked of Bullet itself, since the engine's own counts could reach zero while Bullet still
    // held objects.
    EXPECT_EQ(Physics::World().BulletWorld().getNumCollisionObjects(), 0);
    EXPECT_EQ(Physics::World().BulletWorld().getNumConstraints(), 0);
    EXPECT_EQ(Physics::World().OpenContactCount(), 0u);
}
