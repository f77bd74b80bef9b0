/*
 * Checks that input recorded to text plays back to the same state in the same frames, and that
 * damaged or foreign recordings are refused with the line at fault. In the recording tests an
 * InputState hands its events to an InputRecorder through an observer, and EndFrame closes each
 * frame with its clock. Recording reads the text back into a header, frames, checks and a script,
 * which ApplyUntil plays into a fresh InputState. Run and replay must both call BeginFrame before
 * a frame's events, and must arrive at equal frame times, or events land in other frames.
 */
#include "engine/platform/InputRecording.h"

#include "TempFolder.h"
#include "engine/core/Engine.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <vector>

using engine::InputState;
using engine::TouchPhase;
using engine::Vector2;
using engine::Vector3;

namespace {

// The simulation version these recordings are written and read with.
constexpr int kVersion = 1;

// The frame clock as the engine keeps it: float frame times added to a double.
std::vector<double> FrameTimes(int count) {
    std::vector<double> times;
    double time = 0.0;
    for (int i = 0; i < count; ++i) {
        // The float quotient is widened to double before it is added, so a replay that adds the
        // same float to times[i - 1] gets times[i] to the last bit.
        time += 1.0f / 60.0f;
        times.push_back(time);
    }
    return times;
}

void ExpectSameInput(const InputState& a, const InputState& b, int frame) {
    // ASSERT leaves this helper but not the test that called it; it keeps the loop below from
    // indexing past the shorter list.
    ASSERT_EQ(a.Touches().size(), b.Touches().size()) << "frame " << frame;
    for (size_t i = 0; i < a.Touches().size(); ++i) {
        EXPECT_EQ(a.Touches()[i].fingerId, b.Touches()[i].fingerId) << "frame " << frame;
        EXPECT_EQ(a.Touches()[i].phase, b.Touches()[i].phase) << "frame " << frame;
        EXPECT_EQ(a.Touches()[i].position, b.Touches()[i].position) << "frame " << frame;
    }
    for (int button = 0; button < 2; ++button) {
        EXPECT_EQ(a.MouseHeld(button), b.MouseHeld(button)) << "frame " << frame;
        EXPECT_EQ(a.MouseDown(button), b.MouseDown(button)) << "frame " << frame;
    }
    EXPECT_EQ(a.MousePosition(), b.MousePosition()) << "frame " << frame;
    EXPECT_EQ(a.Scroll(), b.Scroll()) << "frame " << frame;
    EXPECT_EQ(a.Acceleration(), b.Acceleration()) << "frame " << frame;
    for (int key = 0; key < engine::kControlKeyCount; ++key) {
        const auto k = static_cast<engine::ControlKey>(key);
        EXPECT_EQ(a.KeyHeld(k), b.KeyHeld(k)) << "frame " << frame << " key " << key;
        EXPECT_EQ(a.KeyUp(k), b.KeyUp(k)) << "frame " << frame << " key " << key;
    }
    EXPECT_EQ(a.ControlKeyDown(), b.ControlKeyDown()) << "frame " << frame;
    for (int pad = 0; pad < InputState::kMaxPads; ++pad) {
        EXPECT_EQ(a.PadMoved(pad), b.PadMoved(pad)) << "frame " << frame << " pad " << pad;
        for (int axis = 0; axis < engine::kPadAxisCount; ++axis) {
            const auto x = static_cast<engine::PadAxis>(axis);
            EXPECT_EQ(a.PadAxisValue(pad, x), b.PadAxisValue(pad, x)) << "frame " << frame;
        }
        for (int button = 0; button < engine::kPadButtonCount; ++button) {
            const auto x = static_cast<engine::PadButton>(button);
            EXPECT_EQ(a.PadButtonHeld(pad, x), b.PadButtonHeld(pad, x)) << "frame " << frame;
            EXPECT_EQ(a.PadButtonUp(pad, x), b.PadButtonUp(pad, x)) << "frame " << frame;
        }
    }
}

} // namespace

