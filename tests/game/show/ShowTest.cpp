/*
 * Drives the end-of-match show effects through a real engine, one fixed frame at a time: the crown
 * that glides to a head, the thrown bouquets, the confetti launchers and the effect bank they draw
 * from. Each test builds its objects in an empty scene, makes one call and then steps frames, so
 * times are checked as frame counts, 60 to the second. Positions, velocities and child counts are
 * read back between steps. The confetti tests that fire need a bank made first, because the salvos
 * are created from its templates.
 */
#include "LogCapture.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/show/ConfettiForPlayer.h"
#include "game/show/Crown.h"
#include "game/show/VfxBank.h"
#include "game/show/WinnerBouquet.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using engine::GameObject;
using engine::Vector3;
using Skater::ConfettiForPlayer;
using Skater::Crown;
using Skater::VfxBank;
using Skater::WinnerBouquet;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// A running engine with an empty scene, stepped at 60 frames per second.
class ShowTest : public ::testing::Test {
protected:
    ShowTest() {
        // The scene has to be registered under this name before Start can be asked for it; its
        // builder is empty, so each test adds its own objects.
        engine.RegisterScene("Test", [] {});
        engine.Start("Test");
    }
    // Time moves only through these steps, so Frames(60) is one second of game time however long
    // the test really takes.
    void Frames(int count) {
        for (int i = 0; i < count; ++i) {
            engine.RunFrame(kFrame);
        }
    }
    static GameObject* Head(const Vector3& position, float yawDegrees = 0.0f) {
        GameObject* head = GameObject::Create("Head");
        head->GetTransform().SetPositionAndRotation(
            position, engine::AngleAxis(yawDegrees, engine::kVectorUp));
        return head;
    }
    static Crown* MakeCrown(const Vector3& position) {
        GameObject* object = GameObject::Create("Crown");
        object->GetTransform().SetPosition(position);
        return object->AddComponent<Crown>();
    }
    static float Distance(const engine::Transform& a, const engine::Transform& b) {
        return glm::distance(a.Position(), b.Position());
    }

    engine::Engine engine;
};

// ---- Crown ----

TEST_F(ShowTest, CrownTakesTheHeadsRotationAtOnceAndLandsWhenItsCoefReachesOne) {
    Crown* crown = MakeCrown({0, 0, 0});
    GameObject* head = Head({10, 0, 0}, 70.0f); // 1 s away at the default 10 units per second
    crown->SetFollowingHeadTr(&head->GetTransform());
    // This first call leaves the coef at exactly 0. A change of head in mid-glide, tested below,
    // already has one step made when the call returns.
    EXPECT_EQ(crown->Coef(), 0.0f);
    EXPECT_EQ(crown->GetFollowingHeadTr(), &head->GetTransform());

    Frames(1);
    const engine::Transform& tr = crown->GetTransform();
    EXPECT_LT(engine::AngleBetween(tr.Rotation(), head->GetTransform().Rotation()), 0.01f);
    EXPECT_GT(tr.Position().x, 0.0f);

    // The head runs on sideways; the crown still closes in and sits on it once m_coef is 1.
    int frames = 1;
    // The head moves 0.1 a frame, about 6 units by the end, yet the glide must still take 60
    // frames: its time is fixed by the 10 units at the start. The limit of 120 stops the loop if
    // the coef never gets to 1.
    while (crown->Coef() < 1.0f && frames < 120) {
        // The gap is checked only below 0.9, since close to the end it may rightly shrink to
        // almost nothing.
        if (crown->Coef() < 0.9f) {
            EXPECT_GT(Distance(tr, head->GetTransform()), 1e-3f) << frames;
        }
        head->GetTransform().SetPosition(head->GetTransform().Position() + Vector3(0, 0, 0.1f));
        Frames(1);
        ++frames;
    }
    EXPECT_NEAR(frames, 60, 1);
    // The loop ends straight after a frame, so the crown has already caught up with the head's
    // last move.
    EXPECT_LT(Distance(tr, head->GetTransform()), 1e-4f);
    // From then on it sits rigidly on the head.
    head->GetTransform().SetPositionAndRotation({3, 1, 4},
                                                engine::AngleAxis(-20, engine::kVectorUp));
    Frames(1);
    EXPECT_LT(Distance(tr, head->GetTransform()), 1e-4f);
    EXPECT_LT(engine::AngleBetween(tr.Rotation(), head->GetTransform().Rotation()), 0.01f);
}

