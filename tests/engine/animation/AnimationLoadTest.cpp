/*
 * Writes JSON clips and controllers into a temporary asset folder, loads them through
 * AnimationLibrary and checks either the playback or the error text. The library's cache and the
 * asset root outlast a single test, so the fixture sets them up and resets them. On a fault a load
 * returns null and fills `error`; a state speed out of range is milder, logging a warning while
 * the controller still loads.
 */
#include "../../TempFolder.h"
#include "AnimationTestSupport.h"
#include "engine/animation/AnimationEvents.h"
#include "engine/animation/AnimationLibrary.h"
#include "engine/core/Resources.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace engine;

namespace {

// An asset folder of its own in the temporary directory, with the cache emptied around it.
class AnimationLoadTest : public AnimatorTest {
protected:
    // The cache is emptied because tests reuse paths such as Anim/Bad.json: an entry left by an
    // earlier test would answer in place of the new file.
    AnimationLoadTest() : root(m_folder.Path()) {
        std::filesystem::create_directories(root / "Anim");
        Resources::SetAssetRoot(root.string());
        AnimationLibrary::ClearCache();
    }
    ~AnimationLoadTest() override {
        AnimationLibrary::ClearCache();
        Resources::SetAssetRoot("");
    }
    // The stream is a temporary that closes at the end of the statement, so the text is written
    // out before a load reads it. An existing file is overwritten; the target folder must exist,
    // which the constructor sees to for Anim.
    void Write(const std::string& relative, const std::string& text) {
        std::ofstream(root / relative) << text;
    }

    TempFolder m_folder; // made before `root`, removed after the cache lets go of it
    std::filesystem::path root;
};

// Position keys are [time, x, y, z], while a scale key has one value after its time. The events
// stand out of time order, 0.5 before 0.25, and both must still fire. The alpha curve falls from 1
// to 0, so at time t it is 1 - t.
const char* kSkateClip = R"({
  "length": 1.0, "loop": true,
  "tracks": [
    {"path": "", "position": [[0, 0, 0, 0], [1, 0, 2, 0]], "scale": [[0, 1], [1, 2]]},
    {"path": "Hips", "rotation": [[0, 0, 0, 0], [1, 0, 90, 0]]}
  ],
  "curves": [{"name": "alpha", "keys": [[0, 1], [1, 0]]}],
  "events": [{"time": 0.5, "function": "AnimEvent_Push"}, {"time": 0.25, "function": "AnimEvent_Gain", "float": 2.5}]
})";

// Idle is the default though Skate is listed first. The two name their clip with and without the
// .json ending, which must lead to one shared clip. Spin can be entered from any state, but only
// with Jumping set and JumpType equal to 1, and leaves once its clip has played through (exitTime
// 1.0).
const char* kController = R"({
  "parameters": [
    {"name": "isSkating", "type": "bool"},
    {"name": "Jumping", "type": "trigger"},
    {"name": "JumpType", "type": "int", "default": 0},
    {"name": "SpinSpeed", "type": "float", "default": 1.0}
  ],
  "defaultState": "Idle",
  "states": [
    {"name": "Skate", "clip": "Anim/Skate", "transitions": [
      {"to": "Idle", "conditions": [{"param": "isSkating", "value": false}], "duration": 0.2}]},
    {"name": "Idle", "clip": "Anim/Skate.json", "transitions": [
      {"to": "Skate", "conditions": [{"param": "isSkating"}]}]},
    {"name": "Spin", "clip": "Anim/Skate", "speedParameter": "SpinSpeed", "transitions": [
      {"to": "Idle", "exitTime": 1.0, "duration": 0.1}]}
  ],
  "anyStateTransitions": [
    {"to": "Spin", "conditions": [{"param": "Jumping"}, {"param": "JumpType", "op": "==", "value": 1}]}
  ]
})";

struct Receiver : Component {
    void Push() { ++pushes; }
    void Gain(float amount) { gained += amount; }
    int pushes = 0;
    float gained = 0.0f;
};

