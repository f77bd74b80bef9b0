/*
 * Shows a score change as floating text that follows a tracked object, turns with the camera and
 * removes itself after one play of its animation. Setup fixes the text, colour, size and target,
 * Start finds the animator and camera, and Update does the rest each frame.
 */
#include "game/skater/EarnedScore.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/TextMesh.h"
#include "game/skater/ScoreText.h"

namespace Skater {

void EarnedScore::Setup(Type scoreType, float score, engine::Transform* trackingTr) {
    if (m_textPro != nullptr) {
        m_textPro->SetColor(m_fontColor[static_cast<size_t>(scoreType)]);
        m_textPro->SetText(scoreType == Type::Stolen ? "-" + ScoreText(score) : ScoreText(score));
    }
    // The game object is kept rather than the transform, so Update can tell when the target has
    // gone.
    m_trackingTr = trackingTr != nullptr ? &trackingTr->GetGameObject() : nullptr;
    // Other types keep the scale they came with.
    if (scoreType == Type::Bonus) {
        GetTransform().SetLocalScale(engine::Vector3(BONUS_SCALE));
    } else if (scoreType == Type::Stolen) {
        GetTransform().SetLocalScale(engine::Vector3(LOSS_SCALE));
    }
}

void EarnedScore::SetStackLevel(int level) {
    m_stackLevel = level;
}

void EarnedScore::Start() {
    m_animator = GetComponent<engine::Animator>();
    const engine::Camera* camera = engine::Camera::Main();
    m_cameraTr = camera != nullptr ? &camera->GetGameObject() : nullptr;
}

void EarnedScore::Update() {
    // Once the target has gone, the pop-up stays where it was until its animation ends.
    if (const engine::GameObject* tracked = m_trackingTr.Get()) {
        const engine::GameObject* camera = m_cameraTr.Get();
        engine::Transform& transform = GetTransform();
        const float lift = STACK_STEP * static_cast<float>(m_stackLevel);
        transform.SetPositionAndRotation(
            tracked->GetTransform().Position() + engine::Vector3(0.0f, lift, 0.0f),
            camera != nullptr ? camera->GetTransform().Rotation() : transform.Rotation());
    }
    // One play of the animation is the pop-up's life; without one it has none.
    if (m_animator == nullptr ||
        m_animator->GetCurrentAnimatorStateInfo(0).normalizedTime >= 1.0f) {
        engine::Destroy(&GetGameObject());
    }
}

} // namespace Skater
