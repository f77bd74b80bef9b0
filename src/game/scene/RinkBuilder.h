#pragma once

namespace engine {
class GameObject;
}

namespace Skater {

// The ice: a round rink of `radius` centred on the origin with its top at y = 0, ground
// colliders that end at the edge, a visible rim, and the abyss volume below.
engine::GameObject* BuildRink(float radius);

} // namespace Skater
