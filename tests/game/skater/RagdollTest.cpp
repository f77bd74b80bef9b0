#include "LogCapture.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterJoint.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "game/CharaSkaterTestAccess.h"
#include "game/MatchFixture.h"
#include "game/scene/RagdollTemplate.h"
#include "game/scene/SkaterTemplate.h"
#include "game/skater/IceBlade.h"
#include "game/skater/RagdollBlast.h"
#include "game/skater/RagdollMaker.h"
#include "persistence/CommonDefines.h"

#include <algorithm>
#include <cmath>
#include <map>

using engine::CharacterJoint;
using engine::GameObject;
using engine::Rigidbody;
using engine::Vector3;
using Skater::RagdollMaker;

namespace {

constexpr float kFrameTime = 1.0f / 60.0f;

GameObject* FindInChildren(GameObject& root, const std::string& name) {
    if (root.Name() == name) {
        return &root;
    }
    for (const engine::Transform* child : root.GetTransform().Children()) {
        if (GameObject* found = FindInChildren(child->GetGameObject(), name)) {
            return found;
        }
    }
    return nullptr;
}

std::vector<Rigidbody*> BodiesIn(const GameObject& root) {
    std::vector<Rigidbody*> bodies;
    root.GetComponentsInChildren(bodies);
    return bodies;
}

template <class T> int CountOn(const GameObject& object) {
    std::vector<T*> found;
    object.GetComponents(found);
    return static_cast<int>(found.size());
}

bool Finite(const Vector3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// The lowest world height of a collider's surface.
float LowestPoint(const engine::Collider& collider) {
    const engine::Transform& t = collider.GetTransform();
    if (const auto* sphere = dynamic_cast<const engine::SphereCollider*>(&collider)) {
        return t.TransformPoint(sphere->Center()).y - sphere->Radius();
    }
    if (const auto* capsule = dynamic_cast<const engine::CapsuleCollider*>(&collider)) {
        Vector3 axis(0.0f);
        axis[capsule->Direction()] = 0.5f * capsule->Height() - capsule->Radius();
        const float a = t.TransformPoint(capsule->Center() + axis).y;
        const float b = t.TransformPoint(capsule->Center() - axis).y;
        return std::min(a, b) - capsule->Radius();
    }
    const auto& box = dynamic_cast<const engine::BoxCollider&>(collider);
    float lowest = INFINITY;
    for (int corner = 0; corner < 8; ++corner) {
        const Vector3 sign((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f,
                           (corner & 4) ? 0.5f : -0.5f);
        lowest = std::min(lowest, t.TransformPoint(box.Center() + sign * box.Size()).y);
    }
    return lowest;
}

} // namespace

// A skater from the real template on a sheet of ice, and the match controller's rag-doll
// builder with the real rag-doll template. The skater's own behaviour is switched off (it
// needs a running match); its animator poses the bones as in play.
class RagdollTest : public ::testing::Test {
protected:
    RagdollTest() {
        engine::Log::SetMinimumLevel(engine::Log::Level::Warning);
        engine.RegisterScene("Ice", [] {});
        engine.Start("Ice");
        GameObject* ice = GameObject::Create("Ground");
        ice->SetLayer(ProjectName::CommonDefines::OBJ_LAYER_GROUND);
        ice->GetTransform().SetPosition({0.0f, -0.5f, 0.0f});
        auto* box = ice->AddComponent<engine::BoxCollider>();
        box->SetSize({60.0f, 1.0f, 60.0f});
        box->SetFriction(0.05f);
        maker = GameObject::Create("GameMaster")->AddComponent<RagdollMaker>();
        maker->m_ragdollTemplate = Skater::MakeRagdollTemplate();
    }

    GameObject* MakeSkater(const Vector3& at = Vector3(0.0f)) {
        GameObject* skater = Skater::MakeSkaterTemplate().Instantiate(
            at, engine::AngleAxis(30.0f, engine::kVectorUp));
        skater->GetComponent<Skater::CharaSkater>()->SetEnabled(false);
        return skater;
    }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine.RunFrame(kFrameTime);
        }
    }

