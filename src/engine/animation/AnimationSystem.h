#pragma once

#include "engine/core/Engine.h"

#include <vector>

namespace engine {

class Animator;

// Updates every animator once a frame, after the per-frame calls and routines (which set the
// parameters) and before the late calls (which then see this frame's pose). Animators register
// themselves when they wake; they run in registration order.
class AnimationSystem : public EngineSystem {
public:
    void Register(Animator& animator);
    void Unregister(Animator& animator);
    size_t AnimatorCount() const { return m_animators.size() - m_holes; }

    void BeforeLateUpdate(float deltaTime) override;
    void EndOfFrame() override;

private:
    std::vector<Animator*> m_animators; // null where one left during the frame
    size_t m_holes = 0;
};

} // namespace engine