// Device input of every kind, with values a short decimal would round, plays back from the
// recording to the same state in the same frames.
TEST(InputRecordingTest, PlaysBackTheSameInputInTheSameFrames) {
    TempFolder folder;
    const std::string path = folder.File("match.txt");
    engine::RecordingHeader header;
    header.version = kVersion;
    // The largest 64-bit value, which a parse through a signed or floating-point number would not
    // give back intact.
    header.seed = 18446744073709551615u;
    header.screenWidth = 1080;
    header.screenHeight = 1920;
    header.touch = true;
    header.scene = "Game";
    // The clock's values need more digits than a default print keeps: 24.250000912696123 at six
    // digits would come back as 24.25. They are compared for equality after loading, so the header
    // has to hold each one in full.
    engine::TimeState loadClock;
    loadClock.frameCount = 1455;
    loadClock.time = 24.250000912696123;
    loadClock.unscaledTime = 24.250000912696123;
    loadClock.realtimeSinceStartup = 26.123456789;
    loadClock.fixedTime = 24.233333;
    loadClock.deltaTime = loadClock.unscaledDeltaTime = 0.0171f;
    loadClock.smoothDeltaTime = 1.0f / 61.0f;
    loadClock.timeScale = 0.75f;
    loadClock.fixedAccumulator = 0.0104166667321324;
    header.clock = loadClock;

    // One entry per frame, run between BeginFrame and EndFrame. The entry that does nothing is a
    // frame without events; it must still be recorded, or the frame count would come out as 7
    // instead of 8.
    const std::vector<std::function<void(InputState&)>> frames = {
        [](InputState& in) { in.SetTouch(0, TouchPhase::Began, Vector2(0.1f, 1279.9999f)); },
        [](InputState& in) {
            // Values at both ends of the scale: 1.0e-7f would turn into 0 with six decimals, and
            // 100000.7f into 100001 with six significant digits.
            in.SetTouch(0, TouchPhase::Moved, Vector2(1.0e-7f, 333.333333f));
            in.SetTouch(0, TouchPhase::Moved, Vector2(-0.0f, 100000.7f));
        },
        [](InputState& in) {
            in.SetMousePosition(Vector2(12.34567f, 76.54321f));
            in.SetMouseButton(0, true);
            in.SetMouseButton(2, true); // the middle button: the script has no such line
            // Two scrolls in one frame add up to about -0.2, and the replay has to reach the same
            // float sum.
            in.AddScroll(0.1f);
            in.AddScroll(-0.3f);
        },
        [](InputState& in) {
            in.SetKey(engine::ControlKey::Left, true);
            in.SetKey(engine::ControlKey::Space, true);
            in.SetPadAxis(3, engine::PadAxis::LeftY, -0.123456789f);
            in.SetPadAxis(3, engine::PadAxis::LeftX, 1.0f / 3.0f);
            in.SetPadButton(3, engine::PadButton::A, true);
        },
        [](InputState&) {},
        [](InputState& in) {
            in.SetKey(engine::ControlKey::Left, false);
            in.SetPadAxis(3, engine::PadAxis::LeftY, -1.0f);
            in.SetPadButton(3, engine::PadButton::DpadRight, true);
            in.SetPadButton(3, engine::PadButton::A, false);
        },
        [](InputState& in) {
            // Canceled lifts finger 0, which lets the next frame begin it again; a script refuses
            // a second began for a finger that is still down.
            in.SetTouch(0, TouchPhase::Canceled, Vector2(-0.0f, 100000.7f));
            in.SetMouseButton(0, false);
            in.SetAcceleration(Vector3(0.017f, -0.98f, 1.0f / 3.0f));
        },
        [](InputState& in) { in.SetTouch(0, TouchPhase::Began, Vector2(1.0f, 2.0f)); },
    };
    const std::vector<double> times = FrameTimes(static_cast<int>(frames.size()) + 200);

    InputState played;
    // The input as it stood at the end of each recorded frame, to hold the replay against.
    std::vector<InputState> states;
    {
        engine::InputRecorder recorder;
        ASSERT_TRUE(recorder.Open(path, header, true));
        played.SetObserver([&](const engine::InputEvent& event) { recorder.Observe(event); });
        for (size_t i = 0; i < frames.size(); ++i) {
            played.BeginFrame(1.0f / 60.0f);
            frames[i](played);
            engine::TimeState clock;
            clock.unscaledTime = times[i];
            clock.unscaledDeltaTime = 1.0f / 60.0f;
            // Real time runs 1.1 times as fast as the frame clock here, so a recording that stored
            // unscaledTime in its place would fail the comparison below.
            clock.realtimeSinceStartup = times[i] * 1.1;
            // The input calls carry no clock time; the recorder learns it here, after the frame's
            // events have passed through Observe.
            recorder.EndFrame(clock);
            states.push_back(played);
            // The copy must not keep an observer that refers to the recorder, which is destroyed
            // at the end of this block. The copies are changed again later, when the middle button
            // is evened out, and that change would call it.
            states.back().SetObserver({});
        }
        // The played state outlives the recorder, so the observer comes off before the recorder
        // goes.
        played.SetObserver({});
    }

    std::string error;
    // The recorder's block has ended by now. Close is not called in this test, so the file has to
    // be complete once the recorder is destroyed.
    auto recording = engine::Recording::Load(path, kVersion, error);
    ASSERT_TRUE(recording) << error;
    EXPECT_EQ(recording->header.seed, header.seed);
    EXPECT_EQ(recording->header.screenWidth, 1080);
    EXPECT_EQ(recording->header.screenHeight, 1920);
    EXPECT_TRUE(recording->header.touch);
    EXPECT_EQ(recording->header.scene, "Game");
    ASSERT_TRUE(recording->header.clock);
    const engine::TimeState& clock = *recording->header.clock;
    EXPECT_EQ(clock.frameCount, loadClock.frameCount);
    EXPECT_EQ(clock.time, loadClock.time);
    EXPECT_EQ(clock.unscaledTime, loadClock.unscaledTime);
    EXPECT_EQ(clock.realtimeSinceStartup, loadClock.realtimeSinceStartup);
    EXPECT_EQ(clock.fixedTime, loadClock.fixedTime);
    EXPECT_EQ(clock.deltaTime, loadClock.deltaTime);
    EXPECT_EQ(clock.unscaledDeltaTime, loadClock.unscaledDeltaTime);
    EXPECT_EQ(clock.smoothDeltaTime, loadClock.smoothDeltaTime);
    EXPECT_EQ(clock.timeScale, loadClock.timeScale);
    EXPECT_EQ(clock.fixedAccumulator, loadClock.fixedAccumulator);
    ASSERT_EQ(recording->frames.size(), frames.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(recording->frames[i].deltaTime, 1.0f / 60.0f);
        EXPECT_EQ(recording->frames[i].realtimeSinceStartup, times[i] * 1.1);
    }

    InputState replayed;
    for (size_t i = 0; i < frames.size(); ++i) {
        // BeginFrame comes before the events, as in the run; the other way round it would turn
        // this frame's presses into held buttons before they were compared.
        replayed.BeginFrame(1.0f / 60.0f);
        // As the headless runner asks: the previous frame's clock plus the frame time.
        recording->script.ApplyUntil((i == 0 ? 0.0 : times[i - 1]) + (1.0f / 60.0f), replayed);
        // The middle button is not in the recording; everything else is.
        InputState expected = states[i];
        expected.SetMouseButton(2, replayed.MouseHeld(2));
        ExpectSameInput(expected, replayed, static_cast<int>(i));
    }
    // No event may be left over: one stamped later than its frame would still be waiting here.
    EXPECT_TRUE(recording->script.Finished());
}