    // What ChangeRagdoll does to a skater that is knocked down.
    void KnockDown(GameObject& skater) {
        skater.GetComponent<engine::Animator>()->SetEnabled(false);
        skater.GetComponent<engine::CapsuleCollider>()->SetEnabled(false);
        skater.GetComponent<Rigidbody>()->SetKinematic(true);
        maker->CopyRagdoll(&skater);
    }

    // The hit's push: every non-kinematic body away from a point below the contact.
    static void Blow(GameObject& skater, const Vector3& contact, float strength = 68.0f) {
        Skater::BlowRagdoll(skater, strength, contact - Vector3(0.0f, 1.0f, 0.0f), 10.0f);
    }

    engine::Engine engine;
    RagdollMaker* maker = nullptr;
};

TEST_F(RagdollTest, EveryNamesakeBoneGetsTheTemplatesParts) {
    GameObject* skater = MakeSkater();
    Frames(10); // the builder runs, the animator poses the bones
    ASSERT_EQ(maker->m_ragdoll_Rigidbodies.size(), 11u);
    ASSERT_EQ(maker->m_ragdoll_CharacterJoints.size(), 10u);
    const size_t bodiesInWorld = engine::Physics::World().BodyCount();
    KnockDown(*skater);
    Frames(1);
    EXPECT_EQ(engine::Physics::World().BodyCount(), bodiesInWorld + 11)
        << "the template's own parts never join the world";

    for (const Rigidbody* part : maker->m_ragdoll_Rigidbodies) {
        SCOPED_TRACE(part->GetGameObject().Name());
        GameObject* bone = FindInChildren(*skater, part->GetGameObject().Name());
        ASSERT_NE(bone, nullptr);
        const auto* body = bone->GetComponent<Rigidbody>();
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->Mass(), part->Mass());
        EXPECT_EQ(body->Drag(), part->Drag());
        EXPECT_EQ(body->AngularDrag(), part->AngularDrag());
        EXPECT_EQ(body->UseGravity(), part->UseGravity());
        EXPECT_FALSE(body->IsKinematic());
        EXPECT_EQ(body->Constraints(), part->Constraints());
        EXPECT_TRUE(body->ContinuousCollision());
    }
    for (const engine::CapsuleCollider* part : maker->m_ragdoll_CapsuleColliders) {
        const auto* capsule = FindInChildren(*skater, part->GetGameObject().Name())
                                  ->GetComponent<engine::CapsuleCollider>();
        ASSERT_NE(capsule, nullptr) << part->GetGameObject().Name();
        EXPECT_EQ(capsule->Radius(), part->Radius());
        EXPECT_EQ(capsule->Height(), part->Height());
        EXPECT_EQ(capsule->Center(), part->Center());
        EXPECT_EQ(capsule->IsTrigger(), part->IsTrigger());
        EXPECT_EQ(capsule->AttachedRigidbody(), capsule->GetComponent<Rigidbody>());
    }
    for (const engine::BoxCollider* part : maker->m_ragdoll_BoxColliders) {
        const auto* box = FindInChildren(*skater, part->GetGameObject().Name())
                              ->GetComponent<engine::BoxCollider>();
        ASSERT_NE(box, nullptr) << part->GetGameObject().Name();
        EXPECT_EQ(box->Size(), part->Size());
        EXPECT_EQ(box->Center(), part->Center());
    }
    for (const engine::SphereCollider* part : maker->m_ragdoll_SphereColliders) {
        const auto* sphere = FindInChildren(*skater, part->GetGameObject().Name())
                                 ->GetComponent<engine::SphereCollider>();
        ASSERT_NE(sphere, nullptr) << part->GetGameObject().Name();
        EXPECT_EQ(sphere->Radius(), part->Radius());
        EXPECT_EQ(sphere->Center(), part->Center());
    }
    for (const CharacterJoint* part : maker->m_ragdoll_CharacterJoints) {
        SCOPED_TRACE(part->GetGameObject().Name());
        const auto* joint =
            FindInChildren(*skater, part->GetGameObject().Name())->GetComponent<CharacterJoint>();
        ASSERT_NE(joint, nullptr);
        ASSERT_NE(joint->ConnectedBody(), nullptr);
        EXPECT_EQ(joint->ConnectedBody()->GetGameObject().Name(),
                  part->ConnectedBody()->GetGameObject().Name());
        EXPECT_TRUE(joint->ConnectedBody()->GetTransform().IsChildOf(skater->GetTransform()))
            << "joined to the skater's body, not the template's";
        EXPECT_EQ(joint->Axis(), part->Axis());
        EXPECT_EQ(joint->SwingAxis(), part->SwingAxis());
        EXPECT_EQ(joint->Anchor(), part->Anchor());
        EXPECT_EQ(joint->LowTwistLimit().limit, part->LowTwistLimit().limit);
        EXPECT_EQ(joint->HighTwistLimit().limit, part->HighTwistLimit().limit);
        EXPECT_EQ(joint->Swing1Limit().limit, part->Swing1Limit().limit);
        EXPECT_EQ(joint->Swing2Limit().limit, part->Swing2Limit().limit);
        EXPECT_EQ(joint->EnableCollision(), part->EnableCollision());
        EXPECT_TRUE(joint->IsBuilt());
    }

    // Bones without a namesake part get nothing; the blades keep only their own trigger and
    // blade.
    for (const char* name : {"ScorePoint", "Neck", "Chest", "Foot.L", "Foot.R"}) {
        const GameObject* bone = FindInChildren(*skater, name);
        EXPECT_TRUE(bone->Components().empty()) << name;
    }
    for (const char* name : {"Blade.L", "Blade.R"}) {
        const GameObject* blade = FindInChildren(*skater, name);
        EXPECT_EQ(blade->Components().size(), 2u) << name;
        EXPECT_EQ(CountOn<engine::SphereCollider>(*blade), 1) << name;
        EXPECT_EQ(CountOn<Skater::IceBlade>(*blade), 1) << name;
    }
    EXPECT_EQ(BodiesIn(*skater).size(), 12u) << "the root's and eleven parts'";
}