TEST_F(AnimationLoadTest, ControllerAndClipsLoadPlayAndAreCachedByPath) {
    Write("Anim/Skate.json", kSkateClip);
    Write("Anim/Skater.json", kController);
    AnimationEvents::Register<Receiver>("AnimEvent_Push", &Receiver::Push);
    AnimationEvents::Register<Receiver>("AnimEvent_Gain", &Receiver::Gain);

    std::string error;
    auto controller = AnimationLibrary::LoadController("Anim/Skater", error);
    ASSERT_NE(controller, nullptr) << error;
    EXPECT_EQ(AnimationLibrary::LoadController("Anim/Skater", error), controller);
    auto clip = AnimationLibrary::LoadClip("Anim/Skate", error);
    // The controller gets its clips through the same cache, so a later direct load yields the very
    // same object.
    EXPECT_EQ(controller->States()[0].clip, clip);
    EXPECT_EQ(clip->Name(), "Skate");
    EXPECT_EQ(controller->States()[1].clip, clip); // "Anim/Skate.json" is the same asset

    GameObject::Create("Hips", &actor->GetTransform());
    auto* receiver = actor->AddComponent<Receiver>();
    animator->SetController(controller);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Idle"));

    animator->SetBool(Animator::StringToHash("isSkating"), true);
    // The transition to Skate gives no duration, so one frame is enough to make it the current
    // state.
    Frames(1);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Skate"));
    // Thirty frames lead half a second into the 1 s clip: the events at 0.25 and 0.5 have each
    // fired once, and alpha stands halfway, at 0.5.
    Frames(30);
    EXPECT_EQ(receiver->pushes, 1);
    EXPECT_FLOAT_EQ(receiver->gained, 2.5f);
    EXPECT_NEAR(animator->GetCurveValue("alpha"), 0.5f, 1e-3f);

    // The any-state transition needs both conditions together; with JumpType still at its default
    // 0 the trigger alone would not start Spin.
    animator->SetInteger(Animator::StringToHash("JumpType"), 1);
    animator->SetFloat(Animator::StringToHash("SpinSpeed"), 2.0f);
    animator->SetTrigger(Animator::StringToHash("Jumping"));
    Frames(1);
    EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Spin"));
    Frames(30); // one play at double speed, then back to Idle through a fade
    // At speed 2 the 1 s clip needs 0.5 s, which is 30 frames. The 0.1 s fade is then under way,
    // so Idle is still the next state rather than the current one.
    EXPECT_TRUE(animator->GetNextAnimatorStateInfo(0).IsName("Idle"));
}

struct BrokenCase {
    const char* content;
    const char* expected; // the whole error after "Anim/Bad.json: "
};

class BrokenClipTest : public AnimationLoadTest,
                       public ::testing::WithParamInterface<BrokenCase> {};

// Compares the whole message, so a change of wording, field path or index in the loader has to be
// carried into the table below.
TEST_P(BrokenClipTest, NamesTheFileTheFieldAndTheReason) {
    Write("Anim/Bad.json", GetParam().content);
    std::string error;
    EXPECT_EQ(AnimationLibrary::LoadClip("Anim/Bad.json", error), nullptr);
    EXPECT_EQ(error, std::string("Anim/Bad.json: ") + GetParam().expected);
}

