#include "app/Scenes.h"

#include "base_system/InitializeSystem.h"

namespace app {

void RegisterScenes(engine::Engine& engine) {
    engine.AddStartupHook(BaseSystem::InitializeSystem::RuntimeInitializeApplication);
    // An empty scene: the program runs its loop with nothing in it.
    engine.RegisterScene("Empty", [] {});
}

std::string FirstSceneName() { return "Empty"; }

std::string BootSceneName() { return "Boot"; }

} // namespace app