// A recording that starts while input is held (a match loaded during a press) begins with what
// is held; put in place before the replay's first frame, it reads as held there, not as new
// presses, and the moves and releases that follow are kept.
TEST(InputRecordingTest, StartsWithTheInputHeldAtItsStart) {
    TempFolder folder;
    const std::string path = folder.File("later.txt");
    // No observer is set yet, so the recorder sees none of these calls; WriteHeld alone has to
    // carry the state over.
    InputState played;
    played.SetTouch(2, TouchPhase::Began, Vector2(5.0f, 6.0f));
    played.SetTouch(3, TouchPhase::Began, Vector2(1.0f, 1.0f));
    // Finger 3 is already up when the recording starts, though its touch stays listed until the
    // next BeginFrame. Were it written as held, the replay would show one touch too many in its
    // first frame.
    played.SetTouch(3, TouchPhase::Ended, Vector2(1.0f, 1.0f));
    played.SetMousePosition(Vector2(30.5f, 40.25f));
    played.SetMouseButton(1, true);
    played.SetKey(engine::ControlKey::Down, true);
    played.SetPadAxis(1, engine::PadAxis::LeftX, -0.5f);
    played.SetPadButton(1, engine::PadButton::Start, true);
    played.SetAcceleration(Vector3(0.5f, -0.5f, 0.25f));
    constexpr double kLoad = 10.0;
    engine::RecordingHeader header;
    header.version = kVersion;
    header.scene = "Game";
    header.clock = engine::TimeState{};
    header.clock->unscaledTime = kLoad;

    std::vector<InputState> states;
    {
        engine::InputRecorder recorder;
        ASSERT_TRUE(recorder.Open(path, header, false));
        // The held input is stamped with the load time, ahead of the first frame at kLoad + 1/60,
        // because times in a script may not go backwards. It is written before the observer is
        // set, so the held lines come before the lines of the frames.
        recorder.WriteHeld(played, kLoad);
        played.SetObserver([&](const engine::InputEvent& event) { recorder.Observe(event); });
        const std::vector<std::function<void(InputState&)>> frames = {
            [](InputState& in) { in.SetTouch(2, TouchPhase::Moved, Vector2(7.0f, 8.0f)); },
            [](InputState& in) {
                // Each of these releases needs a press earlier in the script. Without the lines
                // from WriteHeld the parser would refuse them, for example as mouse button 1 up
                // while not down.
                in.SetTouch(2, TouchPhase::Ended, Vector2(7.0f, 8.0f));
                in.SetMouseButton(1, false);
                in.SetKey(engine::ControlKey::Down, false);
                in.SetPadButton(1, engine::PadButton::Start, false);
            },
        };
        for (size_t i = 0; i < frames.size(); ++i) {
            played.BeginFrame(1.0f / 60.0f);
            frames[i](played);
            engine::TimeState clock;
            // The replay below uses the same expression, so both sides get equal doubles. A replay
            // time even one bit smaller would leave the frame's events waiting until the next
            // frame.
            clock.unscaledTime = kLoad + static_cast<double>(i + 1) / 60.0;
            recorder.EndFrame(clock);
            states.push_back(played);
            states.back().SetObserver({});
        }
        played.SetObserver({});
    }

    std::string error;
    auto recording = engine::Recording::Load(path, kVersion, error);
    ASSERT_TRUE(recording) << error;
    InputState replayed;
    // Applied before the first BeginFrame, which then ages the new presses into held ones. Applied
    // after it, MouseDown(1) and ControlKeyDown would be true in the first frame, where the run
    // had them false.
    recording->script.ApplyUntil(kLoad, replayed);
    for (size_t i = 0; i < states.size(); ++i) {
        replayed.BeginFrame(1.0f / 60.0f);
        recording->script.ApplyUntil(kLoad + static_cast<double>(i + 1) / 60.0, replayed);
        ExpectSameInput(states[i], replayed, static_cast<int>(i));
    }
    EXPECT_TRUE(recording->script.Finished());
}

