/*
 * Builds small state machines in code, plays them on the fixture's animator and checks which state
 * is current, how far it has run and what the parameters hold. Each test adds parameters,
 * clip-backed states and transitions to a controller, hands it to the animator, steps frames and
 * reads the state back. Conditions are made from parameter names while the animator is addressed
 * by hash, so both must spell a name the same way. SetController comes before any parameter write,
 * and a write shows its effect on transitions in the next frame. Frame counts stand for time, at
 * 60 frames per second.
 */
#include "AnimationTestSupport.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Hashed once at start-up, before any fixture exists. A test still has to add the parameter of
// that name to its own controller, or the id is unknown to the animator.
const int Param_Go = Animator::StringToHash("Go");
const int Param_Flag = Animator::StringToHash("Flag");
const int Param_Count = Animator::StringToHash("Count");
const int Param_Amount = Animator::StringToHash("Amount");

// The clip carries no events, only a length and a loop flag, because these tests watch nothing but
// the state clock.
std::shared_ptr<AnimationClip> Clip(const char* name, float length, bool loop) {
    return std::make_shared<AnimationClip>(name, length, loop);
}

TEST_F(AnimatorTest, TriggerIsConsumedByTheTransitionThatUsesIt) {
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("Go", AnimatorParameterType::Trigger);
    const int a = c->AddState("A", Clip("A", 1.0f, true));
    const int b = c->AddState("B", Clip("B", 1.0f, true));
    // Both directions wait for the same trigger, so a trigger that outlived its first use would
    // send B straight back to A.
    c->AddTransition(a, {.destination = b, .conditions = {c->Condition("Go", ConditionMode::If)}});
    c->AddTransition(b, {.destination = a, .conditions = {c->Condition("Go", ConditionMode::If)}});
    animator->SetController(c);

    animator->SetTrigger(Param_Go);
    Frames(1);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("B"));
    // The odd count matters: with a trigger that stayed set and one move per frame, three frames
    // would go A, B, A and be noticed, while two or four would end in B again and hide it.
    Frames(3); // consumed: B does not bounce back
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("B"));

    // No frame runs between set and reset, so the transition from B to A never sees the trigger.
    animator->SetTrigger(Param_Go);
    animator->ResetTrigger(Param_Go);
    Frames(1);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("B"));
}

TEST_F(AnimatorTest, TriggerNoTransitionUsesStaysSetUntilOneDoes) {
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("Go", AnimatorParameterType::Trigger);
    const int wait = c->AddState("Wait", Clip("Wait", 0.5f, false));
    const int ready = c->AddState("Ready", Clip("Ready", 1.0f, true));
    const int done = c->AddState("Done", Clip("Done", 1.0f, true));
    // Exit time is a fraction of the clip, so 1.0 means the end of the 0.5 s clip, or 30 frames.
    // There is no condition here, so taking this transition leaves Go set.
    c->AddTransition(wait, {.destination = ready, .hasExitTime = true, .exitTime = 1.0f});
    c->AddTransition(ready,
                     {.destination = done, .conditions = {c->Condition("Go", ConditionMode::If)}});
    animator->SetController(c);

    animator->SetTrigger(Param_Go);
    // 10 frames are 0.167 s, a third of the way through Wait. Go is already set, but the
    // transition out of Wait does not ask for it.
    Frames(10);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Wait"));
    // 50 frames in all: Wait uses 30, which leaves 20 for Ready to take its transition.
    Frames(40); // Wait ends at 0.5 s; Ready then takes the waiting trigger
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Done"));
}

// One row of the condition table. Threshold and value are floats for every parameter kind, so one
// row type serves them all; the test converts the value before writing it.
struct ConditionCase {
    const char* label;
    AnimatorParameterType type;
    ConditionMode mode;
    float threshold;
    float value; // written with the setter of the parameter's kind
    bool fires;
};