TEST_F(RagdollTest, BodiesStartAtRestWhereTheAnimationLeftTheBones) {
    GameObject* skater = MakeSkater({2.0f, 0.0f, 1.0f});
    Frames(30);
    std::map<std::string, std::pair<Vector3, engine::Quaternion>> posed;
    for (const Rigidbody* part : maker->m_ragdoll_Rigidbodies) {
        const std::string& name = part->GetGameObject().Name();
        const engine::Transform& bone = FindInChildren(*skater, name)->GetTransform();
        posed[name] = {bone.Position(), bone.Rotation()};
    }
    KnockDown(*skater);
    Frames(1);
    for (const auto& [name, pose] : posed) {
        SCOPED_TRACE(name);
        const GameObject* bone = FindInChildren(*skater, name);
        const auto* body = bone->GetComponent<Rigidbody>();
        EXPECT_LT(glm::length(bone->GetTransform().Position() - pose.first), 0.01f);
        EXPECT_GT(std::abs(glm::dot(bone->GetTransform().Rotation(), pose.second)), 0.9999f);
        EXPECT_LT(glm::length(body->Velocity()), 0.3f) << "no kick from overlapping parts";
    }
}

// A template of its own for the builder's rules: a joint hanging from nothing, one hanging from
// a part the doll lacks, a bone that already has a body, duplicate names, an inactive part.
TEST_F(RagdollTest, CopyRulesForMissingPartnersTakenBonesAndDuplicates) {
    maker->m_ragdollTemplate = engine::Template("TestDoll", [](engine::Transform* parent) {
        GameObject* root = GameObject::Create("TestDoll", parent);
        auto part = [](const char* name, GameObject& under) {
            GameObject* bone = GameObject::Create(name, &under.GetTransform());
            auto* body = bone->AddComponent<Rigidbody>();
            body->SetMass(0.3f);
            bone->AddComponent<engine::SphereCollider>()->SetRadius(0.1f);
            return body;
        };
        Rigidbody* hips = part("Hips", *root);
        hips->SetMass(0.5f);
        hips->GetGameObject().AddComponent<CharacterJoint>(); // hangs from nothing
        Rigidbody* spine = part("Spine", hips->GetGameObject());
        spine->GetGameObject().AddComponent<CharacterJoint>()->SetConnectedBody(hips);
        Rigidbody* tail = part("Tail", *root); // the doll has no tail
        Rigidbody* head = part("Head", spine->GetGameObject());
        head->GetGameObject().AddComponent<CharacterJoint>()->SetConnectedBody(tail);
        Rigidbody* arm = part("Arm", *root);
        arm->GetGameObject().AddComponent<CharacterJoint>()->SetConnectedBody(spine);
        Rigidbody* hidden = part("Extra", *root);
        hidden->GetGameObject().SetActive(false);
        return root;
    });

    GameObject* doll = GameObject::Create("Doll");
    doll->GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
    auto* rootBody = doll->AddComponent<Rigidbody>();
    GameObject* hips = GameObject::Create("Hips", &doll->GetTransform());
    GameObject* spine = GameObject::Create("Spine", &hips->GetTransform());
    spine->GetTransform().SetLocalPosition({0.0f, 0.3f, 0.0f});
    auto* ownSpineBody = spine->AddComponent<Rigidbody>();
    ownSpineBody->SetKinematic(true);
    GameObject* head = GameObject::Create("Head", &spine->GetTransform());
    head->GetTransform().SetLocalPosition({0.0f, 0.3f, 0.0f});
    GameObject* arm = GameObject::Create("Arm", &doll->GetTransform());
    arm->GetTransform().SetLocalPosition({0.4f, 0.0f, 0.0f});
    GameObject* innerArm = GameObject::Create("Arm", &arm->GetTransform());
    innerArm->GetTransform().SetLocalPosition({0.3f, 0.0f, 0.0f});
    GameObject* extra = GameObject::Create("Extra", &doll->GetTransform());
    Frames(1);
    EXPECT_EQ(maker->m_ragdoll_Rigidbodies.size(), 5u) << "inactive parts are not collected";

    rootBody->SetKinematic(true);
    LogCapture log;
    maker->CopyRagdoll(doll);
    EXPECT_TRUE(log.Contains("check : Spine"));
    EXPECT_EQ(spine->Components().size(), 1u) << "a bone with a body of its own is skipped";
    EXPECT_EQ(spine->GetComponent<Rigidbody>(), ownSpineBody);

    ASSERT_NE(hips->GetComponent<CharacterJoint>(), nullptr);
    EXPECT_EQ(hips->GetComponent<Rigidbody>()->Mass(), 0.5f);
    EXPECT_EQ(hips->GetComponent<CharacterJoint>()->ConnectedBody(), rootBody)
        << "a template joint without a partner hangs from the root";
    ASSERT_NE(head->GetComponent<CharacterJoint>(), nullptr);
    EXPECT_EQ(head->GetComponent<CharacterJoint>()->ConnectedBody(), rootBody)
        << "a partner the doll did not get falls back to the root";
    ASSERT_NE(arm->GetComponent<CharacterJoint>(), nullptr) << "the first of two names wins";
    EXPECT_EQ(arm->GetComponent<CharacterJoint>()->ConnectedBody(), rootBody)
        << "its partner's bone was skipped";
    EXPECT_TRUE(innerArm->Components().empty());
    EXPECT_TRUE(extra->Components().empty());

    // The hips hang from the frozen root where they were.
    Frames(60);
    EXPECT_TRUE(hips->GetComponent<CharacterJoint>()->IsBuilt());
    EXPECT_LT(glm::length(hips->GetTransform().Position() - Vector3(0.0f, 1.0f, 0.0f)), 0.02f);
    EXPECT_LT(glm::length(head->GetTransform().Position() - Vector3(0.0f, 1.6f, 0.0f)), 0.02f)
        << "the head hangs from the root too";
}

