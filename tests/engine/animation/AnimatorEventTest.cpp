/*
 * Checks which animation events reach which components, how often and in what order. Handlers are
 * registered by event name for a component class; as the animator's clock passes an event on its
 * clip, the components of the animator's object that have a handler for that name are called. The
 * probes record those calls, and the tests compare the record after stepping frames of normal,
 * long or extreme length. Other tests cover switching the animator off, late registration and
 * events without a handler.
 */
#include "AnimationTestSupport.h"
#include "engine/animation/AnimationEvents.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Notes every event it gets as "name" or "name:value".
class EventProbe : public Component {
public:
    void AnimEvent_Mark() { calls.push_back("Mark"); }
    void AnimEvent_Start() { calls.push_back("Start"); }
    void AnimEvent_End() { calls.push_back("End"); }
    // The value is cut to a whole number to keep the text short, so 7.0 is noted as "Score:7".
    void AnimEvent_Score(float value) { calls.push_back("Score:" + std::to_string(int(value))); }
    int Count(const std::string& call) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), call));
    }
    std::vector<std::string> calls;
};

// A second class with a handler of the same name.
class OtherProbe : public Component {
public:
    // The method's name plays no part in the lookup; it is registered below as the handler of
    // "AnimEvent_Score".
    void OnScore(float value) { total += value; }
    float total = 0.0f;
};

// Registers nothing: must not receive anything.
class Bystander : public Component {};

class AnimatorEventTest : public AnimatorTest {
protected:
    // The base constructor has already made the actor, so the probe can be added here. GoogleTest
    // builds a new fixture for each test and so repeats these registrations; the tests count calls
    // exactly, so an event must still call a handler once.
    AnimatorEventTest() {
        AnimationEvents::Register<EventProbe>("AnimEvent_Mark", &EventProbe::AnimEvent_Mark);
        AnimationEvents::Register<EventProbe>("AnimEvent_Start", &EventProbe::AnimEvent_Start);
        AnimationEvents::Register<EventProbe>("AnimEvent_End", &EventProbe::AnimEvent_End);
        AnimationEvents::Register<EventProbe>("AnimEvent_Score", &EventProbe::AnimEvent_Score);
        AnimationEvents::Register<OtherProbe>("AnimEvent_Score", &OtherProbe::OnScore);
        probe = actor->AddComponent<EventProbe>();
    }
    EventProbe* probe = nullptr;
};

TEST_F(AnimatorEventTest, OneShotClipFiresEachEventOnceIncludingStartAndEnd) {
    auto clip = std::make_shared<AnimationClip>("Once", 1.0f, false);
    // Added last event first, since firing order must follow the events' times and not the order
    // of adding.
    clip->AddEvent(1.0f, "AnimEvent_End");
    clip->AddEvent(0.0f, "AnimEvent_Start");
    clip->AddEvent(0.5f, "AnimEvent_Mark");
    animator->SetController(SingleState(clip));

    // The first frame covers the time from 0 to 1/60 s and includes its starting point, or the
    // event at 0 would be lost.
    Frames(1);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Start"}));
    Frames(150); // well past the end: the state keeps counting, nothing fires again
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Start", "Mark", "End"}));
}

TEST_F(AnimatorEventTest, FrameThatSkipsSeveralEventsFiresThemAllInOrder) {
    auto clip = std::make_shared<AnimationClip>("Skip", 1.0f, false);
    clip->AddEvent(0.30f, "AnimEvent_Score", 3.0f);
    clip->AddEvent(0.10f, "AnimEvent_Score", 1.0f);
    clip->AddEvent(0.20f, "AnimEvent_Score", 2.0f);
    animator->SetController(SingleState(clip));

    engine.RunFrame(0.25f);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Score:1", "Score:2"}));
    // This frame runs from 0.25 to 0.5 and finds only the event at 0.30; the two before it must
    // not fire again.
    engine.RunFrame(0.25f);
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Score:1", "Score:2", "Score:3"}));
}

TEST_F(AnimatorEventTest, LoopingClipFiresOncePerLoopAlsoAtItsEnd) {
    auto clip = std::make_shared<AnimationClip>("Loop", 1.0f, true);
    clip->AddEvent(0.0f, "AnimEvent_Start");
    clip->AddEvent(0.5f, "AnimEvent_Mark");
    clip->AddEvent(1.0f, "AnimEvent_End");
    animator->SetController(SingleState(clip));

    // The marks fall at 0.5, 1.5 and 2.5. Stopping at 2.58 keeps clear of both 2.5 and 3.0, so
    // rounding in the frame steps cannot change the counts.
    Frames(155); // 2.58 s: three starts (0, 1, 2), three marks, two ends (1, 2)
    EXPECT_EQ(probe->Count("Start"), 3);
    EXPECT_EQ(probe->Count("Mark"), 3);
    EXPECT_EQ(probe->Count("End"), 2);
}

TEST_F(AnimatorEventTest, FrameSpanningSeveralLoopsFiresOncePerLoop) {
    auto clip = std::make_shared<AnimationClip>("Short", 0.25f, true);
    clip->AddEvent(0.1f, "AnimEvent_Mark");
    animator->SetController(SingleState(clip));
    animator->SetSpeed(60.0f); // one second of clip per 60 Hz frame: four loops

    Frames(1);
    EXPECT_EQ(probe->Count("Mark"), 4);
    // The count is a running total: four more loops bring it from 4 to 8.
    Frames(1);
    EXPECT_EQ(probe->Count("Mark"), 8);
}

