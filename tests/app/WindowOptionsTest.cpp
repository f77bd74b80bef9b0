#include "app/CommandLine.h"
#include "app/KeyAndPadStick.h"
#include "app/SdlInput.h"

#include <gtest/gtest.h>
#include <optional>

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
    const std::vector<std::vector<std::string>> bad = {{"--screenshot"},
                                                       {"--at", "-1"},
                                                       {"--at", "soon"},
                                                       {"--headless", "--screenshot", "a.png"}};
    for (const auto& args : bad) {
        app::Options o;
        EXPECT_EQ(app::ParseCommandLine(args, o, error), app::ParseResult::Error) << args[0];
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// A key as SDL reports it: where it sits (the scancode) and what the layout prints on it.
SDL_Event Key(Uint32 type, SDL_Scancode place, SDL_Keycode printed = SDLK_UNKNOWN) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = place;
    e.key.keysym.sym = printed;
    return e;
}

TEST(SdlInputTest, FingersBecomeTouchesInPixelsFromTheBottomLeftWithSmallIds) {
    app::SdlInput sdl(true);
    engine::InputState input;
    sdl.Handle(Finger(SDL_FINGERDOWN, 7001, 0.25f, 0.25f), input, 720, 1280);
    sdl.Handle(Finger(SDL_FINGERDOWN, 42, 0.5f, 1.0f), input, 720, 1280);
    ASSERT_EQ(input.Touches().size(), 2u);
    EXPECT_EQ(input.Touches()[0].fingerId, 0);
    EXPECT_EQ(input.Touches()[0].position, engine::Vector2(180.0f, 960.0f));
    EXPECT_EQ(input.Touches()[1].fingerId, 1);
    EXPECT_EQ(input.Touches()[1].position, engine::Vector2(360.0f, 0.0f));
    // The first finger lifts; a new finger takes its free id.
    sdl.Handle(Finger(SDL_FINGERUP, 7001, 0.25f, 0.25f), input, 720, 1280);
    input.BeginFrame(1.0f / 60.0f);
    sdl.Handle(Finger(SDL_FINGERDOWN, 9, 0.1f, 0.1f), input, 720, 1280);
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
    EXPECT_FALSE(app::KeyAndPadStick::Read(input));
    sdl.Handle(Key(SDL_KEYDOWN, SDL_SCANCODE_RIGHT), input, 720, 1280);
    sdl.Handle(Key(SDL_KEYDOWN, SDL_SCANCODE_W), input, 720, 1280);
    auto stick = app::KeyAndPadStick::Read(input);
    ASSERT_TRUE(stick);
    EXPECT_NEAR(stick->direction.x, 0.7071f, 1e-4f);
    EXPECT_NEAR(stick->direction.y, 0.7071f, 1e-4f);
    EXPECT_FALSE(stick->touching);
    sdl.Handle(Key(SDL_KEYDOWN, SDL_SCANCODE_SPACE), input, 720, 1280);
    EXPECT_TRUE(app::KeyAndPadStick::Read(input)->touching);
    // The left arrow and A are one key: it stays down until both are up.
    sdl.Handle(Key(SDL_KEYDOWN, SDL_SCANCODE_LEFT), input, 720, 1280);
    sdl.Handle(Key(SDL_KEYDOWN, SDL_SCANCODE_A), input, 720, 1280);
    sdl.Handle(Key(SDL_KEYUP, SDL_SCANCODE_LEFT), input, 720, 1280);
    EXPECT_TRUE(input.KeyHeld(engine::ControlKey::Left));
    // Releasing everything: still in play for this frame, so the release reaches the stick.
    for (SDL_Scancode k :
         {SDL_SCANCODE_RIGHT, SDL_SCANCODE_W, SDL_SCANCODE_SPACE, SDL_SCANCODE_A}) {
        sdl.Handle(Key(SDL_KEYUP, k), input, 720, 1280);
    }
    stick = app::KeyAndPadStick::Read(input);
    ASSERT_TRUE(stick);
    EXPECT_EQ(stick->direction, engine::Vector2(0.0f));
    EXPECT_FALSE(stick->touching);
    input.BeginFrame(1.0f / 60.0f);
    EXPECT_FALSE(app::KeyAndPadStick::Read(input));
}

