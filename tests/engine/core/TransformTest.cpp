/*
 * Checks the rotation helpers and the transform hierarchy against results worked out
 * independently. The maths tests compare rotations with the written-out formula and fix the axes:
 * forward is +z and positive angles about up turn it towards +x. The hierarchy tests cover
 * conversion between world and local values, reparenting and lookup by path. The last test runs a
 * list of changes over one small hierarchy and, after each, compares the world values a transform
 * reports with matrices rebuilt from local values, so a stale cache shows up as a difference.
 */
#include "engine/core/Transform.h"

#include "EngineFixture.h"

#include <cmath>
#include <functional>
#include <glm/gtc/matrix_transform.hpp>

using engine::GameObject;
using engine::Vector3;

namespace {
// Compares component by component within an absolute tolerance. The default suits values of a few
// units; results that pass through several conversions may need a wider one.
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
        // At 90 degrees, for example, the cosine is 0 and the sine 1, so (2, 0, 3) turns into (3,
        // 0, -2).
        ExpectNear(rotated, {p.x * std::cos(theta) + p.z * std::sin(theta), 0.0f,
                             -p.x * std::sin(theta) + p.z * std::cos(theta)});
    }
}

TEST(TransformMathTest, LookRotationAndEulerAgree) {
    const auto look = engine::LookRotation({1.0f, 0.0f, 0.0f});
    ExpectNear(look * engine::kVectorForward, {1.0f, 0.0f, 0.0f});
    ExpectNear(engine::Euler({0.0f, 90.0f, 0.0f}) * engine::kVectorForward, {1.0f, 0.0f, 0.0f});
    // Three different angles at once, so swapped axes or a wrong order of the turns in either
    // direction would not cancel out.
    const Vector3 euler = engine::ToEuler(engine::Euler({10.0f, 20.0f, 30.0f}));
    ExpectNear(euler, {10.0f, 20.0f, 30.0f}, 1e-3f);
    // A zero direction has no heading to look along; the result leaves forward as it is instead of
    // yielding NaN.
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
    // The same quarter turn that takes +z to +x takes +x to -z.
    ExpectNear(p.Right(), {0.0f, 0.0f, -1.0f});

    const Vector3 world(5.0f, -1.0f, 7.0f);
    ExpectNear(p.TransformPoint(p.InverseTransformPoint(world)), world);
    // The setter has to undo the parent's offset, turn and scale to find the local value, and the
    // getter applies them again.
    c.SetPosition(world);
    ExpectNear(c.Position(), world);
    // With w = 1 the matrix's translation takes part, so the local origin must land on the world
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
    // Without a second argument the world pose is kept and the local one recomputed: b ends up at
    // about (-7.07, 1, -5.66) relative to a.
    b->GetTransform().SetParent(&a->GetTransform());
    ExpectNear(b->GetTransform().Position(), {1.0f, 1.0f, 1.0f});
    EXPECT_NEAR(engine::AngleBetween(b->GetTransform().Rotation(), rotation), 0.0f, 0.05f);

    GameObject::Create("c", &b->GetTransform());
    EXPECT_EQ(a->GetTransform().Find("b/c")->GetGameObject().Name(), "c");
    // Each part of a path names a direct child, so the grandchild c is not found without going
    // through b.
    EXPECT_EQ(a->GetTransform().Find("c"), nullptr);
    EXPECT_EQ(a->GetTransform().Find("b/x"), nullptr);

    // With false the local values are kept instead, so b leaves its place and its old local
    // position becomes its world position.
    b->GetTransform().SetParent(nullptr, false);
    ExpectNear(b->GetTransform().Position(), b->GetTransform().LocalPosition());
    // a cycle is refused
    a->GetTransform().SetParent(&a->GetTransform());
    EXPECT_EQ(a->GetTransform().Parent(), nullptr);
}