// WithParamInterface adds only GetParam. TestWithParam would bring in a second testing::Test base
// beside the one the fixture already has.
class ConditionTest : public AnimatorTest, public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(ConditionTest, TransitionFiresExactlyWhenItsConditionHolds) {
    const ConditionCase& k = GetParam();
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("Flag", AnimatorParameterType::Bool);
    c->AddParameter("Count", AnimatorParameterType::Int);
    c->AddParameter("Amount", AnimatorParameterType::Float);
    // All three parameters exist in every case, but the condition reads just the one that matches
    // the row's kind. The switch below must pick the same one, or the value would go to a
    // parameter the condition ignores.
    const char* name = k.type == AnimatorParameterType::Int     ? "Count"
                       : k.type == AnimatorParameterType::Float ? "Amount"
                                                                : "Flag";
    const int from = c->AddState("From", Clip("From", 1.0f, true));
    // To has no way out, so once entered it stays current.
    const int to = c->AddState("To", Clip("To", 1.0f, true));
    c->AddTransition(from,
                     {.destination = to, .conditions = {c->Condition(name, k.mode, k.threshold)}});
    animator->SetController(c);

    switch (k.type) {
    case AnimatorParameterType::Bool:
        animator->SetBool(Param_Flag, k.value != 0.0f);
        break;
    case AnimatorParameterType::Int:
        // The table's int rows hold whole numbers, so the cast loses nothing: 3.0f becomes 3.
        animator->SetInteger(Param_Count, int(k.value));
        break;
    // In this table only the float rows get here.
    default:
        animator->SetFloat(Param_Amount, k.value);
        break;
    }
    Frames(1);
    // Comparing with the expected flag checks both directions: a row with fires false fails if the
    // transition is taken. The label names the row in the failure message.
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).IsName("To"), k.fires) << k.label;
}

// The ordering modes are tried at the bound and just past it, since both are strict: with
// threshold 2, Greater refuses 2 and accepts 3. The float bound 0.5 is exact in binary, so
// rounding cannot tip the at-bound rows.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, ConditionTest,
    ::testing::Values(
        ConditionCase{"bool if, set", AnimatorParameterType::Bool, ConditionMode::If, 0, 1, true},
        ConditionCase{"bool if, clear", AnimatorParameterType::Bool, ConditionMode::If, 0, 0,
                      false},
        ConditionCase{"bool ifNot, clear", AnimatorParameterType::Bool, ConditionMode::IfNot, 0, 0,
                      true},
        ConditionCase{"bool ifNot, set", AnimatorParameterType::Bool, ConditionMode::IfNot, 0, 1,
                      false},
        ConditionCase{"int > at bound", AnimatorParameterType::Int, ConditionMode::Greater, 2, 2,
                      false},
        ConditionCase{"int > above", AnimatorParameterType::Int, ConditionMode::Greater, 2, 3,
                      true},
        ConditionCase{"int < at bound", AnimatorParameterType::Int, ConditionMode::Less, 2, 2,
                      false},
        ConditionCase{"int < below", AnimatorParameterType::Int, ConditionMode::Less, 2, 1, true},
        ConditionCase{"int ==", AnimatorParameterType::Int, ConditionMode::Equals, 4, 4, true},
        ConditionCase{"int == other", AnimatorParameterType::Int, ConditionMode::Equals, 4, 3,
                      false},
        ConditionCase{"int !=", AnimatorParameterType::Int, ConditionMode::NotEqual, 4, 3, true},
        ConditionCase{"int != same", AnimatorParameterType::Int, ConditionMode::NotEqual, 4, 4,
                      false},
        ConditionCase{"float > at bound", AnimatorParameterType::Float, ConditionMode::Greater,
                      0.5f, 0.5f, false},
        ConditionCase{"float > above", AnimatorParameterType::Float, ConditionMode::Greater, 0.5f,
                      0.51f, true},
        ConditionCase{"float < below", AnimatorParameterType::Float, ConditionMode::Less, 0.5f,
                      0.49f, true},
        ConditionCase{"float < at bound", AnimatorParameterType::Float, ConditionMode::Less, 0.5f,
                      0.5f, false}));

