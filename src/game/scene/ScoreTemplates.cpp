#include "game/scene/ScoreTemplates.h"

#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "game/scene/TextFade.h"
#include "game/skater/EarnedScore.h"
#include "game/skater/StolenScore.h"

#include <memory>

namespace Skater {
namespace {

using engine::Color;
using engine::GameObject;

constexpr const char* kEarnedScoreController = "Animation/Score/EarnedScore.controller";
// World units per line: big enough to read at the match camera's distance, small enough not to
// hide the skater.
constexpr float kPopUpSize = 0.9f;
constexpr float kTokenSize = 0.42f;
constexpr float kCoinRadius = 0.2f;
// A deep navy edge reads over the white ice and the blue sky alike.
constexpr Color kOutline{0.04f, 0.04f, 0.16f, 0.95f};

// Gain, Stolen, Bonus.
constexpr Color kGainColor = Color::FromBytes(255, 222, 40);
constexpr Color kStolenColor = Color::FromBytes(255, 84, 84);
constexpr Color kBonusColor = Color::FromBytes(80, 255, 160);
// Tokens flying to the player and to a rival.
constexpr Color kTokenToPlayer = Color::FromBytes(255, 200, 40);
constexpr Color kTokenToRival = Color::FromBytes(64, 128, 255);

engine::TextMesh* AddText(GameObject& parent, float size) {
    GameObject* object = GameObject::Create("Text", &parent.GetTransform());
    auto* text = object->AddComponent<engine::TextMesh>();
    text->SetCharacterSize(size);
    text->SetBold(true);
    text->SetOutlineColor(kOutline);
    text->SetAnchor(engine::TextMesh::Anchor::LowerCenter);
    return text;
}

GameObject* BuildEarnedScore(const std::shared_ptr<const engine::AnimatorController>& controller,
                             engine::Transform* parent) {
    GameObject* root = GameObject::Create("EarnedScore", parent);
    engine::TextMesh* text = AddText(*root, kPopUpSize);
    // Without its clip (a broken asset, logged) a pop-up has no life and goes at once.
    if (controller) {
        auto* animator = root->AddComponent<engine::Animator>();
        animator->SetController(controller);
        // Bound now rather than at its first update, so a pop-up allocates only in the frame
        // that makes it.
        animator->Rebind();
        root->AddComponent<TextFade>()->m_text = text;
    }
    auto* earnedScore = root->AddComponent<EarnedScore>();
    earnedScore->m_textPro = text;
    earnedScore->m_fontColor = {kGainColor, kStolenColor, kBonusColor};
    return root;
}

struct CoinLooks {
    std::shared_ptr<engine::Mesh> face;
    std::shared_ptr<engine::Mesh> rim;
    std::shared_ptr<engine::Material> toPlayer;
    std::shared_ptr<engine::Material> toRival;
    std::shared_ptr<engine::Material> rimMaterial;
};

std::shared_ptr<engine::Material> CoinMaterial(const char* name, const Color& color) {
    auto material = engine::Material::Create(name, color);
    material->SetUnlit(true);
    return material;
}

const CoinLooks& Coins() {
    static const CoinLooks looks{
        engine::Mesh::Disc(kCoinRadius, 20),
        engine::Mesh::Ring(kCoinRadius * 0.98f, kCoinRadius * 1.22f, 20),
        CoinMaterial("CoinToPlayer", kTokenToPlayer),
        CoinMaterial("CoinToRival", kTokenToRival),
        CoinMaterial("CoinRim", kOutline.WithAlpha(1.0f)),
    };
    return looks;
}

// A flat disc in the token's own x-y plane, which the token turns to face the camera.
engine::MeshRenderer* AddCoinPart(GameObject& parent, const char* name,
                                  std::shared_ptr<engine::Mesh> mesh,
                                  std::shared_ptr<engine::Material> material, float depth) {
    GameObject* object = GameObject::Create(name, &parent.GetTransform());
    object->GetTransform().SetLocalPosition({0.0f, 0.0f, depth});
    object->GetTransform().SetLocalRotation(engine::AngleAxis(-90.0f, {1.0f, 0.0f, 0.0f}));
    auto* renderer = object->AddComponent<engine::MeshRenderer>();
    renderer->SetMesh(std::move(mesh));
    renderer->SetMaterial(std::move(material));
    renderer->SetCastShadows(false);
    renderer->SetReceiveShadows(false);
    return renderer;
}

// A coin with a dark rim, and a smaller number just over it: in a pile the coins overlap
// and still read as coins, and the numbers sit apart above them.
GameObject* BuildStolenScore(engine::Transform* parent) {
    const CoinLooks& coins = Coins();
    GameObject* root = GameObject::Create("StolenScore", parent);
    GameObject* look = GameObject::Create("Look", &root->GetTransform());
    AddCoinPart(*look, "Rim", coins.rim, coins.rimMaterial, 0.01f);
    engine::MeshRenderer* coin = AddCoinPart(*look, "Coin", coins.face, coins.toPlayer, 0.0f);
    GameObject* label = GameObject::Create("Label", &look->GetTransform());
    label->GetTransform().SetLocalPosition({0.0f, kCoinRadius * 1.1f, -0.02f});
    engine::TextMesh* text = AddText(*label, kTokenSize);
    auto* stolenScore = root->AddComponent<StolenScore>();
    stolenScore->m_textPro = text;
    stolenScore->m_fontColor = {kTokenToPlayer, kTokenToRival};
    stolenScore->m_look = &look->GetTransform();
    stolenScore->m_label = &label->GetTransform();
    stolenScore->m_coin = coin;
    stolenScore->m_coinMaterials = {coins.toPlayer, coins.toRival};
    return root;
}

} // namespace

engine::Template MakeEarnedScoreTemplate() {
    // The controller is read once per template, not once per pop-up.
    std::string error;
    std::shared_ptr<const engine::AnimatorController> controller =
        engine::AnimationLibrary::LoadController(kEarnedScoreController, error);
    if (!controller) {
        engine::Log::Error(error);
    }
    return engine::Template("EarnedScore", [controller](engine::Transform* parent) {
        return BuildEarnedScore(controller, parent);
    });
}

engine::Template MakeStolenScoreTemplate() {
    return engine::Template("StolenScore", &BuildStolenScore);
}

} // namespace Skater
