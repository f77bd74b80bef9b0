#pragma once

namespace engine {
class GameObject;
class Text;
class VirtualJoystick;
} // namespace engine

namespace Skater {

class ClockUI;
class LeaderMarker;
class PlayerScoreUI;
class ResultUI;

// The match's screen canvas and the parts the match controller holds.
struct Hud {
    engine::GameObject* canvas = nullptr;
    engine::VirtualJoystick* joystick = nullptr;
    ClockUI* clock = nullptr;
    PlayerScoreUI* score = nullptr;
    ResultUI* result = nullptr;
    LeaderMarker* leaderMarker = nullptr;
    engine::GameObject* tutorialHint = nullptr;
    engine::Text* debugText = nullptr;
};

Hud BuildHud();

} // namespace Skater