TEST_F(RagdollTest, MissingTemplateIsReportedAndCopiesNothing) {
    maker->m_ragdollTemplate = engine::Template();
    GameObject* skater = MakeSkater();
    LogCapture log;
    Frames(1);
    EXPECT_EQ(log.errors.size(), 1u);
    KnockDown(*skater);
    maker->CopyRagdoll(nullptr);
    EXPECT_EQ(log.errors.size(), 2u);
    EXPECT_EQ(BodiesIn(*skater).size(), 1u);
}

// The parts of a doll share a collision group of their own. A doll that has fallen out of sight
// below the ice loses its physics parts; one on the ice or not yet that far down keeps them.
TEST_F(RagdollTest, DollsFallenPastSightLeaveThePhysics) {
    GameObject* onIce = MakeSkater();
    GameObject* falling = MakeSkater({3.0f, -11.0f, 0.0f});
    GameObject* deep = MakeSkater({-3.0f, -20.0f, 0.0f});
    Frames(10);
    for (GameObject* skater : {onIce, falling, deep}) {
        KnockDown(*skater);
    }
    const auto parts = [](const GameObject& skater) {
        std::vector<Rigidbody*> dynamic;
        for (Rigidbody* body : BodiesIn(skater)) {
            if (!body->IsKinematic()) {
                dynamic.push_back(body);
            }
        }
        return dynamic;
    };
    const std::vector<Rigidbody*> first = parts(*onIce);
    const std::vector<Rigidbody*> second = parts(*falling);
    ASSERT_EQ(first.size(), 11u);
    ASSERT_EQ(second.size(), 11u);
    for (const Rigidbody* part : first) {
        EXPECT_NE(part->CollisionGroup(), 0);
        EXPECT_EQ(part->CollisionGroup(), first.front()->CollisionGroup());
    }
    EXPECT_NE(second.front()->CollisionGroup(), first.front()->CollisionGroup());

    Frames(2);
    EXPECT_TRUE(parts(*deep).empty());
    std::vector<CharacterJoint*> joints;
    deep->GetComponentsInChildren(joints);
    EXPECT_TRUE(joints.empty());
    EXPECT_EQ(parts(*falling).size(), 11u) << "not that far down yet";
    Frames(60);
    EXPECT_TRUE(parts(*falling).empty()) << "fell past 12 m within a second";
    EXPECT_EQ(parts(*onIce).size(), 11u);
    EXPECT_EQ(maker->SimulatedDollCount(), 1);
}

