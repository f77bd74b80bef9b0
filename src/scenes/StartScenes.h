#pragma once

#include "engine/core/Engine.h"

namespace ProjectName {

// The logo scene "Logo" (fades a logo, then loads "Game") and the boot menu "Boot", whose
// buttons list Logo, Game and the other scenes registered by the time it is built.
void RegisterStartScenes(engine::Engine& engine);

} // namespace ProjectName
