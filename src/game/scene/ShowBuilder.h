#pragma once

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace Skater {

class ConfettiForPlayer;
class Crown;

struct Show {
    Crown* crown = nullptr;
    ConfettiForPlayer* confetti = nullptr;
};

// The match's presentation: the leader's crown, the effect bank with its confetti, the
// winner's bouquets on the match controller's object, and the confetti launchers, which ride
// with the camera so that the salvoes always burst around the winner on screen.
Show BuildShow(engine::GameObject& masterObject, engine::Transform& camera);

} // namespace Skater