TEST_F(ShowTest, ASecondLeaderRestartsTheGlideFromWhereTheCrownIs) {
    Crown* crown = MakeCrown({0, 0, 0});
    GameObject* first = Head({10, 0, 0});
    GameObject* second = Head({-10, 0, 0});
    crown->SetFollowingHeadTr(&first->GetTransform());
    Frames(5); // on the way to the first head
    const Vector3 midway = crown->GetTransform().Position();
    // Five frames of a 1 s glide give a coef of about 5/60 = 0.083, which a straight blend from
    // the start would turn into x = 0.83. The lower bound of 1 asks for more than that.
    ASSERT_GT(midway.x, 1.0f);
    ASSERT_LT(midway.x, 9.0f);

    crown->SetFollowingHeadTr(&second->GetTransform());
    // The new glide is timed from where the crown is now, not from where the first began; its
    // first step runs inside the call.
    const float totalTime = (midway.x + 10.0f) / crown->m_followingMaxSpeed;
    // If midway.x were 2, the glide would be 12 units at 10 a second, 1.2 s, and each frame would
    // add (1/60) / 1.2 = 0.0139 to the coef.
    EXPECT_NEAR(crown->Coef(), kFrame / totalTime, 1e-4f);
    Frames(1);
    // Exactly two steps by now; a first glide still running beside the new one would add its own
    // and push the coef higher.
    EXPECT_NEAR(crown->Coef(), 2.0f * kFrame / totalTime, 1e-4f); // the first glide is over
    EXPECT_LT(crown->GetTransform().Position().x, midway.x);
    EXPECT_GT(crown->GetTransform().Position().x, midway.x - 1.0f); // no jump
    // The small subtraction keeps rounding noise from adding a frame when the time is a whole
    // number of them. For 1.2 s, steps is 72: one ran inside the call and one in the frame after
    // it, so 69 more make 71, still short of 1, and the next completes the glide.
    const int steps = static_cast<int>(std::ceil(totalTime / kFrame - 1e-3f));
    Frames(steps - 3);
    EXPECT_LT(crown->Coef(), 1.0f);
    Frames(1);
    EXPECT_GE(crown->Coef(), 1.0f);
    EXPECT_LT(Distance(crown->GetTransform(), second->GetTransform()), 1e-4f);
}

TEST_F(ShowTest, CrownStaysWhereItIsWithoutAHeadOrWhenTheHeadGoes) {
    Crown* crown = MakeCrown({1, 2, 3});
    Frames(5);
    EXPECT_EQ(crown->GetTransform().Position(), Vector3(1, 2, 3));

    // A head already under the crown: no glide to time, it sits on it at once.
    GameObject* here = Head({1, 2, 3});
    crown->SetFollowingHeadTr(&here->GetTransform());
    EXPECT_GE(crown->Coef(), 1.0f);

    GameObject* head = Head({11, 2, 3});
    crown->SetFollowingHeadTr(&head->GetTransform());
    // A third of the way through a 1 s glide, so the head disappears while the crown is still
    // moving.
    Frames(20);
    engine::Destroy(head); // at the end of this frame
    Frames(1);
    // Read only after the frame that removes the head, because the crown may still follow it
    // during that frame.
    const Vector3 left = crown->GetTransform().Position();
    Frames(30);
    EXPECT_EQ(crown->GetFollowingHeadTr(), nullptr);
    EXPECT_EQ(crown->GetTransform().Position(), left);
}

// ---- WinnerBouquet ----

struct LaunchCase {
    float angle; // degrees about up
    float flightTime;
    float landingRadius;
    // What is left of the 30 units to the axis after the landing radius, over the flight time: (30
    // - 18) / 2 = 6, or (30 - 11) / 2.5 = 7.6.
    float horizontalSpeed;
};

