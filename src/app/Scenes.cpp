#include "app/Scenes.h"

#include "base_system/InitializeSystem.h"
#include "game/pause/PauseMenu.h"
#include "game/scene/GameScene.h"
#include "scenes/StartScenes.h"

namespace app {

void RegisterScenes(engine::Engine& engine, std::function<void()> matchLoading) {
    engine.AddStartupHook(BaseSystem::InitializeSystem::RuntimeInitializeApplication);
    // After the framework: the menu reads the saved language and volumes.
    engine.AddStartupHook([] { Skater::PauseMenu::Create(); });
    // An empty scene: the program runs its loop with nothing in it.
    engine.RegisterScene("Empty", [] {});
    if (matchLoading) {
        engine.RegisterScene(MatchSceneName(), [matchLoading = std::move(matchLoading)] {
            matchLoading();
            Skater::BuildGameScene();
        });
    } else {
        engine.RegisterScene(MatchSceneName(), &Skater::BuildGameScene);
    }
    ProjectName::RegisterStartScenes(engine); // last: the boot menu lists the scenes before it
}

std::string FirstSceneName() {
    return "Logo";
}

std::string MatchSceneName() {
    return "Game";
}

std::string BootSceneName() {
    return "Boot";
}

} // namespace app
