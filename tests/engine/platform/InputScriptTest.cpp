/*
 * Checks the text format for scripted input: which lines parse, in which frame their events take
 * effect, and what message a broken line gives. Parse turns text into a list of timed events or
 * fills an error string, and ApplyUntil feeds the events due by a given time into an InputState.
 * The caller starts each frame with BeginFrame, which ages presses and touches, and then applies
 * the script; the tests follow that order to tell changes in a frame from held state.
 */
#include "engine/platform/InputScript.h"

#include <filesystem>
#include <gtest/gtest.h>

using engine::InputScript;

TEST(InputScriptTest, ParsesEveryKindAndAppliesByFrameTime) {
    const char* text = "# a comment line\n"
                       "0.50 touch 0 began 360 300   # finger down\n"
                       "0.52 touch 0 moved 480 300\n"
                       "\n"
                       "1.20 touch 0 ended 480 300\n"
                       "2.00 mouse 0 down 360 300\n"
                       "2.10 mouse move 400 300\n"
                       "2.40 mouse 0 up 400 300\n"
                       "3.00 scroll 0.1\n"
                       "3.00 accel 0 -1 0\n";
    std::string error;
    auto script = InputScript::Parse(text, "s.txt", error);
    ASSERT_TRUE(script) << error;
    // Ten lines make eight events: the comment line and the blank line give none, and the comment
    // after the first touch does not disturb its fields.
    ASSERT_EQ(script->Events().size(), 8u);

    engine::InputState input;
    input.BeginFrame(1.0f / 60.0f);
    script->ApplyUntil(0.49, input);
    EXPECT_TRUE(input.Touches().empty());
    // The limit is inclusive: an event at 0.50 applies at 0.50, but did not at 0.49.
    script->ApplyUntil(0.50, input);
    ASSERT_EQ(input.Touches().size(), 1u);
    EXPECT_EQ(input.Touches()[0].phase, engine::TouchPhase::Began);
    input.BeginFrame(1.0f / 60.0f);
    // The move is due at 0.52, so this frame has no event for the finger, and BeginFrame alone has
    // turned Began into Stationary.
    script->ApplyUntil(0.51, input);
    EXPECT_EQ(input.Touches()[0].phase, engine::TouchPhase::Stationary);
    input.BeginFrame(1.0f / 60.0f);
    script->ApplyUntil(0.53, input);
    EXPECT_EQ(input.Touches()[0].phase, engine::TouchPhase::Moved);
    // From x 360 to 480 within this frame.
    EXPECT_FLOAT_EQ(input.Touches()[0].deltaPosition.x, 120.0f);
    input.BeginFrame(1.0f / 60.0f);
    // One call can take in a long stretch: the touch ending at 1.20 and the button going down at
    // 2.00 land in the same frame. The ended touch stays listed for that frame, so its end can be
    // seen.
    script->ApplyUntil(2.0, input);
    EXPECT_EQ(input.Touches()[0].phase, engine::TouchPhase::Ended);
    EXPECT_TRUE(input.MouseDown(0));
    // The next BeginFrame drops the ended touch and clears the press, while the button itself
    // stays held.
    input.BeginFrame(1.0f / 60.0f);
    EXPECT_TRUE(input.Touches().empty());
    EXPECT_TRUE(input.MouseHeld(0));
    EXPECT_FALSE(input.MouseDown(0));
    script->ApplyUntil(3.0, input);
    // Down and up fell in different frames; the release at 2.40 is applied here together with the
    // scroll and the acceleration at 3.00.
    EXPECT_TRUE(input.MouseUp(0));
    EXPECT_FLOAT_EQ(input.Scroll(), 0.1f);
    EXPECT_TRUE(script->Finished());
}

// Keys and pads: held state, this frame's changes, and the control key press that any key or pad
// button going down makes.
TEST(InputScriptTest, KeyAndPadLinesApplyInTheirFrames) {
    const char* text = "1.0 key down left\n"
                       "1.0 pad 1 axis leftx -0.75\n"
                       "1.0 pad 1 down a\n"
                       "2.0 key up left\n"
                       "2.0 pad 1 axis leftx 0\n"
                       "2.0 pad 1 up a\n"
                       "3.0 pad 0 down start\n";
    std::string error;
    auto script = InputScript::Parse(text, "s.txt", error);
    ASSERT_TRUE(script) << error;
    engine::InputState input;
    input.BeginFrame(1.0f / 60.0f);
    // Three lines share the time 1.0 and all take effect in this frame; equal times are allowed,
    // only a step backwards is not.
    script->ApplyUntil(1.0, input);
    EXPECT_TRUE(input.KeyHeld(engine::ControlKey::Left));
    EXPECT_EQ(input.PadAxisValue(1, engine::PadAxis::LeftX), -0.75f);
    EXPECT_TRUE(input.PadButtonHeld(1, engine::PadButton::A));
    EXPECT_TRUE(input.PadMoved(1));
    EXPECT_TRUE(input.ControlKeyDown());
    input.BeginFrame(1.0f / 60.0f);
    // Checked before the script is applied again, so these show what BeginFrame alone does: held
    // keys stay, while the marks for this frame's changes are cleared.
    EXPECT_TRUE(input.KeyHeld(engine::ControlKey::Left));
    EXPECT_FALSE(input.PadMoved(1));
    EXPECT_FALSE(input.ControlKeyDown());
    script->ApplyUntil(2.0, input);
    EXPECT_FALSE(input.KeyHeld(engine::ControlKey::Left));
    EXPECT_TRUE(input.KeyUp(engine::ControlKey::Left));
    EXPECT_TRUE(input.PadButtonUp(1, engine::PadButton::A));
    // Going back to rest counts as movement too.
    EXPECT_TRUE(input.PadMoved(1));
    EXPECT_FALSE(input.ControlKeyDown()); // releases are no press
    input.BeginFrame(1.0f / 60.0f);
    script->ApplyUntil(3.0, input);
    // The press comes from pad 0 alone in this frame, with no key involved.
    EXPECT_TRUE(input.ControlKeyDown());
    EXPECT_TRUE(script->Finished());
}