// A window's frames are not whole physics steps, so a match loads with part of a step owed. A
// replay that starts from the clock its recording names steps physics in the same frames as
// the run did.
TEST(InputRecordingTest, AReplayFromARecordedClockStepsPhysicsInTheSameFrames) {
    const float deltas[] = {0.0131f, 0.0213f, 0.0094f, 0.0302f, 0.0166f};
    // The frame number picks the delta, so the replay's first frame, 23, takes deltas[3], 0.0302,
    // just as the run's frame 23 did. Counting the replay from 0 would give it other frame times.
    const auto frameDelta = [&](int frame) { return deltas[frame % 5]; };
    engine::TimeState loadClock;
    std::vector<double> recorded;
    {
        // This engine is destroyed at the end of the block, before the replay's engine is made, so
        // the two do not exist side by side.
        engine::Engine run;
        run.RegisterScene("Match", [] {});
        run.Start("Match");
        for (int frame = 0; frame < 23; ++frame) {
            run.RunFrame(frameDelta(frame));
        }
        loadClock = run.Clock();
        // With nothing owed, the test could pass even if the recording dropped the accumulator.
        ASSERT_GT(loadClock.fixedAccumulator, 0.0);
        for (int frame = 23; frame < 60; ++frame) {
            run.RunFrame(frameDelta(frame));
            recorded.push_back(run.Clock().fixedTime);
        }
    }
    std::string error;
    // The clock goes through the header's text rather than straight across, so digits lost in
    // writing or reading would show up in the steps. A header with no event or frame lines is
    // accepted as a recording.
    auto recording = engine::Recording::Parse(
        engine::FormatRecordingHeader({.version = kVersion, .scene = "Match", .clock = loadClock}),
        "r.txt", kVersion, error);
    ASSERT_TRUE(recording) << error;
    engine::Engine replay;
    replay.RegisterScene("Match", [] {});
    // The whole clock is replaced before Start, so the first replayed frame already adds its delta
    // to the part of a step left over from the run.
    replay.Clock() = *recording->header.clock;
    replay.Start("Match");
    for (int frame = 23; frame < 60; ++frame) {
        replay.RunFrame(frameDelta(frame));
        // Equality without tolerance holds because both engines make the same additions from the
        // same start; index 0 is frame 23.
        EXPECT_EQ(replay.Clock().fixedTime, recorded[static_cast<size_t>(frame - 23)]) << frame;
    }
}