// The whole knock-down: a skater hit from the side at speed is blown up and away, folds and
// tumbles, and comes down in a heap on the ice with every part still jointed to the next.
TEST_F(RagdollTest, BlownAwayRagdollCollapsesOnTheIce) {
    GameObject* skater = MakeSkater();
    Frames(30);
    KnockDown(*skater);
    const Vector3 contact =
        skater->GetTransform().Position() + Vector3(0.3f, 1.0f, 0.0f); // the side, waist high
    Blow(*skater, contact);

    GameObject* hips = FindInChildren(*skater, "Hips");
    std::vector<CharacterJoint*> joints;
    skater->GetComponentsInChildren(joints);
    ASSERT_EQ(joints.size(), 10u);
    std::vector<engine::Collider*> parts;
    skater->GetComponentsInChildren(parts);

    // Where each joint's own bone sits in its partner's space as the doll is made: a joint that
    // holds keeps it there.
    std::vector<Vector3> anchors;
    for (const CharacterJoint* joint : joints) {
        anchors.push_back(joint->ConnectedBody()->GetTransform().InverseTransformPoint(
            joint->GetTransform().Position()));
    }
    const auto gapOf = [&](size_t i) {
        const Vector3 held = joints[i]->ConnectedBody()->GetTransform().TransformPoint(anchors[i]);
        return glm::length(held - joints[i]->GetTransform().Position());
    };
    const auto lowestOf = [&](bool centres) {
        float lowest = INFINITY;
        for (const engine::Collider* part : parts) {
            if (!part->IsTrigger() && part->IsEnabled()) {
                lowest = std::min(
                    lowest, centres ? part->GetTransform().TransformPoint(part->ShapeCenter()).y
                                    : LowestPoint(*part));
            }
        }
        return lowest;
    };
    float highest = 0.0f;
    float widestGap = 0.0f;
    float widestInFlight = 0.0f; // before it comes down
    float deepestDip = INFINITY;
    float lowestCentre = INFINITY;
    float fastestFall = 0.0f;
    for (int frame = 0; frame < 300; ++frame) {
        Frames(1);
        for (const Rigidbody* body : BodiesIn(*skater)) {
            ASSERT_TRUE(Finite(body->GetTransform().Position())) << body->GetGameObject().Name();
            ASSERT_TRUE(Finite(body->Velocity())) << body->GetGameObject().Name();
            fastestFall = std::max(fastestFall, -body->Velocity().y);
        }
        for (size_t i = 0; i < joints.size(); ++i) {
            widestGap = std::max(widestGap, gapOf(i));
            if (frame < 100) {
                widestInFlight = std::max(widestInFlight, gapOf(i));
            }
        }
        deepestDip = std::min(deepestDip, lowestOf(false));
        lowestCentre = std::min(lowestCentre, lowestOf(true));
        highest = std::max(highest, hips->GetTransform().Position().y);
    }
    EXPECT_GT(highest, 1.5f) << "the hit throws the body up";
    // Landing at some 9-10 m/s, the end of a tumbling part dips into the ice by about one
    // step's fall (plus what its spin adds at that end) before the contact pushes it back out;
    // none ever passes through (its middle stays within the thinnest part's radius of the
    // surface).
    EXPECT_GT(deepestDip, -(fastestFall / 60.0f + 0.05f)) << "fastest fall " << fastestFall;
    EXPECT_GT(lowestCentre, -0.05f);
    // A metre is some 80 pixels on the phone's screen: in flight no part floats off its partner
    // by more than a pixel or two, and a hard landing stretches the neck by a few for a moment.
    std::printf("widest joint gap %.4f m in flight, %.4f m with the landing\n", widestInFlight,
                widestGap);
    EXPECT_LT(widestInFlight, 0.02f) << "the joints hold the blown-away parts together";
    EXPECT_LT(widestGap, 0.08f) << "the joints hold, even on landing";
    EXPECT_GT(lowestOf(false), -0.02f) << "at rest on the ice, not in it";
    for (size_t i = 0; i < joints.size(); ++i) {
        EXPECT_LT(gapOf(i), 0.02f) << joints[i]->GetGameObject().Name();
    }
    EXPECT_LT(hips->GetTransform().Position().y, 0.35f) << "down on the ice";
    EXPECT_LT(FindInChildren(*skater, "Head")->GetTransform().Position().y, 0.5f);
    const Vector3 travelled = hips->GetTransform().Position() - skater->GetTransform().Position();
    EXPECT_GT(std::hypot(travelled.x, travelled.z), 1.0f) << "blown away from the hit";
    EXPECT_EQ(skater->GetTransform().Position(), Vector3(0.0f)) << "the kinematic root stays";
}

