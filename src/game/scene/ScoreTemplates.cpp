#include "game/scene/ScoreTemplates.h"

#include "engine/animation/AnimationLibrary.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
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
constexpr float kTokenSize = 0.7f;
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

GameObject* BuildStolenScore(engine::Transform* parent) {
    GameObject* root = GameObject::Create("StolenScore", parent);
    engine::TextMesh* text = AddText(*root, kTokenSize);
    text->SetAnchor(engine::TextMesh::Anchor::MiddleCenter);
    auto* stolenScore = root->AddComponent<StolenScore>();
    stolenScore->m_textPro = text;
    stolenScore->m_fontColor = {kTokenToPlayer, kTokenToRival};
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
