#include "game/show/Crown.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"

#include <algorithm>

namespace Skater {

engine::Transform* Crown::GetFollowingHeadTr() const {
    engine::GameObject* head = m_followingHeadTr.Get();
    return head != nullptr ? &head->GetTransform() : nullptr;
}

void Crown::SetFollowingHeadTr(engine::Transform* headTr) {
    m_followingHeadTr = headTr != nullptr ? &headTr->GetGameObject() : nullptr;
    m_coef = 0.0f;
    StopAllRoutines();
    if (headTr != nullptr) {
        StartRoutine(CoMoveCoef(headTr));
    }
}

engine::Routine Crown::CoMoveCoef(engine::Transform* newTr) {
    // The glide is timed once, from the distance at its start; the head may run on meanwhile,
    // and closing the share m_coef of what is left each frame still lands on it at the end.
    const float distance = glm::distance(newTr->Position(), GetTransform().Position());
    const float totalTime = m_followingMaxSpeed > 0.0f ? distance / m_followingMaxSpeed : 0.0f;
    float time = 0.0f;
    while (time < totalTime) {
        time += engine::Time::DeltaTime();
        m_coef = time / totalTime;
        co_await engine::NextFrame();
    }
    // A head already reached (or an instant speed) sits the crown on it at once.
    m_coef = std::max(m_coef, 1.0f);
}

void Crown::Start() {
    GetGameObject().GetComponentsInChildren(m_renderers);
}

void Crown::LateUpdate() {
    const engine::Transform* head = GetFollowingHeadTr();
    m_crowned = m_crowned || (head != nullptr && m_coef >= 1.0f);
    const bool shown = head != nullptr && m_crowned;
    if (m_shown != shown) {
        m_shown = shown;
        for (engine::Renderer* renderer : m_renderers) {
            renderer->SetEnabled(m_shown);
        }
    }
    if (head == nullptr) {
        return;
    }
    engine::Transform& crown = GetTransform();
    const float t = std::clamp(m_coef, 0.0f, 1.0f);
    crown.SetPositionAndRotation(glm::mix(crown.Position(), head->Position(), t), head->Rotation());
}

} // namespace Skater
