/*
 * Checks the poses an animator writes to transforms against values worked out by hand. Each test
 * builds clips in code, hands them to the fixture's animator through a controller and steps whole
 * frames, so elapsed time is the frame count over 60. Between them the tests cover binding bones
 * by path, cross-fades, float channels and the point in a frame at which the pose is written.
 */
#include "AnimationTestSupport.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Has to spell the same name as the trigger the controllers below declare, since SetTrigger is
// given only this hash.
const int Param_Go = Animator::StringToHash("Go");

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// A clip that holds bone `path` at local x = `x` all through.
std::shared_ptr<AnimationClip> HoldX(const char* name, const char* path, float x) {
    // One key is enough: with no second key there is nothing to interpolate towards, so x is the
    // same at each time.
    auto clip = std::make_shared<AnimationClip>(name, 1.0f, true);
    clip->AddPositionKey(path, 0.0f, Vector3(x, 0.0f, 0.0f));
    return clip;
}

TEST_F(AnimatorTest, BonesBuiltAfterTheControllerWasSetAreFoundByPath) {
    auto clip = std::make_shared<AnimationClip>("Turn", 1.0f, false);
    clip->AddRotationKey("Hips/Spine", 0.0f, Vector3(0.0f));
    // The angles are interpolated as angles, so 0.25 s gives 720 * 0.25 = 180 degrees. Blending
    // the two end rotations would show no motion, since 0 and 720 degrees are the same
    // orientation.
    clip->AddRotationKey("Hips/Spine", 1.0f, Vector3(0.0f, 720.0f, 0.0f)); // two turns
    clip->AddPositionKey("Hips", 0.0f, Vector3(0.0f, 1.0f, 0.0f));
    clip->AddPositionKey("Hips", 1.0f, Vector3(0.0f, 2.0f, 0.0f));
    // Set while the actor has no children yet, so paths resolved once at this point would find
    // neither bone.
    animator->SetController(SingleState(clip));

    GameObject* hips = GameObject::Create("Hips", &actor->GetTransform());
    GameObject* spine = GameObject::Create("Spine", &hips->GetTransform());
    Frames(15); // 0.25 s: 180° into the spin, a quarter of the rise
    ExpectNear(hips->GetTransform().LocalPosition(), Vector3(0.0f, 1.25f, 0.0f));
    EXPECT_NEAR(AngleBetween(spine->GetTransform().LocalRotation(), AngleAxis(180.0f, kVectorUp)),
                0.0f, 0.5f);
    Frames(15); // 360°
    EXPECT_NEAR(AngleBetween(spine->GetTransform().LocalRotation(), IdentityRotation()), 0.0f,
                0.5f);
}

TEST_F(AnimatorTest, MissingBonesWarnOncePerClipAndTheRestStillPlays) {
    // Opened before the controller is set, so that a warning given while binding is caught too.
    WarningLog warnings;
    GameObject* arm = GameObject::Create("Arm", &actor->GetTransform());
    auto clip = HoldX("Wave", "Arm", 3.0f);
    clip->AddPositionKey("Arm/Hand", 0.0f, Vector3(1.0f));
    clip->AddPositionKey("Tail", 0.0f, Vector3(1.0f));
    animator->SetController(SingleState(clip));

    Frames(60);
    // Stops the test on failure because the next lines index the first entry. Two missing bones
    // over sixty frames share one line.
    ASSERT_EQ(warnings.lines.size(), 1u);
    EXPECT_NE(warnings.lines[0].find("\"Arm/Hand\", \"Tail\""), std::string::npos);
    EXPECT_NE(warnings.lines[0].find("Wave"), std::string::npos);
    EXPECT_FLOAT_EQ(arm->GetTransform().LocalPosition().x, 3.0f);
}

TEST_F(AnimatorTest, CrossFadeBlendsLinearlyOverItsDurationFromSourceToDestination) {
    GameObject* bone = GameObject::Create("Bone", &actor->GetTransform());
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("Go", AnimatorParameterType::Trigger);
    const int a = c->AddState("A", HoldX("A", "Bone", 0.0f));
    const int b = c->AddState("B", HoldX("B", "Bone", 10.0f));
    c->AddTransition(a, {.destination = b,
                         .conditions = {c->Condition("Go", ConditionMode::If)},
                         .duration = 0.5f});
    animator->SetController(c);
    Frames(1);

    animator->SetTrigger(Param_Go);
    Frames(1); // the fade begins: weight 0
    EXPECT_TRUE(animator->IsInTransition(0));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("A"));
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("B"));
    EXPECT_NEAR(bone->GetTransform().LocalPosition().x, 0.0f, 1e-4f);
    // Frames are counted from the start of the fade: steps of 6, 9 and 9 reach 6, 15 and 24 of 30,
    // where x should be 2, 5 and 8.
    for (const int frame : {6, 15, 24}) {
        Frames(frame == 6 ? 6 : 9);
        EXPECT_NEAR(bone->GetTransform().LocalPosition().x, 10.0f * frame / 30.0f, 1e-3f)
            << "after " << frame << " frames of fading";
    }
    Frames(6);
    EXPECT_FALSE(animator->IsInTransition(0));
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("B"));
    EXPECT_FLOAT_EQ(bone->GetTransform().LocalPosition().x, 10.0f);
}

