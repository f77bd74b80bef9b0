#pragma once

#include "engine/core/Template.h"

namespace engine {
class GameObject;
} // namespace engine

namespace Skater {

// The burst of a knock-down: ice chips and gold stars sprayed up from where the blow landed.
engine::Template MakeHitBurstTemplate();

// Gives a skater its fight's effects (the spin ribbons, the knock-down's flash and burst).
void AddSkaterEffects(engine::GameObject& skater);

} // namespace Skater