TEST_F(AnimatorTest, UnknownIdsAndMismatchedKindsAreIgnored) {
    auto c = std::make_shared<AnimatorController>();
    // Defaults are given as floats whatever the kind: 1.0 reads back as true here, and 3.0 as the
    // integer 3 below.
    c->AddParameter("Flag", AnimatorParameterType::Bool, 1.0f);
    c->AddParameter("Count", AnimatorParameterType::Int, 3.0f);
    c->AddState("Only", Clip("Only", 1.0f, true));
    animator->SetController(c);

    // No frame has run yet, so the defaults must be in place as soon as the controller is set.
    EXPECT_TRUE(animator->GetBool(Param_Flag)); // defaults from the controller
    EXPECT_EQ(animator->GetInteger(Param_Count), 3);
    // Either of these two writes would clear Flag if it were converted to a bool, which is why
    // Flag starts out true.
    animator->SetFloat(Param_Flag, 0.0f);  // wrong kind
    animator->SetInteger(Param_Flag, 0);   // wrong kind
    // This controller never adds Amount. The write must not create it, so the read below still
    // gives false.
    animator->SetBool(Param_Amount, true); // unknown
    EXPECT_TRUE(animator->GetBool(Param_Flag));
    EXPECT_FALSE(animator->GetBool(Param_Amount));
    // Reading an int parameter as a float gives 0, not its value 3 converted.
    EXPECT_EQ(animator->GetFloat(Param_Count), 0.0f);
}

TEST_F(AnimatorTest, NormalisedTimeCountsLoopsAndKeepsCountingPastAOneShotsEnd) {
    auto c = std::make_shared<AnimatorController>();
    c->AddState("Loop", Clip("Loop", 0.5f, true));
    c->AddState("Once", Clip("Once", 0.5f, false));
    // Nothing names a start state; play begins in the first state added, here Loop.
    animator->SetController(c);

    Frames(75); // 1.25 s
    AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    // The whole part counts finished loops and the fraction is the place in the current one: 1.25
    // s / 0.5 s = 2.5, so two loops and a half.
    EXPECT_NEAR(info.normalizedTime, 2.5f, 1e-3f);
    EXPECT_FLOAT_EQ(info.length, 0.5f);
    EXPECT_TRUE(info.loop);

    animator->Play("Once");
    // Read before the next frame: Play switches the state at once and starts it from zero.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f, 1e-6f);
    Frames(30);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.0f, 1e-3f);
    // 75 frames since Play, so the same 2.5 as the loop. A one-shot with no transition out stays
    // current and its clock runs on.
    Frames(45);
    info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Once"));
    EXPECT_NEAR(info.normalizedTime, 2.5f, 1e-3f);
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(1).shortNameHash, 0); // no other layers
}

TEST_F(AnimatorTest, SpeedMultiplierParameterScalesTheStateLive) {
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("Amount", AnimatorParameterType::Float, 1.0f);
    // The state's own speed is 2, and the current value of Amount multiplies it.
    c->AddState("Spin", Clip("Spin", 1.0f, true), 2.0f, "Amount");
    animator->SetController(c);

    animator->SetFloat(Param_Amount, 1.5f);
    Frames(30); // 0.5 s × 2 × 1.5
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.5f, 1e-3f);
    // The reported speed already includes the parameter: 2 × 1.5 = 3.
    EXPECT_FLOAT_EQ(animator->GetCurrentAnimatorStateInfo(0).speed, 3.0f);
    // A multiplier of zero holds the state where it is; the time already run is kept.
    animator->SetFloat(Param_Amount, 0.0f);
    Frames(30);
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 1.5f, 1e-3f);
    // The animator's speed multiplies on top of the state's, so this second adds 1.0 to the 1.5
    // reached before.
    animator->SetSpeed(0.5f);
    animator->SetFloat(Param_Amount, 1.0f);
    Frames(60); // 1 s × 0.5 × 2
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 2.5f, 1e-3f);
}

TEST_F(AnimatorTest, ExitTimeOfAOneShotWaitsForTheEndOfThePlay) {
    auto c = std::make_shared<AnimatorController>();
    const int jump = c->AddState("Jump", Clip("Jump", 0.5f, false));
    const int land = c->AddState("Land", Clip("Land", 1.0f, true));
    c->AddTransition(jump, {.destination = land, .hasExitTime = true, .exitTime = 1.0f});
    animator->SetController(c);

    // 29 frames are 0.483 s, or 0.967 of the clip, one frame short of the exit time.
    Frames(29);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Jump"));
    Frames(1); // 0.5 s
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Land"));
}

