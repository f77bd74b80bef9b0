#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"
#include "engine/core/Template.h"

#include <array>
#include <memory>
#include <vector>

namespace engine {
class LineRenderer;
class Material;
} // namespace engine

namespace Skater {

class CharaSkater;

// What a skater's fight looks like, on the skater's own object: a double ribbon that winds
// round the skater while a spin jump flies (hot and wide while it is an attack, so a homing
// dash reads from the game camera), and at a knock-down a white flash on the victim, a burst
// of ice and stars where the blow landed and a shake of the camera scaled by the blow's power,
// all stronger when the player's skater is knocked down. Looks only: it reads the skater and
// never draws from the match's random numbers.
class SkaterEffects : public engine::Component {
public:
    static constexpr int kTrailPoints = 26;        // ~0.43 s of flight at 60 frames per second
    static constexpr float kTrailRadius = 0.7f;    // metres from the hips
    static constexpr float kTurnsPerSecond = 3.0f; // at spin speed 1
    static constexpr float kFlashTime = 0.3f;

    // Set by the template: the two ribbons (children of the skater) and the burst's template.
    std::array<engine::LineRenderer*, 2> m_trails{};
    engine::Template m_burstTemplate;
    engine::Color m_spinColor{0.55f, 0.9f, 1.0f, 0.9f};
    engine::Color m_attackColor{1.0f, 0.45f, 0.1f, 1.0f};

    bool IsTrailShown() const;
    bool IsFlashing() const { return m_flashTime > 0.0f; }

    void Start() override;
    void LateUpdate() override;

private:
    void UpdateTrail(const CharaSkater& skater, float dt);
    void BeginKnockdown(const CharaSkater& skater);
    void UpdateFlash(float dt);

    CharaSkater* m_skater = nullptr; // on the same object
    std::array<std::vector<engine::Vector3>, 2> m_points;
    float m_phase = 0.0f;
    bool m_wasAttack = false;
    bool m_knockedDown = false;
    float m_flashTime = 0.0f;
    // The body's own materials while it flashes in copies of them.
    std::vector<std::shared_ptr<engine::Material>> m_bodyMaterials;
    std::vector<std::shared_ptr<engine::Material>> m_flashMaterials;
};

} // namespace Skater