// A doll blown across the ice comes to rest and falls asleep, whichever way the hit sends it:
// one that kept trembling would stay in the physics step for the rest of the match.
TEST_F(RagdollTest, BlownAwayRagdollFallsAsleepOnTheIce) {
    constexpr int kSecondsToSleep = 14; // the flight and landing take some 3 s of them
    for (const Vector3 side :
         {Vector3(0.3f, 1.0f, 0.0f), Vector3(-0.3f, 1.0f, 0.0f), Vector3(0.0f, 1.0f, 0.3f)}) {
        SCOPED_TRACE("hit from " + std::to_string(side.x) + ", " + std::to_string(side.z));
        GameObject* skater = MakeSkater();
        Frames(30);
        KnockDown(*skater);
        Blow(*skater, skater->GetTransform().Position() + side);
        std::vector<Rigidbody*> parts;
        for (Rigidbody* body : BodiesIn(*skater)) {
            if (!body->IsKinematic()) {
                parts.push_back(body);
            }
        }
        ASSERT_EQ(parts.size(), 11u);
        const auto asleep = [&] {
            return std::all_of(parts.begin(), parts.end(),
                               [](const Rigidbody* part) { return part->IsSleeping(); });
        };
        float highest = 0.0f;
        int frame = 0;
        for (; frame < kSecondsToSleep * 60 && !asleep(); ++frame) {
            Frames(1);
            highest = std::max(highest, parts.front()->GetTransform().Position().y);
        }
        EXPECT_TRUE(asleep()) << "still awake after " << kSecondsToSleep << " s";
        EXPECT_GT(highest, 1.0f) << "it flew before it slept";
        EXPECT_GT(frame, 3 * 60) << "it tumbled and landed first";
        engine::Destroy(skater);
        Frames(1);
    }
}