TEST_F(ShowTest, LaunchVelocityAimsAlongTheSpawnRayAndFallsTenUnitsInTheFlightTime) {
    const Vector3 gravity(0, -9.81f, 0);
    for (const LaunchCase c : {LaunchCase{0, 2, 18, 6}, LaunchCase{90, 2, 18, 6},
                               LaunchCase{217, 3, 5, 25.0f / 3}, LaunchCase{359, 2.5f, 11, 7.6f}}) {
        const engine::Quaternion rot = engine::AngleAxis(c.angle, engine::kVectorUp);
        // A turn about up keeps the height, so the spawn is 5 high and 30 from the axis at any
        // angle.
        const Vector3 spawn = rot * Vector3(30, 5, 0);
        const Vector3 target = rot * Vector3(c.landingRadius, 0, 0);
        const Vector3 v = WinnerBouquet::LaunchVelocity(spawn, target, 30, c.landingRadius,
                                                        c.flightTime, gravity);
        const Vector3 h(v.x, 0, v.z);
        EXPECT_NEAR(glm::length(h), c.horizontalSpeed, 1e-4f) << c.angle;
        // The dot product of two unit vectors is 1 only when they point the same way, here from
        // the spawn straight at the axis.
        EXPECT_NEAR(glm::dot(glm::normalize(h), glm::normalize(Vector3(-spawn.x, 0, -spawn.z))),
                    1.0f, 1e-5f)
            << c.angle;
        // Free flight for the flight time ends over the target, 10 units below the spawn.
        const Vector3 end = spawn + v * c.flightTime + 0.5f * gravity * c.flightTime * c.flightTime;
        EXPECT_NEAR(end.x, target.x, 1e-3f) << c.angle;
        EXPECT_NEAR(end.z, target.z, 1e-3f) << c.angle;
        // For a 2 s flight this takes an upward speed of 4.81: 5 + 4.81 * 2 - 0.5 * 9.81 * 4 = -5.
        EXPECT_NEAR(end.y, -5.0f, 1e-3f) << c.angle;
    }
}

engine::Template BallTemplate() {
    return engine::Template("Ball", [](engine::Transform* parent) {
        GameObject* root = GameObject::Create("Ball", parent);
        // The body is on a child: the throw finds it there.
        GameObject* child = GameObject::Create("Body", &root->GetTransform());
        child->AddComponent<engine::SphereCollider>()->SetRadius(0.2f);
        child->AddComponent<engine::Rigidbody>()->SetUseGravity(false);
        return root;
    });
}

TEST_F(ShowTest, ThirtyTwoThrowsOnePerTimeSpanFromTheSpawnCircleToTheLandingRing) {
    // A fixed seed makes the random throws the same on every run, so a failure can be repeated.
    engine::Random::InitState(7);
    auto* bouquet = GameObject::Create("GameMaster")->AddComponent<WinnerBouquet>();
    bouquet->m_bouquetTemplate = {BallTemplate()};
    bouquet->m_timeSpan = 0.5f;
    bouquet->ThrowBouquet(); // the first throw goes at once

    const float g = -engine::Physics::Gravity().y;
    int thrown = 0;
    // With 32 throws the last one comes at 31 * 0.5 = 15.5 s, which leaves 4.5 s of the 20 in
    // which one too many would be counted.
    for (int frame = 0; frame < 60 * 20; ++frame) {
        // Looks only for the next number, so each ball is checked once, when it first appears and
        // still has its launch position and velocity. The first is found before any frame has run.
        GameObject* ball = GameObject::Find("Bouquet:" + std::to_string(thrown));
        if (ball != nullptr) {
            // One throw per half second.
            EXPECT_NEAR(frame * kFrame, thrown * 0.5f, kFrame * 1.01f) << thrown;
            const Vector3 p = ball->GetTransform().Position();
            EXPECT_NEAR(std::hypot(p.x, p.z), 30.0f, 1e-3f);
            EXPECT_NEAR(p.y, 5.0f, 1e-4f);
            // Work the flight time and the landing radius back out of the velocity.
            const Vector3 v = engine::FindFirstRigidbodyInChildren(*ball)->Velocity();
            const float horizontal = std::hypot(v.x, v.z);
            // The positive root of v.y * t - g * t * t / 2 = -10, the fall from 5 to -5. With v.y
            // = 4.81 and g = 9.81 the root term is 14.81, so t = 19.62 / 9.81 = 2; a horizontal
            // speed of 6 then lands at 30 - 12 = 18.
            const float t = (v.y + std::sqrt(v.y * v.y + 20.0f * g)) / g;
            const float landing = 30.0f - horizontal * t;
            EXPECT_GE(t, 2.0f - 1e-3f);
            EXPECT_LE(t, 3.0f + 1e-3f);
            EXPECT_GE(landing, 5.0f - 1e-3f);
            EXPECT_LE(landing, 18.0f + 1e-3f);
            EXPECT_NEAR(glm::dot(Vector3(v.x, 0, v.z) / horizontal, Vector3(-p.x, 0, -p.z) / 30.0f),
                        1.0f, 1e-4f);
            ++thrown;
        }
        Frames(1);
    }
    EXPECT_EQ(thrown, WinnerBouquet::MAX_BOUQUET);
}