// Indices count from 0: tracks[0].rotation[1][0] is the time of the second key, which fails
// because 0 does not exceed the first key's 0. In the first case the faulty line has 13
// characters, so the word `tru` is found broken at column 14. Overflowing numbers lie beyond a
// double's range of about 1.8e308 and are caught while parsing, so [1e999] reports its number and
// not that the document must be an object.
INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenClipTest,
    ::testing::Values(
        BrokenCase{"{\n  \"length\": 1,\n  \"loop\": tru\n}",
                   "(document): not valid JSON at line 3, column 14"},
        BrokenCase{"[1, 2]", "(document): must be an object"},
        BrokenCase{R"({"loop": true})", "length: is missing"},
        BrokenCase{R"({"length": "1"})", "length: must be a number"},
        BrokenCase{R"({"length": 0})", "length: must be above 0.001 seconds"},
        BrokenCase{R"({"length": 1, "lenght": 2})", "lenght: unknown field"},
        BrokenCase{R"({"length": 1, "tracks": [{"path": "A", "postion": []}]})",
                   "tracks[0].postion: unknown field"},
        BrokenCase{R"({"length": 1, "tracks": [{"path": "A"}]})",
                   "tracks[0]: needs position, rotation or scale keys"},
        BrokenCase{R"({"length": 1, "tracks": [{"rotation": [[0, 0, 0, 0]]}]})",
                   "tracks[0].path: is missing"},
        BrokenCase{
            R"({"length": 1, "tracks": [{"path": "A", "rotation": [[0, 0, 0, 0], [0, 1, 1, 1]]}]})",
            "tracks[0].rotation[1][0]: times must increase from key to key"},
        BrokenCase{R"({"length": 1, "tracks": [{"path": "A", "position": [[0, 0, 0]]}]})",
                   "tracks[0].position[0]: must be [time, x, y, z]"},
        BrokenCase{R"({"length": 1, "tracks": [{"path": "A", "scale": [[2, 1]]}]})",
                   "tracks[0].scale[0][0]: time must lie between 0 and the clip's length"},
        BrokenCase{
            R"({"length": 1, "tracks": [{"path": "A", "scale": [[0, 1]]}, {"path": "A", "scale": [[0, 1]]}]})",
            "tracks[1].path: \"A\" has a track already"},
        BrokenCase{R"({"length": 1, "curves": [{"name": "alpha", "keys": [[0]]}]})",
                   "curves[0].keys[0]: must be [time, value]"},
        BrokenCase{R"({"length": 1, "events": [{"time": 0.5}]})", "events[0].function: is missing"},
        BrokenCase{R"({"length": 1, "events": [{"time": 1.5, "function": "F"}]})",
                   "events[0].time: must lie between 0 and the clip's length"},
        BrokenCase{R"({"length": 1, "events": [{"time": 0.5, "function": "F", "float": "x"}]})",
                   "events[0].float: must be a number"},
        // Numbers beyond a double are the library's own fault, named at their place.
        BrokenCase{R"({"length": 1e400})", "length: number overflow parsing '1e400'"},
        BrokenCase{R"({"length": 1, "tracks": [{"path": "A", "position": [[0, 1, -1e400, 0]]}]})",
                   "tracks[0].position[0][2]: number overflow parsing '-1e400'"},
        BrokenCase{R"([1e999])", "[0]: number overflow parsing '1e999'"}));

class BrokenControllerTest : public AnimationLoadTest,
                             public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenControllerTest, NamesTheFileTheFieldAndTheReason) {
    // Clip.json is the valid clip that controllers in the table refer to, and NoLength.json a
    // broken one whose error has to be passed up. Both must exist before the load.
    Write("Anim/Clip.json", R"({"length": 1})");
    Write("Anim/NoLength.json", R"({"loop": true})");
    Write("Anim/Bad.json", GetParam().content);
    std::string error;
    EXPECT_EQ(AnimationLibrary::LoadController("Anim/Bad.json", error), nullptr);
    EXPECT_EQ(error, std::string("Anim/Bad.json: ") + GetParam().expected);
}