TEST(InputRecordingTest, RejectsAnotherVersionAndBadHeadersByLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"0.5 touch 0 began 1 1\n", "r.txt:1: not a recording"},
        {"# skater-recording 2 seed=1 screen=720x1280 pass=touch scene=Game\n",
         "r.txt:1: a recording of simulation version 2; this build plays version 1"},
        {"# skater-recording one\n", "r.txt:1: the header has no version number"},
        {"# skater-recording 1 seed=-1 screen=720x1280 pass=touch scene=Game\n",
         "r.txt:1: bad header field \"seed=-1\""},
        {"# skater-recording 1 seed=1 screen=720x1280 pass=pen scene=Game\n",
         "r.txt:1: bad header field \"pass=pen\""},
        {"# skater-recording 1 seed=1 screen=720x1280 pass=touch\n",
         "r.txt:1: the header has no scene="},
        {"# skater-recording 1 seed=1 screen=720x1280 pass=touch scene=Game clock=1,2,3\n",
         "r.txt:1: bad header field \"clock=1,2,3\""},
        {"# skater-recording 1 seed=1 screen=720x1280 pass=touch scene=Game "
         "clock=1,2,3,4,5,0.1,0.1,0.1,1,-0.5\n",
         "r.txt:1: bad header field \"clock=1,2,3,4,5,0.1,0.1,0.1,1,-0.5\""},
        {"# skater-recording 1 seed=1 screen=720x1280 pass=touch scene=Game speed=2\n",
         "r.txt:1: unknown header field \"speed=2\""},
        {"# skater-recording 1 seed=1 screen=720x1280 pass=touch scene=Game\n"
         "0.5 touch 0 began 1 1\n0.4 touch 0 ended 1 1\n",
         "r.txt:3: time goes backwards"},
        {"# skater-recording 1 seed=1 screen=720x1280 pass=touch scene=Game\n"
         "# frame 0.016 0.016\n# frame -0.016 0.032\n",
         "r.txt:3: expected \"# frame DELTA REALTIME\""},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(engine::Recording::Parse(c.text, "r.txt", kVersion, error)) << c.text;
        // rfind with position 0 matches only at the start, so the expected text has to be a prefix
        // of the message and may leave off its end.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
    }
}

