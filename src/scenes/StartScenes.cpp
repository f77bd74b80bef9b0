/*
 * Registers the builders of the logo scene and the boot menu with the engine. Nothing is created
 * at registration; each builder makes its objects when it is run. The boot builder keeps a
 * reference to the engine and asks it for scene names at that point, so the engine must still
 * exist then.
 */
#include "scenes/StartScenes.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "scenes/BootScene.h"
#include "scenes/LogoArt.h"
#include "scenes/LogoScene.h"

namespace ProjectName {
namespace {

engine::GameObject* MakeCanvas(const char* name) {
    engine::GameObject* object = engine::GameObject::Create(name);
    object->AddComponent<engine::Canvas>()->renderMode =
        engine::Canvas::RenderMode::ScreenSpaceOverlay;
    auto* scaler = object->AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {720.0f, 1280.0f};
    scaler->matchWidthOrHeight = 0.5f; // the card fits upright and landscape screens alike
    object->AddComponent<engine::RectTransform>()->StretchToParent();
    return object;
}

void BuildLogoScene() {
    engine::GameObject* canvas = MakeCanvas("LogoCanvas");
    // The canvas and its art come first because the director takes the finished list of graphics
    // in its constructor.
    engine::GameObject::Create("LogoScene")
        ->AddComponent<Logo::LogoScene>(Logo::BuildLogoArt(*canvas));
}

} // namespace

void RegisterStartScenes(engine::Engine& engine) {
    engine.RegisterScene("Logo", BuildLogoScene);
    engine.RegisterScene("Boot", [&engine] {
        std::vector<Boot::BootScene::SceneMenu> menu{{"Logo", "Logo"}};
        for (const std::string& scene : engine.SceneNames()) {
            // Logo already heads the menu, so it is skipped here to avoid a second button; Boot is
            // this menu itself, and Empty is left out too. The rest use their scene name as title.
            if (scene != "Logo" && scene != "Boot" && scene != "Empty") {
                menu.emplace_back(scene, scene);
            }
        }
        engine::GameObject::Create("BootScene")->AddComponent<Boot::BootScene>(std::move(menu));
    });
}

} // namespace ProjectName