// Whichever side the hit comes from, a lone doll lands, settles and falls asleep within six
// seconds of coming down: neither a part held in the corner of its limits nor a light limb
// wedged against another part may keep it awake.
TEST_F(RagdollTest, LoneRagdollSleepsSoonAfterAHitFromAnySide) {
    constexpr int kSides = 12;
    constexpr float kSecondsToSleep = 12.0f; // the flight and landing take some 2 to 3 s of them
    constexpr int kFramesAfterLanding = 6 * 60;
    float slowest = 0.0f;
    for (int side = 0; side < kSides; ++side) {
        const float angle = 2.0f * glm::pi<float>() * static_cast<float>(side) / kSides;
        SCOPED_TRACE("hit from " + std::to_string(glm::degrees(angle)) + " degrees");
        GameObject* skater = MakeSkater();
        Frames(30);
        KnockDown(*skater);
        Blow(*skater, skater->GetTransform().Position() +
                          Vector3(0.3f * std::cos(angle), 1.0f, 0.3f * std::sin(angle)));
        std::vector<Rigidbody*> parts;
        for (Rigidbody* body : BodiesIn(*skater)) {
            if (!body->IsKinematic()) {
                parts.push_back(body);
            }
        }
        const auto asleep = [&] {
            return std::all_of(parts.begin(), parts.end(),
                               [](const Rigidbody* part) { return part->IsSleeping(); });
        };
        // It has landed once every part has been up in the air and the hips are back down.
        const Rigidbody* hips = FindInChildren(*skater, "Hips")->GetComponent<Rigidbody>();
        bool flew = false;
        int landed = -1;
        int frame = 0;
        for (; frame < kSecondsToSleep * 60 && !asleep(); ++frame) {
            Frames(1);
            const float height = hips->Position().y;
            flew = flew || height > 1.0f;
            if (flew && landed < 0 && height < 0.4f) {
                landed = frame;
            }
        }
        EXPECT_TRUE(asleep()) << "still awake after " << kSecondsToSleep << " s";
        ASSERT_GE(landed, 0) << "it flew and came down";
        EXPECT_LE(frame - landed, kFramesAfterLanding) << "asleep within 6 s of landing";
        slowest = std::max(slowest, static_cast<float>(frame - landed) / 60.0f);
        engine::Destroy(skater);
        Frames(1);
    }
    std::printf("slowest to sleep: %.2f s after landing\n", slowest);
}

// Knees and elbows bend one way only.
TEST_F(RagdollTest, KneesAndElbowsBendOneWay) {
    GameObject* skater = MakeSkater({0.0f, 0.0f, 0.0f});
    Frames(2);
    // Hold the doll up by its trunk so the limbs hang free.
    skater->GetComponent<engine::Animator>()->SetEnabled(false);
    for (const char* name : {"Hips", "Spine", "Chest", "Neck", "Head", "UpperArm.L", "LowerArm.L",
                             "UpperLeg.L", "LowerLeg.L"}) {
        FindInChildren(*skater, name)->GetTransform().SetLocalRotation(engine::IdentityRotation());
    }
    KnockDown(*skater);
    Frames(1);
    for (const char* name : {"Hips", "Spine", "UpperArm.L", "UpperLeg.L", "Head"}) {
        FindInChildren(*skater, name)->GetComponent<Rigidbody>()->SetKinematic(true);
    }
    struct Bend {
        const char* bone;
        float spin; // about the skater's right
        bool bends;
    };
    // The skater faces +z turned 30 degrees about y; spins are about its own right.
    const Vector3 right = skater->GetTransform().Right();
    for (const Bend bend : {Bend{"LowerLeg.L", 4.0f, true}, Bend{"LowerLeg.L", -4.0f, false},
                            Bend{"LowerArm.L", -4.0f, true}, Bend{"LowerArm.L", 4.0f, false}}) {
        SCOPED_TRACE(std::string(bend.bone) + (bend.spin > 0 ? " +" : " -"));
        GameObject* bone = FindInChildren(*skater, bend.bone);
        auto* body = bone->GetComponent<Rigidbody>();
        const Vector3 parentDown = -bone->GetTransform().Parent()->Up();
        for (int i = 0; i < 30; ++i) {
            body->SetAngularVelocity(right * bend.spin);
            Frames(1);
        }
        const float angle = glm::degrees(
            std::acos(std::clamp(glm::dot(-bone->GetTransform().Up(), parentDown), -1.0f, 1.0f)));
        if (bend.bends) {
            EXPECT_GT(angle, 60.0f);
        } else {
            EXPECT_LT(angle, 10.0f);
        }
        // Straighten again for the next case.
        for (int i = 0; i < 60; ++i) {
            body->SetAngularVelocity(-right * bend.spin);
            Frames(1);
        }
        body->SetAngularVelocity(Vector3(0.0f));
    }
}