// A clip's error is chained behind the field that names it: states[0].clip, then Anim/NoLength,
// then the clip's own message. With two faults in one file a bad parameter type is reported ahead
// of the empty state list. Whole numbers are limited to 2^24 = 16777216 either way, up to which a
// float holds every integer exactly; 4294967297 is 2^32 + 1 and would wrap to 1 in 32 bits.
INSTANTIATE_TEST_SUITE_P(
    Faults, BrokenControllerTest,
    ::testing::Values(
        BrokenCase{R"({"parameters": []})", "states: must list at least one state"},
        BrokenCase{R"({"states": [{"name": "A", "clip": "Anim/None"}]})",
                   "states[0].clip: Anim/None: (file): cannot be read from the asset folder"},
        BrokenCase{R"({"states": [{"name": "A", "clip": "Anim/NoLength"}]})",
                   "states[0].clip: Anim/NoLength: length: is missing"},
        BrokenCase{
            R"({"states": [{"name": "A", "clip": "Anim/Clip"}, {"name": "A", "clip": "Anim/Clip"}]})",
            "states[1].name: \"A\" is defined twice"},
        BrokenCase{R"({"parameters": [{"name": "p", "type": "double"}], "states": []})",
                   "parameters[0].type: must be float, int, bool or trigger, not \"double\""},
        BrokenCase{R"({"parameters": [{"name": "n", "type": "int", "default": 1.5}]})",
                   "parameters[0].default: must be a whole number"},
        BrokenCase{R"({"parameters": [{"name": "n", "type": "int", "default": 4294967297}]})",
                   "parameters[0].default: must lie between -16777216 and 16777216"},
        BrokenCase{R"({"parameters": [{"name": "f", "type": "float", "default": 1E+400}]})",
                   "parameters[0].default: number overflow parsing '1E+400'"},
        BrokenCase{
            R"({"states": [{"name": "A", "clip": "Anim/Clip", "transitions": [{"to": "B", "exitTime": 1}]}]})",
            "states[0].transitions[0].to: names no state \"B\""},
        BrokenCase{
            R"({"states": [{"name": "A", "clip": "Anim/Clip", "transitions": [{"to": "A"}]}]})",
            "states[0].transitions[0]: needs conditions or an exitTime (it would fire every "
            "frame)"},
        BrokenCase{
            R"({"states": [{"name": "A", "clip": "Anim/Clip"}], "anyStateTransitions": [{"to": "A", "conditions": [{"param": "x"}]}]})",
            "anyStateTransitions[0].conditions[0].param: names no parameter \"x\""},
        BrokenCase{
            R"({"parameters": [{"name": "n", "type": "int"}], "states": [{"name": "A", "clip": "Anim/Clip", "transitions": [{"to": "A", "conditions": [{"param": "n", "value": 1}]}]}]})",
            "states[0].transitions[0].conditions[0].op: is missing"},
        BrokenCase{
            R"({"parameters": [{"name": "f", "type": "float"}], "states": [{"name": "A", "clip": "Anim/Clip", "transitions": [{"to": "A", "conditions": [{"param": "f", "op": "==", "value": 1}]}]}]})",
            "states[0].transitions[0].conditions[0].op: must be > or < for a float"},
        BrokenCase{
            R"({"parameters": [{"name": "t", "type": "trigger"}], "states": [{"name": "A", "clip": "Anim/Clip", "transitions": [{"to": "A", "conditions": [{"param": "t", "value": true}]}]}]})",
            "states[0].transitions[0].conditions[0]: a trigger condition takes no op or value"},
        BrokenCase{R"({"states": [{"name": "A", "clip": "Anim/Clip", "speedParameter": "s"}]})",
                   "states[0].speedParameter: names no float parameter \"s\""},
        BrokenCase{R"({"states": [{"name": "A", "clip": "Anim/Clip"}], "defaultState": "B"})",
                   "defaultState: names no state \"B\""}));

TEST_F(AnimationLoadTest, AStateSpeedOutOfRangeWarnsAndKeepsTheDefault) {
    Write("Anim/Clip.json", R"({"length": 1})");
    int index = 0;
    // The first two values are far outside the range, 101 just one above its limit. Each gets a
    // file of its own, as a reused path would return the cached controller of the round before.
    for (const char* speed : {"1e16", "-1e30", "101"}) {
        SCOPED_TRACE(speed);
        const std::string file = "Anim/Fast" + std::to_string(index++) + ".json";
        Write(file, std::string(R"({"states": [{"name": "A", "clip": "Anim/Clip", "speed": )") +
                        speed + "}]}");
        // Made anew in each round, so `lines` holds only this load's warning and the count of 1 is
        // exact.
        WarningLog log;
        std::string error;
        const auto controller = AnimationLibrary::LoadController(file, error);
        ASSERT_NE(controller, nullptr) << error;
        // The bad speed is replaced by 1, not clamped to the nearer limit.
        EXPECT_FLOAT_EQ(controller->States()[0].speed, 1.0f);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_EQ(log.lines[0], file + ": states[0].speed: must lie between -100 and 100; the "
                                       "default 1 is used");
    }
}

TEST_F(AnimationLoadTest, FailedLoadIsNotCachedSoAFixedFileLoads) {
    std::string error;
    EXPECT_EQ(AnimationLibrary::LoadClip("Anim/Later", error), nullptr);
    EXPECT_EQ(error, "Anim/Later: (file): cannot be read from the asset folder");
    // Had the failure been cached, the second load would return null again although the file now
    // exists.
    Write("Anim/Later.json", R"({"length": 0.5})");
    EXPECT_NE(AnimationLibrary::LoadClip("Anim/Later", error), nullptr);
}

TEST_F(AnimationLoadTest, AssetPathsNeverLeaveTheAssetFolder) {
    std::string error;
    // A path that climbs out with .. gives null and a read error, the same kind of answer as for
    // an absent file.
    EXPECT_EQ(AnimationLibrary::LoadClip("../outside", error), nullptr);
    EXPECT_NE(error.find("cannot be read"), std::string::npos);
}

} // namespace
