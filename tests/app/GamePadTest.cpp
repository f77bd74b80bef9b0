#include "TempFolder.h"
#include "app/FrameRunner.h"
#include "app/KeyAndPadStick.h"
#include "app/Scenes.h"
#include "app/SdlInput.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/Input.h"
#include "engine/ui/VirtualJoystick.h"
#include "game/events/MatchEvents.h"
#include "game/match/GameMaster.h"
#include "persistence/DataFolder.h"
#include "services/SdlVibrator.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace {

using engine::PadAxis;
using engine::PadButton;

// A game pad made by SDL itself (a virtual joystick of the game-controller type), so no
// device or display is needed; it counts the rumbles it is asked for.
class VirtualPad {
public:
    VirtualPad() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        desc.name = "Test pad";
        desc.userdata = this;
        desc.Rumble = [](void* self, Uint16 low, Uint16 high) {
            static_cast<VirtualPad*>(self)->rumbles.push_back({low, high});
            return 0;
        };
        m_index = SDL_JoystickAttachVirtualEx(&desc);
        m_joystick = m_index >= 0 ? SDL_JoystickOpen(m_index) : nullptr;
    }
    ~VirtualPad() { Unplug(); }
    VirtualPad(const VirtualPad&) = delete;
    VirtualPad& operator=(const VirtualPad&) = delete;

    bool Plugged() const { return m_joystick != nullptr; }
    void Axis(SDL_GameControllerAxis axis, Sint16 value) {
        SDL_JoystickSetVirtualAxis(m_joystick, axis, value);
    }
    void Button(SDL_GameControllerButton button, bool down) {
        SDL_JoystickSetVirtualButton(m_joystick, button, down ? 1 : 0);
    }
    void Unplug() {
        if (m_joystick != nullptr) {
            SDL_JoystickClose(m_joystick);
            SDL_JoystickDetachVirtual(m_index);
            m_joystick = nullptr;
        }
    }

    std::vector<std::pair<Uint16, Uint16>> rumbles;

private:
    int m_index = -1;
    SDL_Joystick* m_joystick = nullptr;
};

// SDL's pending events into the window's input handling, as the window's loop does.
void Pump(app::SdlInput& sdl, engine::InputState& input) {
    SDL_JoystickUpdate();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        sdl.Handle(event, input, 720, 1280);
    }
}

class GamePadTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        engine::Log::SetMinimumLevel(engine::Log::Level::Warning);
    }
    void TearDown() override {
        engine::Log::SetMinimumLevel(engine::Log::Level::Info);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
};

} // namespace