// In the match scene the controller carries the builder; a rival knocked down in play folds up
// like the skater of the tests above.
TEST_F(MatchTest, KnockedDownRivalCollapsesInAMatch) {
    StartMatch();
    auto* maker = Master()->GetComponent<RagdollMaker>();
    ASSERT_NE(maker, nullptr);
    ASSERT_TRUE(maker->m_ragdollTemplate.IsSet());
    Skater::CharaSkater* rival = Master()->GetAllSkaterList()[1];
    GameObject& object = rival->GetGameObject();
    object.GetComponent<engine::Animator>()->SetEnabled(false);
    object.GetComponent<engine::CapsuleCollider>()->SetEnabled(false);
    object.GetComponent<Rigidbody>()->SetKinematic(true);
    maker->CopyRagdoll(&object);
    for (Rigidbody* body : BodiesIn(object)) {
        body->AddExplosionForce(68.0f, object.GetTransform().Position() + Vector3(0.3f, 0.0f, 0.0f),
                                10.0f);
    }
    Frames(240);
    EXPECT_EQ(BodiesIn(object).size(), 12u);
    const engine::Transform* hips = rival->GetBodyTr();
    EXPECT_LT(hips->Position().y, 0.4f);
    EXPECT_GT(hips->Position().y, -0.05f);
    EXPECT_EQ(Master()->GetPlayingMode(), Skater::GameMaster::PlayingMode::Game);
}

// A rival knocked down for real in a running match lies still and falls asleep while the others
// skate on around it: a doll kept awake by the match would stay in every physics step.
TEST_F(MatchTest, KnockedDownRivalsDollFallsAsleepWhileTheOthersSkateOn) {
    constexpr int kSecondsToSleep = 12; // the flight and landing take some 3 s of them
    StartMatch();
    Skater::CharaSkater* rival = Master()->GetAllSkaterList()[2].Get();
    auto* rivalBody = rival->GetComponent<Rigidbody>();
    rivalBody->SetPosition({-4.0f, 0.0f, -10.0f});
    rivalBody->SetVelocity(Vector3(0.0f));
    auto* playerBody = PlayerBody();
    playerBody->SetPosition({-5.6f, 0.6f, -10.0f});
    playerBody->SetVelocity({6.0f, 0.0f, 0.0f});
    CharaSkaterTestAccess::BeginAttack(*Player());
    ASSERT_TRUE(
        RunUntil([&] { return rival->GetState() == Skater::CharaSkater::State::Dead; }, 30));

    std::vector<Rigidbody*> parts;
    for (Rigidbody* body : BodiesIn(rival->GetGameObject())) {
        if (!body->IsKinematic()) {
            parts.push_back(body);
        }
    }
    ASSERT_EQ(parts.size(), 11u);
    const auto asleep = [&] {
        return std::all_of(parts.begin(), parts.end(),
                           [](const Rigidbody* part) { return part->IsSleeping(); });
    };
    EXPECT_TRUE(RunUntil(asleep, kSecondsToSleep * 60))
        << "still awake " << kSecondsToSleep << " s after the knock-down";
    EXPECT_EQ(Master()->GetPlayingMode(), Skater::GameMaster::PlayingMode::Game);
    int skating = 0;
    for (const auto& skater : Master()->GetAllSkaterList()) {
        if (skater && skater.Get() != rival &&
            glm::length(skater->GetComponent<Rigidbody>()->Velocity()) > 0.5f) {
            ++skating;
        }
    }
    EXPECT_GE(skating, 3) << "the others skate on";
}
