#pragma once

#include "engine/core/Engine.h"

#include <string>

namespace app {

// Registers every scene of the program with the engine, and the start-up hooks.
void RegisterScenes(engine::Engine& engine);
// The scene a normal start begins with.
std::string FirstSceneName();
// The developer's boot menu of scenes (--boot).
std::string BootSceneName();

} // namespace app
