#include "game/scene/ShowBuilder.h"

#include "engine/core/GameObject.h"
#include "game/scene/BouquetTemplates.h"
#include "game/scene/ConfettiTemplate.h"
#include "game/scene/CrownModel.h"
#include "game/show/ConfettiForPlayer.h"
#include "game/show/VfxBank.h"
#include "game/show/WinnerBouquet.h"

#include <array>
#include <string>

namespace Skater {
namespace {

using engine::GameObject;
using engine::Vector3;

// In the launchers' frame, whose origin is the ice under the camera's aim and whose axes are
// the world's: two cannons just outside the bottom corners of the portrait view and two
// beyond its sides further up, all aiming over the winner's head.
constexpr std::array<Vector3, 4> kLaunchers = {{
    {-3.6f, 0.0f, -3.5f},
    {3.6f, 0.0f, -3.5f},
    {-5.0f, 0.0f, 4.5f},
    {5.0f, 0.0f, 4.5f},
}};

constexpr Vector3 kLookAt{0.0f, 6.0f, 0.0f};
// All the bouquets are in the air within the result screen's 15 s, and they land all over the
// ice, out to where a winner skating round the rink's edge passes.
constexpr float kBouquetTimeSpan = 0.45f;
constexpr float kBouquetMinRadius = 4.0f;
constexpr float kBouquetMaxRadius = 22.0f;

ConfettiForPlayer* BuildConfettiLaunchers(engine::Transform& camera) {
    GameObject* rig = GameObject::Create("ConfettiForPlayer");
    // The camera's aim projected down onto the ice.
    const Vector3 eye = camera.Position();
    const Vector3 forward = camera.Forward();
    const float reach = forward.y < -1e-3f ? -eye.y / forward.y : 0.0f;
    rig->GetTransform().SetPosition(eye + forward * reach);
    for (size_t i = 0; i < kLaunchers.size(); ++i) {
        GameObject* launcher =
            GameObject::Create("Launcher" + std::to_string(i), &rig->GetTransform());
        launcher->GetTransform().SetLocalPosition(kLaunchers[i]);
    }
    rig->GetTransform().SetParent(&camera, true);
    auto* confetti = rig->AddComponent<ConfettiForPlayer>();
    // High over the winner: the cannons fire steeply and the bits rain down around them.
    confetti->m_lookat = kLookAt;
    return confetti;
}

void BuildVfxBank() {
    GameObject* object = GameObject::Create("VfxBank");
    auto* bank = object->AddComponent<VfxBank>();
    bank->m_vfxData[static_cast<size_t>(VfxBank::Type::Confetti)].m_template =
        MakeConfettiTemplate();
}

} // namespace

Show BuildShow(GameObject& masterObject, engine::Transform& camera) {
    Show show;
    show.crown = BuildCrown();
    BuildVfxBank();
    show.confetti = BuildConfettiLaunchers(camera);
    SetUpBouquetCollisions();
    auto* bouquet = masterObject.AddComponent<WinnerBouquet>();
    bouquet->m_bouquetTemplate = MakeBouquetTemplates();
    bouquet->m_timeSpan = kBouquetTimeSpan;
    bouquet->m_minRadius = kBouquetMinRadius;
    bouquet->m_maxRadius = kBouquetMaxRadius;
    return show;
}

} // namespace Skater