// A window run's recording keeps the screen's resizes before the frames they came in, and a
// check line a second with the events since the last; the file closes with its event count.
// A line lost, added or changed in the counts is refused by line.
TEST(InputRecordingTest, ChecksItselfAndKeepsTheScreensResizes) {
    TempFolder folder;
    const std::string path = folder.File("window.txt");
    engine::RecordingHeader header;
    header.version = kVersion;
    header.screenWidth = 607;
    header.screenHeight = 1080;
    header.scene = "Game";
    {
        engine::InputRecorder recorder;
        ASSERT_TRUE(recorder.Open(path, header, true));
        InputState played;
        played.SetObserver([&](const engine::InputEvent& event) { recorder.Observe(event); });
        engine::TimeState clock;
        // The run lasts 150 frames, or 2.5 seconds, with a mouse move every 20 frames. That makes
        // 7 events, at 20, 40 and so on up to 140, and two checks, at frames 60 and 120.
        for (int frame = 1; frame <= 150; ++frame) {
            played.BeginFrame(1.0f / 60.0f);
            if (frame % 20 == 0) {
                played.SetMousePosition(Vector2(static_cast<float>(frame), 2.0f));
            }
            clock.frameCount = static_cast<uint64_t>(frame);
            clock.unscaledDeltaTime = 1.0f / 60.0f;
            clock.unscaledTime = frame / 60.0;
            // The window is made larger before frame 70, then smaller before frame 71.
            const int width = frame < 70 ? 607 : frame == 70 ? 720 : 500;
            recorder.EndFrame(clock, width, frame < 70 ? 1080 : 1280);
            // The check follows EndFrame, so the move made in frame 60 is inside its count: 20, 40
            // and 60 make 3 events.
            if (recorder.CheckDue(clock)) {
                // A made-up hash that differs per frame, so that check 60 must read back as 1060.
                recorder.WriteCheck(clock, 1000u + static_cast<uint64_t>(frame));
            }
        }
        played.SetObserver({});
        // Closed by hand rather than by the destructor, which could not report whether the file
        // was finished.
        EXPECT_TRUE(recorder.Close());
    }
    std::ifstream in(path);
    // The braces keep this from being read as a function declaration. The stream buffer iterators
    // take every character, newlines included, which the line counts below depend on.
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string error;
    auto recording = engine::Recording::Parse(text, "w.txt", kVersion, error);
    ASSERT_TRUE(recording) << error;
    EXPECT_TRUE(recording->ended);
    ASSERT_EQ(recording->frames.size(), 150u);
    for (size_t i = 0; i < recording->frames.size(); ++i) {
        const engine::RecordedFrame& frame = recording->frames[i];
        // Index 69 is frame 70. Only a frame whose size changed carries one; the rest read 0,
        // including frame 72 and later, where the window simply stays at 500 x 1280.
        const int expected = i == 69 ? 720 : i == 70 ? 500 : 0;
        EXPECT_EQ(frame.screenWidth, expected) << "frame " << i + 1;
        EXPECT_EQ(frame.screenHeight, expected == 0 ? 0 : 1280) << "frame " << i + 1;
    }
    ASSERT_EQ(recording->checks.size(), 2u);
    EXPECT_EQ(recording->checks[0].frame, 60u);
    EXPECT_EQ(recording->checks[0].stateHash, 1060u);
    EXPECT_EQ(recording->checks[1].frame, 120u);
    EXPECT_GT(recording->checks[1].line, recording->checks[0].line);

    // What damage reads as: the first line that no longer adds up.
    const auto lineOf = [&](const std::string& needle) {
        // Line numbers start at 1, so the newlines before the match are counted and one is added.
        // The needle must occur in the text.
        const size_t at = text.find(needle);
        return 1 + std::count(text.begin(), text.begin() + static_cast<long>(at), '\n');
    };
    const auto without = [&](const std::string& needle) {
        // Works on a copy, since the other cases cut their damage from the same intact text.
        std::string damaged = text;
        damaged.erase(damaged.find(needle), needle.size());
        return damaged;
    };
    // The start of the line is one past the newline before the match. The cut takes the line's own
    // newline too, so removing it moves the following lines up by one.
    const size_t moveAt = text.rfind('\n', text.find(" mouse move 20 ")) + 1;
    const std::string firstMove = text.substr(moveAt, text.find('\n', moveAt) + 1 - moveAt);
    struct Case {
        std::string text;
        std::string error;
    };
    // Each case breaks one rule. Without its first move, the text has 2 events before a check that
    // counts 3, and that check has moved up a line, hence the - 1. A line added at the end is
    // found one past the end line. An end line of 99 disagrees with the 7 events. The short check
    // line keeps the right frame and count, so it is refused for its form. A screen line needs a
    // frame line to belong to.
    const Case cases[] = {
        {without(firstMove), "w.txt:" + std::to_string(lineOf("# check 60 ") - 1) +
                                 ": the recording differs before frame 60: 2 event lines since "
                                 "the last check, the check counts 3"},
        {text + "0.5 mouse move 1 1\n",
         "w.txt:" + std::to_string(lineOf("# end ") + 1) + ": a line after the end line"},
        {text.substr(0, text.find("# end ")) + "# end 99\n",
         "w.txt:" + std::to_string(lineOf("# end ")) +
             ": the recording holds 7 event lines, its end line counts 99"},
        {text.substr(0, text.find("# check 60 ")) + "# check 60 3 12\n",
         "w.txt:" + std::to_string(lineOf("# check 60 ")) + ": expected \"# check FRAME"},
        {text.substr(0, text.find("# end ")) + "# screen 720 1280\n",
         ": a screen line with no frame line after it"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(engine::Recording::Parse(c.text, "w.txt", kVersion, error));
        // A search anywhere in the message, not a prefix match, because the last case leaves out
        // the file and line.
        EXPECT_NE(error.find(c.error), std::string::npos) << error << "\nexpected: " << c.error;
    }
    // A recording that a stopped run left has no end line, and plays.
    recording =
        engine::Recording::Parse(text.substr(0, text.find("# end ")), "w.txt", kVersion, error);
    // The cut leaves the check lines in place, and their counts still add up; only the total at
    // the end is gone.
    ASSERT_TRUE(recording) << error;
    EXPECT_FALSE(recording->ended);
}