// The keys that steer or jump report a press to the engine's input (the keyboard player's touch):
// only the key's first down, not its auto-repeat, its release or any other key.
TEST(SdlInputTest, SteerAndJumpKeysGoingDownArePressesForOneFrame) {
    app::SdlInput sdl(false);
    engine::InputState input;
    for (SDL_Scancode key :
         {SDL_SCANCODE_LEFT, SDL_SCANCODE_D, SDL_SCANCODE_UP, SDL_SCANCODE_S, SDL_SCANCODE_SPACE}) {
        input.BeginFrame(1.0f / 60.0f);
        sdl.Handle(Key(SDL_KEYDOWN, key), input, 720, 1280);
        EXPECT_TRUE(input.ControlKeyDown()) << key;
        input.BeginFrame(1.0f / 60.0f);
        EXPECT_FALSE(input.ControlKeyDown()) << key;
        SDL_Event repeat = Key(SDL_KEYDOWN, key);
        repeat.key.repeat = 1;
        sdl.Handle(repeat, input, 720, 1280);
        sdl.Handle(Key(SDL_KEYUP, key), input, 720, 1280);
        EXPECT_FALSE(input.ControlKeyDown()) << key;
    }
    // The menu keys are not presses of the game: escape, P and enter open and work the menu.
    sdl.Handle(Key(SDL_KEYDOWN, SDL_SCANCODE_Q), input, 720, 1280);
    sdl.Handle(Key(SDL_KEYDOWN, SDL_SCANCODE_RETURN), input, 720, 1280);
    sdl.Handle(Key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE), input, 720, 1280);
    sdl.Handle(Key(SDL_KEYDOWN, SDL_SCANCODE_P, SDLK_p), input, 720, 1280);
    EXPECT_FALSE(input.ControlKeyDown());
    EXPECT_TRUE(input.KeyDown(engine::ControlKey::Enter));
    EXPECT_TRUE(input.KeyDown(engine::ControlKey::Escape));
    EXPECT_TRUE(input.KeyDown(engine::ControlKey::P));
}

// WASD go by the keys' places: on an AZERTY keyboard the key printed Z sits where W is and
// steers up, and the one printed W (where Z is) steers nothing. P goes by its letter.
TEST(SdlInputTest, WasdAreThePhysicalKeysOnAnyLayoutAndPIsTheLetter) {
    app::SdlInput sdl(false);
    engine::InputState input;
    struct Case {
        SDL_Scancode place;
        SDL_Keycode printed;
        std::optional<engine::ControlKey> key;
    };
    const Case cases[] = {{SDL_SCANCODE_W, SDLK_z, engine::ControlKey::Up},
                          {SDL_SCANCODE_A, SDLK_q, engine::ControlKey::Left},
                          {SDL_SCANCODE_S, SDLK_s, engine::ControlKey::Down},
                          {SDL_SCANCODE_D, SDLK_d, engine::ControlKey::Right},
                          {SDL_SCANCODE_Z, SDLK_w, std::nullopt},
                          {SDL_SCANCODE_SEMICOLON, SDLK_p, engine::ControlKey::P},
                          {SDL_SCANCODE_P, SDLK_r, std::nullopt}};
    for (const Case& c : cases) {
        input.Clear();
        sdl.ReleaseAll(input);
        sdl.Handle(Key(SDL_KEYDOWN, c.place, c.printed), input, 720, 1280);
        for (int k = 0; k < engine::kControlKeyCount; ++k) {
            const auto key = static_cast<engine::ControlKey>(k);
            EXPECT_EQ(input.KeyHeld(key), c.key == key) << c.place << " key " << k;
        }
    }
}

// A pad's D-pad steers as its stick does; letting go is still seen in that frame.
TEST(SdlInputTest, TheDpadSteers) {
    engine::InputState input;
    input.SetPadButton(0, engine::PadButton::DpadUp, true);
    input.SetPadButton(0, engine::PadButton::DpadLeft, true);
    auto stick = app::KeyAndPadStick::Read(input);
    ASSERT_TRUE(stick);
    EXPECT_NEAR(stick->direction.x, -0.7071f, 1e-4f);
    EXPECT_NEAR(stick->direction.y, 0.7071f, 1e-4f);
    input.BeginFrame(1.0f / 60.0f);
    input.SetPadButton(0, engine::PadButton::DpadUp, false);
    input.SetPadButton(0, engine::PadButton::DpadLeft, false);
    stick = app::KeyAndPadStick::Read(input);
    ASSERT_TRUE(stick);
    EXPECT_EQ(stick->direction, engine::Vector2(0.0f));
}

} // namespace
