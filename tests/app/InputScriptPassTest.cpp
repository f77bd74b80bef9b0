/*
 * Checks that a script written for one input pass is refused by the other. Parse turns the text
 * into a script, then CheckInputScriptPass either accepts it or returns false with an error naming
 * the first event that pass would ignore. Accel events and an empty script suit both passes.
 */
#include "app/InputScriptPass.h"

#include <gtest/gtest.h>

namespace {

// Each script against both passes: the first line the pass would ignore is named, or nothing.
TEST(InputScriptPassTest, EventsOfTheOtherPassNameTheirLine) {
    struct Case {
        const char* text;
        std::string mousePassError; // empty: the mouse pass takes the script
        std::string touchPassError;
    };
    const Case cases[] = {
        {"0.1 accel 0 -1 0\n0.5 touch 0 began 360 300\n0.6 touch 0 ended 360 300\n",
         "s.txt:2: touch events need --touch (the mouse pass ignores them)", ""},
        {"# press\n0.5 mouse 0 down 360 300\n0.6 mouse 0 up 360 300\n", "",
         "s.txt:2: mouse events cannot be used with --touch (the touch pass ignores them)"},
        {"0.5 mouse move 360 300\n", "",
         "s.txt:1: mouse events cannot be used with --touch (the touch pass ignores them)"},
        {"0.5 accel 0 -1 0\n0.6 scroll 0.1\n", "",
         "s.txt:2: scroll events cannot be used with --touch (the touch pass ignores them)"},
        {"0.5 accel 0 -1 0\n", "", ""},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        std::string error;
        const auto script = engine::InputScript::Parse(c.text, "s.txt", error);
        ASSERT_TRUE(script) << error;
        for (const bool touchPass : {false, true}) {
            const std::string& expected = touchPass ? c.touchPassError : c.mousePassError;
            // Both passes share one error string. Clearing it lets an accepted script compare
            // equal to the empty expectation instead of to text left by the pass before.
            error.clear();
            EXPECT_EQ(app::CheckInputScriptPass(*script, "s.txt", touchPass, error),
                      expected.empty())
                << c.text;
            EXPECT_EQ(error, expected) << c.text;
        }
    }
}

} // namespace