TEST_F(ShowTest, ABouquetWithoutABodyStaysWhereItAppearsAndNoTemplatesThrowNothing) {
    LogCapture log;
    auto* bouquet = GameObject::Create("GameMaster")->AddComponent<WinnerBouquet>();
    bouquet->ThrowBouquet();
    EXPECT_TRUE(log.Contains("no bouquet templates"));
    // Waits a few frames so that a throw put off by the failed call would show up too.
    Frames(5);
    EXPECT_EQ(GameObject::Find("Bouquet:0"), nullptr);

    bouquet->m_bouquetTemplate = {engine::Template(
        "Flat", [](engine::Transform* parent) { return GameObject::Create("Flat", parent); })};
    bouquet->ThrowBouquet();
    // Still number 0: the call that had no templates used up no number.
    GameObject* flat = GameObject::Find("Bouquet:0");
    ASSERT_NE(flat, nullptr);
    const Vector3 spawn = flat->GetTransform().Position();
    Frames(60);
    // With no body to take the launch velocity nothing moves it, so the position must match
    // exactly.
    EXPECT_EQ(flat->GetTransform().Position(), spawn);
}

// ---- ConfettiForPlayer and VfxBank ----

engine::Template MarkerTemplate() {
    // A bare object is enough, but its name must stay "Effect", since EffectsUnder counts by that
    // name.
    return engine::Template(
        "Marker", [](engine::Transform* parent) { return GameObject::Create("Effect", parent); });
}

VfxBank* MakeBank() {
    auto* bank = GameObject::Create("VfxBank")->AddComponent<VfxBank>();
    bank->m_vfxData[static_cast<size_t>(VfxBank::Type::Confetti)].m_template = MarkerTemplate();
    return bank;
}

// Counts direct children only; an effect attached deeper down would be missed.
int EffectsUnder(const engine::Transform& launcher) {
    int count = 0;
    for (const engine::Transform* child : launcher.Children()) {
        count += child->GetGameObject().Name() == "Effect" ? 1 : 0;
    }
    return count;
}

TEST_F(ShowTest, LaunchersAreTheActiveDescendantsAimedAtTheLookAtPoint) {
    GameObject* rig = GameObject::Create("Confetti");
    rig->GetTransform().SetPositionAndRotation({5, 0, 0}, engine::AngleAxis(90, engine::kVectorUp));
    auto add = [](GameObject& parent, const char* name, const Vector3& at) {
        GameObject* child = GameObject::Create(name, &parent.GetTransform());
        child->GetTransform().SetLocalPosition(at);
        return child;
    };
    GameObject* a = add(*rig, "A", {-4, 0, 0});
    GameObject* a1 = add(*a, "A1", {0, 0, 3});
    // Switched off before the component's first frame, so it must be missing from the list below.
    add(*rig, "Off", {0, 0, -4})->SetActive(false);
    GameObject* b = add(*rig, "B", {4, 0, 0});
    auto* confetti = rig->AddComponent<ConfettiForPlayer>();
    Frames(1);

    // Depth first: A1 comes after its parent A and before A's sibling B. The rig itself is not a
    // launcher.
    const std::vector<engine::Transform*> expected = {&a->GetTransform(), &a1->GetTransform(),
                                                      &b->GetTransform()};
    EXPECT_EQ(confetti->GetLauncherTrList(), expected);
    // The look-at point is local to the rig. The rig stands at height 0 and is turned only about
    // up, so the point's height stays 2.5 in the world.
    const Vector3 aim = rig->GetTransform().TransformPoint(confetti->m_lookat);
    EXPECT_NEAR(aim.y, 2.5f, 1e-5f);
    for (const engine::Transform* launcher : expected) {
        // A1 is 3 units out from A and swings with it, so this holds only if a parent is turned
        // before its child is aimed.
        EXPECT_NEAR(glm::dot(launcher->Forward(), glm::normalize(aim - launcher->Position())), 1.0f,
                    1e-5f);
    }
}