TEST_F(AnimatorTest, ExitTimeOfALoopIsReachedEveryLoopAndAcrossItsEnd) {
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("Flag", AnimatorParameterType::Bool);
    const int skate = c->AddState("Skate", Clip("Skate", 1.0f, true));
    const int stop = c->AddState("Stop", Clip("Stop", 1.0f, true));
    c->AddTransition(skate, {.destination = stop,
                             .conditions = {c->Condition("Flag", ConditionMode::If)},
                             .hasExitTime = true,
                             .exitTime = 0.8f});
    animator->SetController(c);

    // The exit point at 0.8 has gone by once with Flag clear, so that pass was not taken.
    Frames(72); // 1.2 s: second loop, before its exit point
    animator->SetBool(Param_Flag, true);
    // Flag is set and the total time is past 0.8, yet the state must wait: at 1.7 the second loop
    // is only 0.7 through.
    Frames(30); // 1.7 s
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Skate"));
    Frames(6); // 1.8 s
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Stop"));

    // One long frame from 0.75 to 1.05 steps over the exit point and the loop's end.
    animator->Play("Skate", 0.75f);
    // Flag is still set. The frame ends 0.05 into the next loop, so a check of the end position
    // alone would miss the exit point at 0.8.
    engine.RunFrame(0.3f);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Stop"));
}

TEST_F(AnimatorTest, AnyStateTransitionSkipsItsOwnDestinationUnlessAllowed) {
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("Go", AnimatorParameterType::Trigger);
    c->AddParameter("Flag", AnimatorParameterType::Bool);
    c->AddState("Idle", Clip("Idle", 1.0f, true));
    const int dance = c->AddState("Dance", Clip("Dance", 1.0f, true));
    const int fall = c->AddState("Fall", Clip("Fall", 1.0f, true));
    // canTransitionToSelf is left out here and set on the Dance transition below; the test
    // compares the two.
    c->AddTransition(
        AnimatorController::kAnyState,
        {.destination = fall, .conditions = {c->Condition("Flag", ConditionMode::If)}});
    c->AddTransition(AnimatorController::kAnyState,
                     {.destination = dance,
                      .conditions = {c->Condition("Go", ConditionMode::If)},
                      .canTransitionToSelf = true});
    animator->SetController(c);

    animator->SetTrigger(Param_Go);
    Frames(30);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Dance"));
    animator->SetTrigger(Param_Go); // restarts the dance
    Frames(1);
    // A state entered during a frame ends that frame at time zero, so a restart shows as 0 instead
    // of about half a second.
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.0f, 1e-6f);

    animator->SetBool(Param_Flag, true);
    Frames(30); // the bool holds on, but Fall does not restart itself
    const AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.IsName("Fall"));
    // The first of the 30 frames enters Fall at zero and the other 29 advance it. Restarting on
    // every frame would keep it at 0.
    EXPECT_NEAR(info.normalizedTime, 29.0f / 60.0f, 1e-3f);
}

TEST_F(AnimatorTest, OnlyAnyStateTransitionsInterruptACrossFade) {
    auto c = std::make_shared<AnimatorController>();
    c->AddParameter("Go", AnimatorParameterType::Trigger);
    c->AddParameter("Flag", AnimatorParameterType::Bool);
    const int idle = c->AddState("Idle", Clip("Idle", 1.0f, true));
    const int skate = c->AddState("Skate", Clip("Skate", 1.0f, true));
    const int back = c->AddState("Back", Clip("Back", 1.0f, true));
    const int jump = c->AddState("Jump", Clip("Jump", 1.0f, false));
    c->AddTransition(idle, {.destination = skate,
                            .conditions = {c->Condition("Flag", ConditionMode::If)},
                            .duration = 0.5f});
    // Its condition already holds when the fade to Skate begins, so only the running fade keeps it
    // from being taken.
    c->AddTransition(
        skate, {.destination = back, .conditions = {c->Condition("Flag", ConditionMode::If)}});
    c->AddTransition(AnimatorController::kAnyState,
                     {.destination = jump,
                      .conditions = {c->Condition("Go", ConditionMode::If)},
                      .duration = 0.1f});
    animator->SetController(c);

    animator->SetBool(Param_Flag, true);
    // 10 frames are 0.167 s, well inside the 0.5 fade. During a fade the state being left is
    // current and the one being entered is next.
    Frames(10); // fading Idle -> Skate; Skate's own transition waits for the fade
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("Skate"));
    animator->SetTrigger(Param_Go);
    Frames(1);
    // The interrupted fade's target becomes the state to fade from, so Skate moves from next to
    // current and Idle drops out.
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Skate"));
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("Jump"));
    // A trigger can be read as a bool, true while it waits to be used.
    EXPECT_FALSE(animator->GetBool(Param_Go)); // consumed
}

} // namespace