TEST(InputScriptTest, BrokenLinesNameTheFileLineAndReason) {
    struct Case {
        const char* text;
        const char* error;
    };
    // The parser follows what is down from line to line, so a line can be well formed and still be
    // refused: a finger must begin before it moves, and a key, button or pad button must be down
    // before it goes up and up before it goes down again. Fingers run from 0 to 9 and pads from 0
    // to 3. "nan" and "inf" are bad values rather than out of range. 1e39 is more than a float can
    // hold, while -3e38 would fit and is caught by the 1e6 limit.
    const Case cases[] = {
        {"abc touch 0 began 1 2", "s:1: bad time \"abc\""},
        {"1 touch 0 began 1", "s:1: expected \"TIME touch FINGER PHASE X Y\", got 5 fields"},
        {"1 touch 12 began 1 2", "s:1: finger id must be 0 to 9, got \"12\""},
        {"1 touch 0 wiggle 1 2", "s:1: unknown touch phase \"wiggle\""},
        {"1 touch 0 moved 1 2", "s:1: finger 0 moved without began"},
        {"1 touch 0 began 1 2\n2 touch 0 began 1 2", "s:2: finger 0 began while already down"},
        {"2 scroll 1\n1 scroll 1", "s:2: time goes backwards"},
        {"-1 scroll 1", "s:1: time is negative"},
        {"1 mouse 2 down 0 0", "s:1: mouse button must be 0 or 1"},
        {"1 mouse 0 press 0 0", "s:1: mouse action must be down or up"},
        {"1 mouse 0 up 0 0", "s:1: mouse button 0 up while not down"},
        {"1 accel 0 x 0", "s:1: bad y \"x\""},
        {"1 jump", "s:1: unknown event \"jump\""},
        {"1", "s:1: missing event kind"},
        {"1 scroll nan", "s:1: bad amount \"nan\""},
        // Values a float cannot hold (the stick's direction turned NaN), or only just.
        {"1 touch 0 began 1e39 300", "s:1: x 1e39 is out of range (-1e6 to 1e6)"},
        {"1 mouse move 5 -3e38", "s:1: y -3e38 is out of range (-1e6 to 1e6)"},
        {"1 scroll 1e300", "s:1: amount 1e300 is out of range"},
        {"1 accel 0 0 2000001", "s:1: z 2000001 is out of range"},
        {"1 key down", "s:1: expected \"TIME key down|up KEY\", got 3 fields"},
        {"1 key press left", "s:1: expected down or up, got \"press\""},
        {"1 key down tab",
         "s:1: unknown key \"tab\" (left, right, up, down, space, escape, p, enter)"},
        {"1 focus", "s:1: expected \"TIME focus lost\", got 2 fields"},
        {"1 focus gained", "s:1: expected \"TIME focus lost\", got \"focus gained\""},
        {"1 key up left", "s:1: key left up while not down"},
        {"1 key down up\n2 key down up", "s:2: key up down while already down"},
        {"1 pad 0", "s:1: expected \"TIME pad PAD axis AXIS VALUE\" or"},
        {"1 pad 4 down a", "s:1: pad must be 0 to 3, got \"4\""},
        {"1 pad -1 down a", "s:1: pad must be 0 to 3, got \"-1\""},
        {"1 pad 0 axis leftx", "s:1: expected \"TIME pad PAD axis AXIS VALUE\", got 5 fields"},
        {"1 pad 0 axis rightx 0.5", "s:1: unknown pad axis \"rightx\" (leftx, lefty)"},
        {"1 pad 0 axis leftx 1.5", "s:1: axis value 1.5 is out of range (-1 to 1)"},
        {"1 pad 0 axis lefty inf", "s:1: bad axis value \"inf\""},
        {"1 pad 0 hold a", "s:1: expected down or up, got \"hold\""},
        {"1 pad 0 down z", "s:1: unknown pad button \"z\" (a, b, x, y, back,"},
        {"1 pad 1 up start", "s:1: pad 1 start up while not down"},
        {"1 pad 2 down a\n1 pad 2 down a", "s:2: pad 2 a down while already down"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::Parse(c.text, "s", error)) << c.text;
        // Only the start has to match, so long messages such as the list of pad buttons can be cut
        // short in the table.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " gave: " << error;
    }
    std::string error;
    EXPECT_FALSE(InputScript::Load("/nonexistent/script.txt", error));
    // Load fails before there is any text to parse, so the reason is about the file and not about
    // a line.
    EXPECT_NE(error.find("cannot open"), std::string::npos);
    // A folder opens and reads as an empty script.
    const std::string folder = std::filesystem::temp_directory_path().string();
    // Without a test for folders this would come back as a valid script with no events, and a
    // wrong path would go unnoticed.
    EXPECT_FALSE(InputScript::Load(folder, error));
    // Compared in full: the path appears just as it was passed in, with no line number after it.
    EXPECT_EQ(error, folder + ": is a folder, not an input script");
}
