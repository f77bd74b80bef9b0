/*
 * Drives the command-line parser, the SDL event translator and the keyboard stick without opening
 * a window. The input tests build SDL events by hand, pass them to SdlInput::Handle with a window
 * size, and read the outcome from an engine::InputState. That state spans frames, so BeginFrame
 * marks the point where one-frame facts such as a key press expire. KeyAndPadStick reads the same
 * state, so it sees just what Handle has put there.
 */
#include "app/CommandLine.h"
#include "app/KeyAndPadStick.h"
#include "app/SdlInput.h"

#include <gtest/gtest.h>

namespace {

TEST(WindowOptions, ScreenshotAtAndStatsParseAndBadValuesAreOneLineErrors) {
    app::Options options;
    std::string error;
    ASSERT_EQ(
        app::ParseCommandLine({"--screenshot", "a.png", "--at", "2.5", "--stats"}, options, error),
        app::ParseResult::Run)
        << error;
    EXPECT_EQ(options.screenshotFile, "a.png");
    EXPECT_DOUBLE_EQ(options.screenshotAt, 2.5);
    EXPECT_TRUE(options.stats);
    // In turn: an option without its value, a negative time, a time that is no number, and two
    // options that exclude each other.
    const std::vector<std::vector<std::string>> bad = {{"--screenshot"},
                                                       {"--at", "-1"},
                                                       {"--at", "soon"},
                                                       {"--headless", "--screenshot", "a.png"}};
    for (const auto& args : bad) {
        // Fresh options for each case, so nothing parsed from an earlier list can influence the
        // next.
        app::Options o;
        EXPECT_EQ(app::ParseCommandLine(args, o, error), app::ParseResult::Error) << args[0];
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

// SDL gives finger positions as fractions of the window, 0 to 1 with y growing downwards. The
// pixel size is applied later, by the width and height passed to Handle.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Zeroing the event leaves key.repeat at 0, so a key-down built here counts as a first press
// unless the caller sets repeat.
SDL_Event Key(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = key;
    return e;
}

TEST(SdlInputTest, FingersBecomeTouchesInPixelsFromTheBottomLeftWithSmallIds) {
    app::SdlInput sdl(true);
    engine::InputState input;
    sdl.Handle(Finger(SDL_FINGERDOWN, 7001, 0.25f, 0.25f), input, 720, 1280);
    sdl.Handle(Finger(SDL_FINGERDOWN, 42, 0.5f, 1.0f), input, 720, 1280);
    ASSERT_EQ(input.Touches().size(), 2u);
    EXPECT_EQ(input.Touches()[0].fingerId, 0);
    // x is 0.25 * 720 = 180. y is flipped to count from the bottom: (1 - 0.25) * 1280 = 960, and
    // so the second finger's y of 1.0 becomes 0.
    EXPECT_EQ(input.Touches()[0].position, engine::Vector2(180.0f, 960.0f));
    EXPECT_EQ(input.Touches()[1].fingerId, 1);
    EXPECT_EQ(input.Touches()[1].position, engine::Vector2(360.0f, 0.0f));
    // The first finger lifts; a new finger takes its free id.
    sdl.Handle(Finger(SDL_FINGERUP, 7001, 0.25f, 0.25f), input, 720, 1280);
    input.BeginFrame(1.0f / 60.0f);
    sdl.Handle(Finger(SDL_FINGERDOWN, 9, 0.1f, 0.1f), input, 720, 1280);
    // Looks for the new touch by id and phase, so the check doesn't depend on its place in the
    // list.
    bool sawNew = false;
    for (const engine::Touch& t : input.Touches()) {
        sawNew |= t.fingerId == 0 && t.phase == engine::TouchPhase::Began;
    }
    EXPECT_TRUE(sawNew);
    // A motion of a finger never seen down is dropped; the mouse pass ignores fingers.
    const size_t before = input.Touches().size();
    sdl.Handle(Finger(SDL_FINGERMOTION, 555, 0.3f, 0.3f), input, 720, 1280);
    EXPECT_EQ(input.Touches().size(), before);
    app::SdlInput mousePass(false);
    engine::InputState other;
    mousePass.Handle(Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f), other, 720, 1280);
    EXPECT_TRUE(other.Touches().empty());
}

TEST(SdlInputTest, KeysSteerTheSecondStickAndSpaceIsTheTouch) {
    app::SdlInput sdl(false);
    engine::InputState input;
    // With no key down the result is empty, which differs from a stick that is in play but
    // centred.
    EXPECT_FALSE(app::KeyAndPadStick::Read(input));
    sdl.Handle(Key(SDL_KEYDOWN, SDLK_RIGHT), input, 720, 1280);
    sdl.Handle(Key(SDL_KEYDOWN, SDLK_w), input, 720, 1280);
    auto stick = app::KeyAndPadStick::Read(input);
    ASSERT_TRUE(stick);
    // Right and up together are scaled to unit length, 1 / sqrt(2) = 0.7071 on each axis, so a
    // diagonal steers no harder than a single key.
    EXPECT_NEAR(stick->direction.x, 0.7071f, 1e-4f);
    EXPECT_NEAR(stick->direction.y, 0.7071f, 1e-4f);
    EXPECT_FALSE(stick->touching);
    sdl.Handle(Key(SDL_KEYDOWN, SDLK_SPACE), input, 720, 1280);
    EXPECT_TRUE(app::KeyAndPadStick::Read(input)->touching);
    // The left arrow and A are one key: it stays down until both are up.
    sdl.Handle(Key(SDL_KEYDOWN, SDLK_LEFT), input, 720, 1280);
    sdl.Handle(Key(SDL_KEYDOWN, SDLK_a), input, 720, 1280);
    sdl.Handle(Key(SDL_KEYUP, SDLK_LEFT), input, 720, 1280);
    EXPECT_TRUE(input.KeyHeld(engine::ControlKey::Left));
    // Releasing everything: still in play for this frame, so the release reaches the stick.
    for (SDL_Keycode k : {SDLK_RIGHT, SDLK_w, SDLK_SPACE, SDLK_a}) {
        sdl.Handle(Key(SDL_KEYUP, k), input, 720, 1280);
    }
    stick = app::KeyAndPadStick::Read(input);
    ASSERT_TRUE(stick);
    EXPECT_EQ(stick->direction, engine::Vector2(0.0f));
    EXPECT_FALSE(stick->touching);
    // Only the next frame, with nothing held, takes the stick out of play.
    input.BeginFrame(1.0f / 60.0f);
    EXPECT_FALSE(app::KeyAndPadStick::Read(input));
}

// The keys that steer or jump report a press to the engine's input (the keyboard player's touch):
// only the key's first down, not its auto-repeat, its release or any other key.
TEST(SdlInputTest, SteerAndJumpKeysGoingDownArePressesForOneFrame) {
    app::SdlInput sdl(false);
    engine::InputState input;
    for (SDL_Keycode key : {SDLK_LEFT, SDLK_d, SDLK_UP, SDLK_s, SDLK_SPACE}) {
        // Clears the press left by the previous key; without it the first check could pass on
        // stale state.
        input.BeginFrame(1.0f / 60.0f);
        sdl.Handle(Key(SDL_KEYDOWN, key), input, 720, 1280);
        EXPECT_TRUE(input.ControlKeyDown()) << key;
        // The key is still held here, so this shows that the press ends with its frame and not
        // with the release.
        input.BeginFrame(1.0f / 60.0f);
        EXPECT_FALSE(input.ControlKeyDown()) << key;
        SDL_Event repeat = Key(SDL_KEYDOWN, key);
        repeat.key.repeat = 1;
        sdl.Handle(repeat, input, 720, 1280);
        sdl.Handle(Key(SDL_KEYUP, key), input, 720, 1280);
        EXPECT_FALSE(input.ControlKeyDown()) << key;
    }
    sdl.Handle(Key(SDL_KEYDOWN, SDLK_q), input, 720, 1280);
    sdl.Handle(Key(SDL_KEYDOWN, SDLK_RETURN), input, 720, 1280);
    EXPECT_FALSE(input.ControlKeyDown());
}

} // namespace
