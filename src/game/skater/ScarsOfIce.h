#pragma once

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

#include <vector>

namespace engine {
class LineRenderer;
} // namespace engine

namespace Skater {

// A scar that a blade cuts into the ice: a flat line through the blade's recent positions,
// oldest first. It shows from its second point on, keeps the newest 127, and once its blade
// has left the ice it waits, darkens to black and goes.
class ScarsOfIce : public engine::Component {
public:
    static constexpr int MAX_POSITION_CAPACITY = 128;
    static constexpr float MIN_DISTANCE = 0.25f;
    static constexpr float END_WAIT_TIME = 10.0f;
    static constexpr float END_FADE_TIME = 10.0f;

    // Adds `position` as the newest point, or moves the newest point there when `position`
    // lies within MIN_DISTANCE of the rink's centre.
    void SetPosition(const engine::Vector3& position);
    // The blade has left the ice: the scar waits, fades and destroys itself.
    void EndScars();

    const std::vector<engine::Vector3>& Positions() const { return m_positions; }
    // Its blade has left: it no longer grows and is on its way out.
    bool IsEnding() const { return m_isEnding; }

    void Awake() override;

private:
    engine::Routine CoEndScars();
    void ShowPoints();

    // On the scar's own object (the template makes them together).
    engine::LineRenderer* m_lineRend = nullptr;
    // Reserved to full capacity when made: appending never allocates.
    std::vector<engine::Vector3> m_positions;
    // The reference of the distance test: the rink's centre, which nothing moves.
    const engine::Vector3 m_lastPos{0.0f};
    bool m_isEnding = false;
};

} // namespace Skater
