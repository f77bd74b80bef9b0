#include "app/Scenes.h"

#include "base_system/InitializeSystem.h"
#include "game/scene/GameScene.h"
#include "scenes/StartScenes.h"

namespace app {

void RegisterScenes(engine::Engine& engine) {
    engine.AddStartupHook(BaseSystem::InitializeSystem::RuntimeInitializeApplication);
    // An empty scene: the program runs its loop with nothing in it.
    engine.RegisterScene("Empty", [] {});
    engine.RegisterScene("Game", &Skater::BuildGameScene);
    ProjectName::RegisterStartScenes(engine); // last: the boot menu lists the scenes before it
}

std::string FirstSceneName() {
    return "Logo";
}

std::string BootSceneName() {
    return "Boot";
}

} // namespace app
