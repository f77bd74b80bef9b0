#pragma once

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

#include <vector>

namespace engine {
class Transform;
} // namespace engine

namespace Skater {

// Launcher points (every active object under this one) that fire a confetti effect each
// m_timeSpan seconds once the player has won, until the scene ends.
class ConfettiForPlayer : public engine::Component {
public:
    static constexpr float CONFETTI_LIFE_TIME = 4.0f;

    // Starts the salvoes; the first goes off at once.
    void StartConfetti();
    // The launchers, collected when the component first ran.
    const std::vector<engine::Transform*>& GetLauncherTrList() const { return m_launcherTrList; }

    // Collects the launchers and turns each to look at m_lookat.
    void Start() override;

    // Per-scene settings.
    float m_timeSpan = 1.0f;
    engine::Vector3 m_lookat{0.0f, 2.5f, 0.0f}; // in this object's own frame

private:
    engine::Routine CoConfetti();
    void CollectLaunchers(engine::Transform& parent);

    // Children of this object, which go with it.
    std::vector<engine::Transform*> m_launcherTrList;
};

} // namespace Skater