namespace {

// The world pose of a transform worked out from the local values alone, as matrices.
engine::Matrix4 ReferenceWorld(const engine::Transform& transform) {
    // Scale acts first, then rotation, then translation. The parent's matrix goes on the left, so
    // the recursion applies the chain from this transform up to the root. It reads local values
    // and parents alone and so cannot pick up a stale world value.
    const engine::Matrix4 local = glm::translate(engine::Matrix4(1.0f), transform.LocalPosition()) *
                                  glm::mat4_cast(transform.LocalRotation()) *
                                  glm::scale(engine::Matrix4(1.0f), transform.LocalScale());
    return transform.Parent() != nullptr ? ReferenceWorld(*transform.Parent()) * local : local;
}

void ExpectWorldMatchesLocals(const engine::Transform& transform, const std::string& step) {
    // Failures are reported from inside the helpers, so the trace adds which transform and which
    // step they belong to.
    SCOPED_TRACE(transform.GetGameObject().Name() + " after " + step);
    const engine::Matrix4 world = ReferenceWorld(transform);
    ExpectNear(transform.Position(), Vector3(world[3]));
    const Vector3 probe(0.3f, -1.1f, 2.0f);
    ExpectNear(transform.TransformPoint(probe), Vector3(world * glm::vec4(probe, 1.0f)));
    ExpectNear(transform.InverseTransformPoint(Vector3(world * glm::vec4(probe, 1.0f))), probe);
    // The third column is the forward axis, still stretched by the scale, hence the normalising.
    ExpectNear(transform.Forward(), glm::normalize(Vector3(world[2])));
    ExpectNear(transform.InverseTransformDirection(transform.Forward()), engine::kVectorForward);
    const engine::Matrix4 matrix = transform.LocalToWorldMatrix();
    for (int column = 0; column < 4; ++column) {
        // Three rows are enough: the fourth row of such a matrix is (0, 0, 0, 1) whatever the
        // pose.
        ExpectNear(Vector3(matrix[column]), Vector3(world[column]));
    }
    ExpectNear(Vector3(transform.WorldToLocalMatrix() * world[3]), Vector3(0.0f));
}

} // namespace

// World values are cached per transform; every kind of change to an ancestor, read or not in
// between, must reach the cached values of the whole subtree.
TEST_F(EngineTest, CachedWorldValuesFollowEveryChangeOfTheChain) {
    GameObject* root = GameObject::Create("root");
    GameObject* arm = GameObject::Create("arm", &root->GetTransform());
    GameObject* hand = GameObject::Create("hand", &arm->GetTransform());
    GameObject* other = GameObject::Create("other");
    engine::Transform& r = root->GetTransform();
    engine::Transform& a = arm->GetTransform();
    engine::Transform& h = hand->GetTransform();
    engine::Transform& o = other->GetTransform();
    a.SetLocalPosition({0.0f, 1.0f, 0.0f});
    h.SetLocalPosition({0.0f, 0.0f, 0.5f});
    o.SetPosition({-3.0f, 0.0f, 2.0f});
    // A tilt about another axis than the root's turn, so moving the arm between the two parents
    // really changes its local rotation.
    o.SetRotation(engine::AngleAxis(-30.0f, engine::kVectorRight));

    // The steps build on each other: each starts from the poses and parents the one before has
    // left, so their order matters.
    const std::vector<std::pair<std::string, std::function<void()>>> steps = {
        {"nothing", [] {}},
        {"root moved",
         [&] {
             r.SetPosition({4.0f, 0.0f, -1.0f});
         }},
        {"root turned", [&] { r.SetRotation(engine::AngleAxis(70.0f, engine::kVectorUp)); }},
        {"root scaled",
         [&] {
             // The scale is uniform. An uneven one above a turned child would shear it, and
             // reparenting could then not keep the world pose in position, rotation and scale.
             r.SetLocalScale({2.0f, 2.0f, 2.0f});
         }},
        {"arm turned",
         [&] {
             a.Rotate({0.0f, 0.0f, 25.0f});
         }},
        {"root moved twice unread",
         [&] {
             r.SetLocalPosition({1.0f, 2.0f, 3.0f});
             (void)r.Position(); // the root alone is read between the two moves
             // The read has refreshed the root but not the arm or the hand. This second move must
             // still reach them, though they were already out of date.
             r.SetLocalPosition({-1.0f, 0.5f, 0.0f});
         }},
        {"root turned twice, the hand's position read between",
         [&] {
             r.Rotate({10.0f, 0.0f, 0.0f});
             (void)h.Position();
             // Here the read went through the whole chain, so the hand and its ancestors were
             // fresh and must all turn stale again.
             r.Rotate({0.0f, 0.0f, -40.0f});
         }},
        {"hand placed in the world",
         [&] {
             h.SetPosition({0.0f, 3.0f, 0.0f});
         }},
        {"arm under other, world kept", [&] { a.SetParent(&o); }},
        {"other turned",
         [&] {
             o.Rotate({0.0f, 90.0f, 0.0f}, true);
         }},
        {"arm under root, local kept", [&] { a.SetParent(&r, false); }},
        {"arm to the top", [&] { a.SetParent(nullptr); }},
        {"arm scaled to zero",
         [&] {
             a.SetLocalScale({1.0f, 0.0f, 1.0f});
         }},
    };
    for (const auto& [name, change] : steps) {
        change();
        // The hand first: its read refreshes the ancestors it passes through.
        for (const engine::Transform* transform : {&h, &a, &r, &o}) {
            // Arm and hand now lie under a zero scale, so only their positions are compared. Root
            // and other are not below the arm and still get the full check.
            if (name == "arm scaled to zero" && transform != &r && transform != &o) {
                ExpectNear(transform->Position(), Vector3(ReferenceWorld(*transform)[3]));
                continue; // a flat scale has no inverse
            }
            ExpectWorldMatchesLocals(*transform, name);
        }
    }
}
