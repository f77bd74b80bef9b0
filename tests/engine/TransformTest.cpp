/*
 * Pins down the conventions of the transform code: the direction of rotation, how a parent's
 * scale, rotation and position reach a child, and what reparenting keeps. Expected values come
 * from a formula, known numbers or a round trip, and vectors are compared with a tolerance because
 * float trigonometry is inexact.
 */
#include "EngineFixture.h"

#include <cmath>

using engine::GameObject;
using engine::Vector3;

namespace {
void ExpectNear(const Vector3& a, const Vector3& b, float tolerance = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}
} // namespace

TEST(TransformMathTest, RotationAboutUpFollowsTheRightHandedFormula) {
    for (float degrees : {0.0f, 30.0f, 45.0f, 90.0f, 180.0f, -135.0f}) {
        const float theta = degrees * 3.14159265f / 180.0f;
        const Vector3 p(2.0f, 0.0f, 3.0f);
        const Vector3 rotated = engine::AngleAxis(degrees, engine::kVectorUp) * p;
        // At 90 degrees (2, 0, 3) becomes (3, 0, -2), so forward turns towards +x.
        ExpectNear(rotated, {p.x * std::cos(theta) + p.z * std::sin(theta), 0.0f,
                             -p.x * std::sin(theta) + p.z * std::cos(theta)});
    }
}

TEST(TransformMathTest, LookRotationAndEulerAgree) {
    const auto look = engine::LookRotation({1.0f, 0.0f, 0.0f});
    ExpectNear(look * engine::kVectorForward, {1.0f, 0.0f, 0.0f});
    ExpectNear(engine::Euler({0.0f, 90.0f, 0.0f}) * engine::kVectorForward, {1.0f, 0.0f, 0.0f});
    const Vector3 euler = engine::ToEuler(engine::Euler({10.0f, 20.0f, 30.0f}));
    ExpectNear(euler, {10.0f, 20.0f, 30.0f}, 1e-3f);
    // A zero direction has no heading; the result leaves forward unchanged instead of producing
    // NaN.
    ExpectNear(engine::LookRotation({0.0f, 0.0f, 0.0f}) * engine::kVectorForward,
               engine::kVectorForward);
}

TEST_F(EngineTest, WorldAndLocalRoundTripThroughAHierarchy) {
    GameObject* parent = GameObject::Create("parent");
    auto& p = parent->GetTransform();
    p.SetPosition({1.0f, 2.0f, 3.0f});
    p.SetRotation(engine::AngleAxis(90.0f, engine::kVectorUp));
    p.SetLocalScale({2.0f, 2.0f, 2.0f});
    GameObject* child = GameObject::Create("child", &p);
    auto& c = child->GetTransform();
    c.SetLocalPosition({0.0f, 0.0f, 1.0f});
    // forward of the parent is +x; scale 2 doubles the distance
    ExpectNear(c.Position(), {3.0f, 2.0f, 3.0f});
    ExpectNear(p.Forward(), {1.0f, 0.0f, 0.0f});
    ExpectNear(p.Right(), {0.0f, 0.0f, -1.0f});

    const Vector3 world(5.0f, -1.0f, 7.0f);
    ExpectNear(p.TransformPoint(p.InverseTransformPoint(world)), world);
    // SetPosition() takes a world position, so the child's local one has to be worked back through
    // the parent's placement, rotation and scale.
    c.SetPosition(world);
    ExpectNear(c.Position(), world);
    // The child's own origin, with w = 1 so that translation applies, must land on its world
    // position.
    const glm::vec4 viaMatrix = c.LocalToWorldMatrix() * glm::vec4(0, 0, 0, 1);
    ExpectNear(Vector3(viaMatrix), world);
}

TEST_F(EngineTest, SetParentKeepsWorldPlacementAndPathsFindChildren) {
    GameObject* a = GameObject::Create("a");
    a->GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
    a->GetTransform().SetRotation(engine::AngleAxis(45.0f, engine::kVectorUp));
    GameObject* b = GameObject::Create("b");
    b->GetTransform().SetPosition({1.0f, 1.0f, 1.0f});
    const auto rotation = b->GetTransform().Rotation();
    // By default the world placement is kept, so the local values are recomputed against the
    // turned and shifted parent.
    b->GetTransform().SetParent(&a->GetTransform());
    ExpectNear(b->GetTransform().Position(), {1.0f, 1.0f, 1.0f});
    EXPECT_NEAR(engine::AngleBetween(b->GetTransform().Rotation(), rotation), 0.0f, 0.05f);

    GameObject::Create("c", &b->GetTransform());
    EXPECT_EQ(a->GetTransform().Find("b/c")->GetGameObject().Name(), "c");
    // Each path segment names a direct child: c is a grandchild of a, so its bare name finds
    // nothing.
    EXPECT_EQ(a->GetTransform().Find("c"), nullptr);
    EXPECT_EQ(a->GetTransform().Find("b/x"), nullptr);

    // With false the world placement is not preserved; without a parent, world and local position
    // are equal.
    b->GetTransform().SetParent(nullptr, false);
    ExpectNear(b->GetTransform().Position(), b->GetTransform().LocalPosition());
    // a cycle is refused
    a->GetTransform().SetParent(&a->GetTransform());
    EXPECT_EQ(a->GetTransform().Parent(), nullptr);
}
