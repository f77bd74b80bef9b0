#include "game/scene/GameScene.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/ui/RectTransform.h"
#include "game/camera/GameCamera.h"
#include "game/camera/StartOrbit.h"
#include "game/match/GameMaster.h"
#include "game/match/LeaderMarker.h"
#include "game/match/ResultUI.h"
#include "game/pause/PauseMenu.h"
#include "game/scene/HudBuilder.h"
#include "game/scene/RagdollTemplate.h"
#include "game/scene/RinkBuilder.h"
#include "game/scene/RinkObjectTemplates.h"
#include "game/scene/ScoreTemplates.h"
#include "game/scene/ShowBuilder.h"
#include "game/scene/SkaterTemplate.h"
#include "game/scene/Tuning.h"
#include "game/show/CameraShake.h"
#include "game/show/ConfettiForPlayer.h"
#include "game/show/Crown.h"
#include "game/skater/RagdollMaker.h"
#include "game/skater/SkatingRink.h"
#include "persistence/CommonDefines.h"

namespace Skater {
namespace {

using engine::GameObject;

constexpr float kDefaultRinkRadius = 26.0f;
// The screen shape the camera's field of view is chosen for (width / height).
constexpr float kDesignAspect = 9.0f / 16.0f;
// High and well back, looking down steeply: a rival between the camera and the player
// passes below the player on screen instead of covering them.
constexpr engine::Vector3 kCameraOffset{0.0f, 10.5f, -10.0f};
constexpr engine::Vector3 kCameraLookAt{0.0f, 0.8f, 0.0f};

// A clear night: the rink floats high over a sea of moonlit clouds ringed by far mountains,
// stars above and sparks rising out of the deep violet drop below, which swallows whatever
// falls.
engine::Atmosphere MatchAtmosphere() {
    engine::Atmosphere atmosphere;
    atmosphere.enabled = true;
    atmosphere.zenith = engine::Color::FromBytes(8, 12, 46);
    atmosphere.horizon = engine::Color::FromBytes(112, 96, 190);
    atmosphere.nadir = engine::Color::FromBytes(14, 10, 48);
    atmosphere.fogStart = 30.0f;
    atmosphere.fogEnd = 120.0f;
    atmosphere.fogTop = -0.2f;
    atmosphere.fogBottom = -6.0f;
    atmosphere.stars = 1.0f;
    atmosphere.mountains = 0.055f;
    atmosphere.clouds = engine::Color::FromBytes(176, 172, 245);
    atmosphere.cloudHeight = -70.0f;
    atmosphere.cloudCover = 0.55f;
    return atmosphere;
}

GameCamera* BuildCamera(const Tuning& tuning) {
    GameObject* object = GameObject::Create("Main Camera");
    auto* camera = object->AddComponent<engine::Camera>();
    camera->SetMainCamera(true);
    float fieldOfView = 50.0f;
    tuning.Read("fieldOfView", fieldOfView, {20.0f, 100.0f});
    camera->SetFieldOfView(fieldOfView);
    // The rink is laid out for a 9 : 16 screen: taller ones see as far to the sides.
    camera->SetFitAspect(kDesignAspect);
    camera->SetClipPlanes(0.3f, 300.0f);
    const engine::Atmosphere atmosphere = MatchAtmosphere();
    camera->SetBackgroundColor(atmosphere.nadir);
    camera->SetAtmosphere(atmosphere);
    auto* follow = object->AddComponent<GameCamera>();
    object->AddComponent<CameraShake>(); // after the follow: it offsets what the follow chose
    follow->m_positionWorldOffset = kCameraOffset;
    follow->m_lookatLocalOffset = kCameraLookAt;
    follow->GetTransform().SetPositionAndRotation(
        kCameraOffset, engine::LookRotation(kCameraLookAt - kCameraOffset));
    return follow;
}

void BuildLight() {
    GameObject* object = GameObject::Create("Directional Light");
    object->GetTransform().SetRotation(engine::Euler({55.0f, -35.0f, 0.0f}));
    auto* light = object->AddComponent<engine::Light>();
    light->SetColor(engine::Color::FromBytes(255, 246, 232));
    light->SetIntensity(1.1f);
    light->SetShadowStrength(0.5f);
}

// Blades meet the ground only: the ice hears them, gates and skaters never do.
void SetUpLayerCollisions() {
    using ProjectName::CommonDefines;
    for (int layer = 0; layer < engine::GameObject::kLayerCount; ++layer) {
        engine::Physics::IgnoreLayerCollision(CommonDefines::OBJ_LAYER_BLADE, layer,
                                              layer != CommonDefines::OBJ_LAYER_GROUND);
    }
}

} // namespace

void BuildGameScene() {
    const Tuning tuning = Tuning::Load("Game");
    float rinkRadius = kDefaultRinkRadius;
    // The gates stand up to 22 m from the centre, so the ice reaches past them.
    tuning.Read("rinkRadius", rinkRadius, {24.0f, 60.0f});

    SetUpLayerCollisions();
    BuildLight();
    GameCamera* camera = BuildCamera(tuning.Section("camera"));
    GameObject* rink = BuildRink(rinkRadius);
    const Hud hud = BuildHud();
    // Until the first touch the camera circles the rink behind the start view.
    camera->GetGameObject().AddComponent<StartOrbit>()->m_startView = hud.tutorialHint;
    if (PauseMenu* menu = PauseMenu::Instance()) {
        menu->SetAvailable(true, {hud.tutorialHint, &hud.result->m_banner->GetGameObject()});
    }

    GameObject* masterObject = GameObject::Create("GameMaster");
    auto* master = masterObject->AddComponent<GameMaster>();
    rink->GetComponent<SkatingRink>()->SetArena(master);
    master->m_joystick = hud.joystick;
    master->m_clockUI = hud.clock;
    master->m_debugText = hud.debugText;
    master->m_gameCamera = camera;
    master->m_objSkaterTemplate = MakeSkaterTemplate();
    master->m_earnedScoreTemplate = MakeEarnedScoreTemplate();
    master->m_stolenScoreTemplate = MakeStolenScoreTemplate();
    master->m_scarsOfIceTemplate = MakeScarsOfIceTemplate();
    master->m_multiGateTemplate = MakeMultiGateTemplate();
    master->m_playerScoreUI = hud.score;
    master->m_resultUI = hud.result;
    master->m_tutorialEightUI = hud.tutorialHint;
    tuning.Read("multiGateCount", master->m_multiGateCount, {0, 8});
    // Knocked-down skaters collapse through the match controller's rag-doll builder.
    masterObject->AddComponent<RagdollMaker>()->m_ragdollTemplate = MakeRagdollTemplate();
    const Show show = BuildShow(*masterObject, camera->GetTransform());
    master->m_crownObj = show.crown;
    hud.leaderMarker->m_crown = show.crown;
    master->m_confettiForPlayer = show.confetti;
    tuning.WarnUnknownKeys();
}

} // namespace Skater