// A pad plugged in while the game runs becomes pad 0: its stick past the dead zone steers, A is
// the finger on the stick, any button is a press; it rumbles as the pad in use; unplugged, it
// lets go of everything and no longer rumbles.
TEST_F(GamePadTest, AHotPluggedPadSteersPressesRumblesAndLetsGoWhenUnplugged) {
    app::SdlInput sdl(false);
    engine::InputState input;
    Pump(sdl, input);
    ASSERT_EQ(sdl.PadCount(), 0);
    VirtualPad pad;
    ASSERT_TRUE(pad.Plugged()) << SDL_GetError();
    Pump(sdl, input);
    ASSERT_EQ(sdl.PadCount(), 1);

    input.BeginFrame(1.0f / 60.0f);
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 3000); // inside the dead zone
    Pump(sdl, input);
    auto stick = app::KeyAndPadStick::Read(input);
    ASSERT_TRUE(stick); // a moved stick is in play, even at the centre
    EXPECT_EQ(stick->direction, engine::Vector2(0.0f));
    input.BeginFrame(1.0f / 60.0f);
    EXPECT_FALSE(app::KeyAndPadStick::Read(input));

    input.BeginFrame(1.0f / 60.0f);
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 0);
    pad.Axis(SDL_CONTROLLER_AXIS_LEFTY, -32768); // full up
    pad.Button(SDL_CONTROLLER_BUTTON_A, true);
    Pump(sdl, input);
    EXPECT_EQ(input.PadAxisValue(0, PadAxis::LeftY), -1.0f);
    EXPECT_TRUE(input.ControlKeyDown());
    stick = app::KeyAndPadStick::Read(input);
    ASSERT_TRUE(stick);
    EXPECT_EQ(stick->direction, engine::Vector2(0.0f, 1.0f));
    EXPECT_TRUE(stick->touching);

    {
        Brimwick::SdlVibrator vibrator;
        EXPECT_TRUE(vibrator.SupportsVibration());
        vibrator.Vibrate(100);
        ASSERT_EQ(pad.rumbles.size(), 1u);
        EXPECT_EQ(pad.rumbles[0].first, static_cast<Uint16>(0.75f * 0xFFFF));
    }

    input.BeginFrame(1.0f / 60.0f);
    pad.Unplug();
    Pump(sdl, input);
    EXPECT_EQ(sdl.PadCount(), 0);
    EXPECT_EQ(input.PadAxisValue(0, PadAxis::LeftY), 0.0f);
    EXPECT_FALSE(input.PadButtonHeld(0, PadButton::A));
    stick = app::KeyAndPadStick::Read(input);
    ASSERT_TRUE(stick); // the release reaches the stick: a jump
    EXPECT_FALSE(stick->touching);
    Brimwick::SdlVibrator vibrator;
    EXPECT_FALSE(vibrator.SupportsVibration());
}

// A whole headless match played with a pad plugged in after the start: the pad's first button
// starts the match, the stick steers the on-screen stick and letting go of A jumps.
TEST_F(GamePadTest, APadPluggedInMidRunPlaysTheMatch) {
    TempFolder folder;
    Brimwick::DataFolder::SetPath(folder.Path());
    engine::Random::InitState(11);
    engine::Platform::Instance().GetInput().Clear();
    std::vector<std::string> playerEvents;
    Skater::MatchEvents::SetListener([&](const nlohmann::json& event) {
        if (event.value("id", -1) == 0 || event["event"] == "start") {
            playerEvents.push_back(event["event"].get<std::string>());
        }
    });
    engine::Vector2 steered{0.0f};
    {
        engine::Engine engine;
        app::RegisterScenes(engine);
        engine.Start("Game");
        app::SdlInput sdl(false);
        VirtualPad pad;
        int frame = 0;
        app::HeadlessRunner runner(engine, std::nullopt);
        // The pad's changes go in before the frame's stick is read, as in the window.
        runner.SetInputSource([&](engine::InputState& input) { Pump(sdl, input); });
        const auto at = [&](int target) { return frame == target; };
        for (; frame < 60 * 6; ++frame) {
            if (at(60)) {
                pad.Button(SDL_CONTROLLER_BUTTON_START, true);
            } else if (at(70)) {
                pad.Button(SDL_CONTROLLER_BUTTON_START, false);
            } else if (at(120)) {
                pad.Button(SDL_CONTROLLER_BUTTON_A, true);
                pad.Axis(SDL_CONTROLLER_AXIS_LEFTX, 32767);
            } else if (at(240)) {
                pad.Button(SDL_CONTROLLER_BUTTON_A, false);
            }
            runner.Step();
            if (at(200)) {
                if (const Skater::GameMaster* master = Skater::GameMaster::Instance()) {
                    steered = master->GetJoystick()->Direction();
                }
            }
        }
        engine.SendQuit();
    }
    Skater::MatchEvents::SetListener({});
    EXPECT_EQ(steered, engine::Vector2(1.0f, 0.0f));
    ASSERT_FALSE(playerEvents.empty());
    EXPECT_EQ(playerEvents.front(), "start");
    EXPECT_NE(std::find(playerEvents.begin(), playerEvents.end(), "jump"), playerEvents.end());
}
