#include "game/scene/GameScene.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "game/match/GameMaster.h"
#include "game/rivals/GameCamera.h"
#include "game/scene/HudBuilder.h"
#include "game/scene/RinkBuilder.h"
#include "game/scene/SkaterTemplate.h"
#include "game/scene/Tuning.h"

namespace Skater {
namespace {

using engine::GameObject;

constexpr float kDefaultRinkRadius = 26.0f;

GameCamera* BuildCamera(const Tuning& tuning) {
    GameObject* object = GameObject::Create("Main Camera");
    auto* camera = object->AddComponent<engine::Camera>();
    camera->SetMainCamera(true);
    float fieldOfView = 55.0f;
    tuning.Read("fieldOfView", fieldOfView);
    camera->SetFieldOfView(fieldOfView);
    camera->SetClipPlanes(0.3f, 300.0f);
    camera->SetBackgroundColor(engine::Color::FromBytes(14, 18, 44));
    auto* follow = object->AddComponent<GameCamera>();
    follow->GetTransform().SetPositionAndRotation({0.0f, 6.2f, -7.8f},
                                                  engine::LookRotation({0.0f, -5.7f, 7.8f}));
    return follow;
}

void BuildLight() {
    GameObject* object = GameObject::Create("Directional Light");
    object->GetTransform().SetRotation(engine::Euler({55.0f, -35.0f, 0.0f}));
    auto* light = object->AddComponent<engine::Light>();
    light->SetIntensity(1.05f);
}

} // namespace

void BuildGameScene() {
    const Tuning tuning = Tuning::Load("Game");
    float rinkRadius = kDefaultRinkRadius;
    tuning.Read("rinkRadius", rinkRadius);

    BuildLight();
    GameCamera* camera = BuildCamera(tuning.Section("camera"));
    BuildRink(rinkRadius);
    const Hud hud = BuildHud();

    GameObject* masterObject = GameObject::Create("GameMaster");
    auto* master = masterObject->AddComponent<GameMaster>();
    master->m_joystick = hud.joystick;
    master->m_clockUI = hud.clock;
    master->m_debugText = hud.debugText;
    master->m_gameCamera = camera;
    master->m_objSkaterTemplate = MakeSkaterTemplate();
    master->m_playerScoreUI = hud.score;
    master->m_resultUI = hud.result;
    master->m_tutorialEightUI = hud.tutorialHint;
    tuning.Read("multiGateCount", master->m_multiGateCount);
}

} // namespace Skater