TEST_F(ShowTest, SalvoesAreChildrenOfTheirLaunchersAndEachDiesAfterFourSeconds) {
    MakeBank();
    GameObject* rig = GameObject::Create("Confetti");
    GameObject* launcher = GameObject::Create("Launcher", &rig->GetTransform());
    launcher->GetTransform().SetLocalPosition({3, 0, 0});
    auto* confetti = rig->AddComponent<ConfettiForPlayer>();
    Frames(1);

    confetti->StartConfetti();
    ASSERT_EQ(EffectsUnder(launcher->GetTransform()), 1);
    // The Ref turns false once the object is destroyed, which the checks at the end rely on; a
    // plain pointer would be left dangling.
    engine::Ref<GameObject> first = &launcher->GetTransform().Children().front()->GetGameObject();
    EXPECT_EQ(first->GetTransform().LocalPosition(), Vector3(0.0f));
    EXPECT_LT(
        engine::AngleBetween(first->GetTransform().Rotation(), launcher->GetTransform().Rotation()),
        0.01f);

    // It moves with its launcher.
    launcher->GetTransform().SetPosition({0, 7, 0});
    EXPECT_EQ(first->GetTransform().Position(), Vector3(0, 7, 0));

    Frames(60); // 1 s: the second salvo
    EXPECT_EQ(EffectsUnder(launcher->GetTransform()), 2);
    // Now 237 frames, 3.95 s, after the start: the salvoes from 0, 1, 2 and 3 s are all alive.
    Frames(60 * 3 - 3); // just under 4 s since the first
    EXPECT_TRUE(first);
    EXPECT_EQ(EffectsUnder(launcher->GetTransform()), 4);
    // At 241 frames, just past 4 s, the first salvo has gone and the fifth has been fired, so the
    // count stays at 4.
    Frames(4);
    EXPECT_FALSE(first);
    EXPECT_EQ(EffectsUnder(launcher->GetTransform()), 4); // the fifth came as the first went
}

TEST_F(ShowTest, WithoutLaunchersTheConfettiOnlyWaits) {
    LogCapture log;
    // Not even a bank is needed when there is nothing to fire from.
    auto* confetti = GameObject::Create("Confetti")->AddComponent<ConfettiForPlayer>();
    Frames(1);
    confetti->StartConfetti();
    // Five seconds is long enough for several salvoes, each of which would need the bank.
    Frames(60 * 5);
    EXPECT_TRUE(confetti->GetLauncherTrList().empty());
    EXPECT_TRUE(log.errors.empty());
}

TEST_F(ShowTest, TheBankMakesChildrenInPlaceThatLiveOnWithoutALifeTime) {
    LogCapture log;
    MakeBank();
    VfxBank* bank = MakeBank();
    EXPECT_EQ(VfxBank::Instance(), bank); // the last one made
    GameObject* parent = GameObject::Create("Parent");
    parent->GetTransform().SetPosition({10, 0, 0});
    const engine::Quaternion turn = engine::AngleAxis(30, engine::kVectorRight);

    // The position and turn are relative to the parent, and a life time of 0 means the effect is
    // never removed.
    engine::Ref<GameObject> forever =
        bank->Create(VfxBank::Type::Confetti, {1, 2, 3}, turn, &parent->GetTransform(), 0.0f);
    engine::Ref<GameObject> brief =
        bank->Create(VfxBank::Type::Confetti, {0, 0, 0}, turn, &parent->GetTransform(), 0.5f);
    ASSERT_TRUE(forever);
    EXPECT_EQ(forever->GetTransform().Parent(), &parent->GetTransform());
    EXPECT_EQ(forever->GetTransform().LocalPosition(), Vector3(1, 2, 3));
    EXPECT_EQ(forever->GetTransform().Position(), Vector3(11, 2, 3));
    EXPECT_LT(engine::AngleBetween(forever->GetTransform().LocalRotation(), turn), 0.01f);
    // Twenty times the brief effect's half second, so only the one without a life time can be
    // left.
    Frames(60 * 10);
    EXPECT_TRUE(forever);
    EXPECT_FALSE(brief);

    // A type without a template: an error and no object.
    bank->m_vfxData[0].m_template = engine::Template();
    EXPECT_EQ(bank->Create(VfxBank::Type::Confetti, {}, engine::IdentityRotation(), nullptr, 1.0f),
              nullptr);
    // The log has been captured since the start of the test, so this also shows that the earlier
    // calls and the second bank raised no error.
    EXPECT_EQ(log.errors.size(), 1u);

    engine::Destroy(&bank->GetGameObject());
    Frames(1);
    // The first bank still exists, but the instance does not fall back to it once the latest one
    // is gone.
    EXPECT_EQ(VfxBank::Instance(), nullptr);
}

} // namespace
