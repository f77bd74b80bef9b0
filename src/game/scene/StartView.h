#pragma once

namespace engine {
class GameObject;
} // namespace engine

namespace Skater {

// The start view over the match until its first touch: the game's name and "touch to start".
// Returns the group, a stretched child of `area`, which the match hides at the first touch;
// the tutorial hint goes into it too.
engine::GameObject* BuildStartView(engine::GameObject& area);

} // namespace Skater
