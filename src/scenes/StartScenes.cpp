#include "scenes/StartScenes.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "scenes/BootScene.h"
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
    object->AddComponent<engine::RectTransform>()->StretchToParent();
    return object;
}

template <class T>
T* MakeElement(const char* name, engine::GameObject& parent, engine::Vector2 size,
               engine::Vector2 position) {
    engine::GameObject* object = engine::GameObject::Create(name, &parent.GetTransform());
    auto* rect = object->AddComponent<engine::RectTransform>();
    rect->sizeDelta = size;
    rect->anchoredPosition = position;
    return object->AddComponent<T>();
}

void BuildLogoScene() {
    engine::GameObject* canvas = MakeCanvas("LogoCanvas");
    auto* mark = MakeElement<engine::Image>("LogoMark", *canvas, {220.0f, 220.0f}, {0.0f, 80.0f});
    mark->SetColor({0.16f, 0.55f, 0.95f, 1.0f});
    auto* underline =
        MakeElement<engine::Image>("LogoLine", *canvas, {420.0f, 8.0f}, {0.0f, -170.0f});
    underline->SetColor({0.16f, 0.55f, 0.95f, 1.0f});
    engine::GameObject::Create("LogoScene")
        ->AddComponent<Logo::LogoScene>(std::vector<engine::Image*>{mark, underline});
}

} // namespace

void RegisterStartScenes(engine::Engine& engine) {
    engine.RegisterScene("Logo", BuildLogoScene);
    engine.RegisterScene("Boot", [&engine] {
        std::vector<Boot::BootScene::SceneMenu> menu{{"Logo", "Logo"}};
        for (const std::string& scene : engine.SceneNames()) {
            if (scene != "Logo" && scene != "Boot" && scene != "Empty") {
                menu.emplace_back(scene, scene);
            }
        }
        engine::GameObject::Create("BootScene")->AddComponent<Boot::BootScene>(std::move(menu));
    });
}

} // namespace ProjectName
