#pragma once

#include "engine/core/Engine.h"

#include <functional>
#include <string>

namespace app {

// Registers every scene of the program with the engine, and the start-up hooks. `matchLoading`,
// when given, runs as each match scene starts to load, before anything of it is built.
void RegisterScenes(engine::Engine& engine, std::function<void()> matchLoading = {});
// The scene a match plays in.
std::string MatchSceneName();
// The scene a normal start begins with.
std::string FirstSceneName();
// The developer's boot menu of scenes (--boot).
std::string BootSceneName();

} // namespace app