TEST_F(AnimatorTest, ChannelOnlyOneSideAnimatesFadesFromItsRestPose) {
    GameObject* bone = GameObject::Create("Bone", &actor->GetTransform());
    // Set before the controller so that 2 is the scale the bone rests at; B has no scale key and
    // fades towards it.
    bone->GetTransform().SetLocalScale(Vector3(2.0f));
    auto pop = std::make_shared<AnimationClip>("Pop", 1.0f, true);
    pop->AddScaleKey("Bone", 0.0f, Vector3(4.0f));
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("Go", AnimatorParameterType::Trigger);
    const int a = c->AddState("A", pop);
    const int b = c->AddState("B", HoldX("B", "Bone", 1.0f));
    c->AddTransition(a, {.destination = b,
                         .conditions = {c->Condition("Go", ConditionMode::If)},
                         .duration = 1.0f});
    animator->SetController(c);
    Frames(1);
    animator->SetTrigger(Param_Go);
    // One frame starts the fade at weight 0 and 30 more cover half of its 60. Scale goes from the
    // clip's 4 to the rest 2, giving 3; x goes from the rest 0 to 1, giving 0.5.
    Frames(31); // half-way
    ExpectNear(bone->GetTransform().LocalScale(), Vector3(3.0f));
    EXPECT_NEAR(bone->GetTransform().LocalPosition().x, 0.5f, 1e-3f);
}

TEST_F(AnimatorTest, PlainObjectClipMovesItselfAndExposesItsFloatChannel) {
    // A score pop-up: rises, grows and fades out over one play.
    auto clip = std::make_shared<AnimationClip>("PopUp", 1.0f, false);
    clip->AddPositionKey("", 0.0f, Vector3(0.0f));
    clip->AddPositionKey("", 1.0f, Vector3(0.0f, 2.0f, 0.0f));
    clip->AddScaleKey("", 0.0f, Vector3(1.0f));
    clip->AddScaleKey("", 1.0f, Vector3(1.5f));
    clip->AddFloatKey("alpha", 0.0f, 1.0f);
    clip->AddFloatKey("alpha", 1.0f, 0.0f);
    animator->SetController(SingleState(clip));

    Frames(30);
    ExpectNear(actor->GetTransform().LocalPosition(), Vector3(0.0f, 1.0f, 0.0f));
    ExpectNear(actor->GetTransform().LocalScale(), Vector3(1.25f));
    EXPECT_NEAR(animator->GetCurveValue("alpha"), 0.5f, 1e-3f);
    // 90 frames in all are 1.5 s, past the clip's 1 s, so the values must stay at the last keys
    // instead of starting over.
    Frames(60);
    EXPECT_NEAR(animator->GetCurveValue("alpha"), 0.0f, 1e-6f);
    EXPECT_EQ(animator->GetCurveValue("unknown"), 0.0f);
    ExpectNear(actor->GetTransform().LocalPosition(), Vector3(0.0f, 2.0f, 0.0f));
}

TEST_F(AnimatorTest, LateCallsSeeThisFramesPoseAndSwitchedOffBonesStayPut) {
    struct LateReader : Component {
        // The clip rises one unit per frame, so after two frames a LateUpdate that ran before the
        // pose was written would see 1, not 2.
        void LateUpdate() override { seen = GetTransform().LocalPosition().y; }
        float seen = -1.0f;
    };
    auto clip = std::make_shared<AnimationClip>("Rise", 1.0f, false);
    clip->AddPositionKey("", 0.0f, Vector3(0.0f));
    clip->AddPositionKey("", 1.0f, Vector3(0.0f, 60.0f, 0.0f));
    animator->SetController(SingleState(clip));
    auto* reader = actor->AddComponent<LateReader>();

    Frames(2);
    EXPECT_NEAR(reader->seen, 2.0f, 1e-3f);
    animator->SetEnabled(false);
    actor->GetTransform().SetLocalPosition(Vector3(5.0f)); // e.g. physics took over
    Frames(10);
    ExpectNear(actor->GetTransform().LocalPosition(), Vector3(5.0f));
}

} // namespace
