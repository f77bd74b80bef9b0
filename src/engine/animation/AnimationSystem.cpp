#include "engine/animation/AnimationSystem.h"

#include "engine/animation/Animator.h"

#include <algorithm>

namespace engine {

void AnimationSystem::Register(Animator& animator) {
    if (std::find(m_animators.begin(), m_animators.end(), &animator) == m_animators.end()) {
        m_animators.push_back(&animator);
    }
}

void AnimationSystem::Unregister(Animator& animator) {
    // Leaves a hole: this may run while BeforeLateUpdate walks the list.
    const auto found = std::find(m_animators.begin(), m_animators.end(), &animator);
    if (found != m_animators.end()) {
        *found = nullptr;
        ++m_holes;
    }
}

void AnimationSystem::BeforeLateUpdate(float deltaTime) {
    // Animators that event handlers add wait for the next frame.
    const size_t count = m_animators.size();
    for (size_t i = 0; i < count; ++i) {
        Animator* animator = m_animators[i];
        if (animator != nullptr && animator->IsActiveAndEnabled() &&
            !animator->IsDestroyRequested()) {
            animator->Advance(deltaTime);
        }
    }
}

void AnimationSystem::EndOfFrame() {
    if (m_holes > 0) {
        m_animators.erase(std::remove(m_animators.begin(), m_animators.end(), nullptr),
                          m_animators.end());
        m_holes = 0;
    }
}

} // namespace engine
