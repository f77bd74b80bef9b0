#pragma once

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Template.h"

#include <vector>

namespace Skater {

// On the match controller's object: when the player wins, throws bouquets from outside the
// rink onto the ice, one every m_timeSpan seconds. The bouquets stay where they fall.
class WinnerBouquet : public engine::Component {
public:
    static constexpr int MAX_BOUQUET = 32;

    // Starts a run of MAX_BOUQUET throws; a second call adds a second, independent run.
    void ThrowBouquet();

    // The velocity that throws a bouquet from `spawn` (m_spawnRadius out from the centre) in
    // towards the centre, covering `spawnRadius - landingRadius` horizontally in `flightTime`
    // seconds, and that would carry it to `target`'s height below `spawn` by `spawn`'s height
    // again after that time of free flight under `gravity`.
    static engine::Vector3 LaunchVelocity(const engine::Vector3& spawn,
                                          const engine::Vector3& target, float spawnRadius,
                                          float landingRadius, float flightTime,
                                          const engine::Vector3& gravity);

    // Per-scene settings.
    std::vector<engine::Template> m_bouquetTemplate; // each throw picks one at random
    float m_timeSpan = 1.0f;
    float m_minRadius = 5.0f;
    float m_maxRadius = 18.0f;
    float m_spawnRadius = 30.0f;

private:
    engine::Routine CoWork();
    void ThrowOne();

    int m_bouquetId = 0; // the running number in the bouquets' names
};

} // namespace Skater
