/*
 * Throws a series of bouquets inwards from random points on a circle around the world origin.
 * ThrowBouquet starts a routine that calls ThrowOne at intervals, and ThrowOne picks the
 * direction, template, flight time and landing radius. LaunchVelocity turns these into the
 * starting velocity given to the bouquet's rigid body.
 */
#include "game/show/WinnerBouquet.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

#include <string>

namespace Skater {
namespace {
constexpr float kSpawnHeight = 5.0f;
constexpr float kFlightTimeMin = 2.0f;
constexpr float kFlightTimeMax = 3.0f;
} // namespace

void WinnerBouquet::ThrowBouquet() {
    if (m_bouquetTemplate.empty()) {
        engine::Log::Warning("WinnerBouquet: no bouquet templates, nothing to throw");
        return;
    }
    StartRoutine(CoWork());
}

engine::Vector3 WinnerBouquet::LaunchVelocity(const engine::Vector3& spawn,
                                              const engine::Vector3& target, float spawnRadius,
                                              float landingRadius, float flightTime,
                                              const engine::Vector3& gravity) {
    const engine::Vector3 d = target - spawn;
    engine::Vector3 horizontal(d.x, 0.0f, d.z);
    const float length = glm::length(horizontal);
    // With no horizontal distance there is no direction to normalise, and dividing by zero would
    // give NaN.
    horizontal = length > 0.0f ? horizontal / length : engine::Vector3(0.0f);
    // The two radii give the distance to cover, which holds because ThrowOne puts both points on
    // one ray from the origin. Radii of 8 and 2 with a flight of 2 seconds give 3 units per
    // second.
    horizontal *= (spawnRadius - landingRadius) / flightTime;
    const float vertical =
        (d.y - spawn.y + flightTime * flightTime * (-0.5f * gravity.y)) / flightTime;
    return {horizontal.x, vertical, horizontal.z};
}

engine::Routine WinnerBouquet::CoWork() {
    for (int i = 0; i < MAX_BOUQUET; ++i) {
        // A throw that finds an empty template still counts towards MAX_BOUQUET and is still
        // followed by the wait.
        ThrowOne();
        co_await engine::WaitForSeconds{m_timeSpan};
    }
}

void WinnerBouquet::ThrowOne() {
    const float angle = static_cast<float>(engine::Random::Range(0, 360));
    const engine::Quaternion rot = engine::AngleAxis(angle, engine::kVectorUp);
    const engine::Vector3 spawn = rot * engine::Vector3(m_spawnRadius, kSpawnHeight, 0.0f);
    // The size itself would be one past the last template, so this relies on the integer Range
    // leaving out its upper bound.
    const int index = engine::Random::Range(0, static_cast<int>(m_bouquetTemplate.size()));
    engine::GameObject* bouquet = m_bouquetTemplate[static_cast<size_t>(index)].Instantiate();
    const float flightTime = engine::Random::Range(kFlightTimeMin, kFlightTimeMax);
    const float landingRadius = engine::Random::Range(m_minRadius, m_maxRadius);
    if (bouquet == nullptr) {
        return; // an empty template in the list: this throw has nothing to throw
    }
    // The number goes up only once a bouquet exists, so skipped throws leave no gaps in the names.
    bouquet->SetName("Bouquet:" + std::to_string(m_bouquetId++));
    bouquet->GetTransform().SetPosition(spawn);
    // Uses the same rotation as the spawn point, which keeps the target on the spawn point's ray.
    const engine::Vector3 target = rot * engine::Vector3(landingRadius, 0.0f, 0.0f);
    if (engine::Rigidbody* body = engine::FindFirstRigidbodyInChildren(*bouquet)) {
        body->AddForce(LaunchVelocity(spawn, target, m_spawnRadius, landingRadius, flightTime,
                                      engine::Physics::Gravity()),
                       engine::ForceMode::VelocityChange);
    }
}

} // namespace Skater