TEST_F(AnimatorEventTest, AClockPastDoublePrecisionStillEndsItsFrame) {
    // Past 2^53 seconds a clip's loop count no longer changes by one: the frame fires a bounded
    // number of loops and returns.
    auto clip = std::make_shared<AnimationClip>("Short", 0.25f, true);
    clip->AddEvent(0.1f, "AnimEvent_Mark");
    animator->SetController(SingleState(clip));
    // One frame now advances about 1.7e16 s, beyond 2^53 (about 9.0e15), so the very first frame
    // is in the range where adding one loop may change nothing.
    animator->SetSpeed(1e18f);

    Frames(3);
    EXPECT_GT(probe->Count("Mark"), 0);
    // Each frame may fire at most 257 loops, which makes 771 over the three frames.
    EXPECT_LE(probe->Count("Mark"), 3 * 257);
}

TEST_F(AnimatorEventTest, SwitchedOffAnimatorFiresNothingAndResumesWhereItStopped) {
    auto clip = std::make_shared<AnimationClip>("Once", 1.0f, false);
    clip->AddEvent(0.5f, "AnimEvent_Mark");
    animator->SetController(SingleState(clip));
    Frames(6); // 0.1 s

    animator->SetEnabled(false);
    // A full second would carry the clip past the mark at 0.5 if the clock still ran.
    Frames(60);
    EXPECT_TRUE(probe->calls.empty());
    EXPECT_NEAR(animator->GetCurrentAnimatorStateInfo(0).normalizedTime, 0.1f, 1e-4f);

    // The object goes inactive before the animator is enabled again, so no frame sees both on. An
    // enabled animator on an inactive object must stand still too.
    actor->SetActive(false);
    animator->SetEnabled(true);
    Frames(60);
    EXPECT_TRUE(probe->calls.empty());

    actor->SetActive(true);
    // Half a second on from 0.1 reaches 0.6, so the mark at 0.5 is passed just once.
    Frames(30);
    EXPECT_EQ(probe->Count("Mark"), 1);
}

TEST_F(AnimatorEventTest, EventReachesEveryRegisteredComponentOfTheObjectOnly) {
    auto* other = actor->AddComponent<OtherProbe>();
    actor->AddComponent<Bystander>();
    // The child has a probe with the same handler, so an event passed down the hierarchy would
    // show up in its calls.
    GameObject* child = GameObject::Create("Child", &actor->GetTransform());
    auto* childProbe = child->AddComponent<EventProbe>();

    auto clip = std::make_shared<AnimationClip>("Score", 1.0f, false);
    clip->AddEvent(0.0f, "AnimEvent_Score", 7.0f);
    animator->SetController(SingleState(clip));
    Frames(1);

    EXPECT_EQ(probe->calls, (std::vector<std::string>{"Score:7"}));
    EXPECT_FLOAT_EQ(other->total, 7.0f);
    EXPECT_TRUE(childProbe->calls.empty());
}

TEST_F(AnimatorEventTest, HandlerRegisteredAfterTheClipWasBuiltIsCalled) {
    auto clip = std::make_shared<AnimationClip>("Late", 1.0f, false);
    // The name has no handler yet, so the clip has to accept it as it is.
    clip->AddEvent(0.0f, "AnimEvent_RegisteredLate");
    AnimationEvents::Register<OtherProbe>("AnimEvent_RegisteredLate", &OtherProbe::OnScore);
    auto* other = actor->AddComponent<OtherProbe>();
    clip->AddEvent(0.1f, "AnimEvent_RegisteredLate", 2.0f);
    animator->SetController(SingleState(clip));
    // 10 frames reach 0.167 s, past the second event at 0.1.
    Frames(10);
    EXPECT_FLOAT_EQ(other->total, 2.0f);
}

TEST_F(AnimatorEventTest, UnhandledEventWarnsOnceNotEveryLoop) {
    // Created before the clip, so a warning from any later step is caught. Its destructor removes
    // the listener when the test ends.
    WarningLog warnings;
    auto clip = std::make_shared<AnimationClip>("Loop", 0.1f, true);
    clip->AddEvent(0.05f, "AnimEvent_Nobody");
    animator->SetController(SingleState(clip));
    // One second is ten loops of the 0.1 s clip, so the event is passed about ten times for a
    // single warning.
    Frames(60);
    // ASSERT stops the test here if there is no warning, because the next line reads the first
    // entry.
    ASSERT_EQ(warnings.lines.size(), 1u);
    EXPECT_NE(warnings.lines[0].find("AnimEvent_Nobody"), std::string::npos);
}

TEST_F(AnimatorEventTest, HandlerThatSwitchesTheAnimatorOffStopsLaterEvents) {
    struct Stopper : Component {
        void Stop() {
            ++calls;
            // Switches the animator off from inside its own event call, while the frame still has
            // a later event to handle.
            GetComponent<Animator>()->SetEnabled(false);
        }
        int calls = 0;
    };
    AnimationEvents::Register<Stopper>("AnimEvent_Stop", &Stopper::Stop);
    auto* stopper = actor->AddComponent<Stopper>();
    auto clip = std::make_shared<AnimationClip>("Stop", 1.0f, false);
    clip->AddEvent(0.1f, "AnimEvent_Stop");
    clip->AddEvent(0.2f, "AnimEvent_Mark");
    animator->SetController(SingleState(clip));

    // This one frame spans both events, so the check must come between calls within a frame: the
    // mark at 0.2 is dropped although its time was reached.
    engine.RunFrame(0.3f);
    EXPECT_EQ(stopper->calls, 1);
    EXPECT_TRUE(probe->calls.empty());
}

} // namespace
