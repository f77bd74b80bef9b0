/*
 * Reads one skater's state late in the frame and turns it into effects: LateUpdate grows or
 * shrinks the ribbons, starts the knock-down effects when it first finds a hit on record, then
 * runs the flash down. The knock-down check comes before UpdateFlash, so the glow is already set
 * in the frame of the blow. While the flash runs the body wears copies of its materials and
 * m_bodyMaterials keeps the originals, which go back on when the timer reaches zero.
 */
#include "game/show/SkaterEffects.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/show/CameraShake.h"
#include "game/skater/CharaSkater.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace Skater {
namespace {

constexpr float kTrailWidthSpin = 0.16f;
constexpr float kTrailWidthAttack = 0.3f;
constexpr float kPlayerTrailScale = 1.25f;
constexpr int kFadePointsPerFrame = 2; // how fast a trail shrinks once the flight is over
constexpr float kBurstLife = 1.4f;
// Camera shake in metres: per unit of blow power, and its floor; the player's own knock-down
// shakes hardest, a blow the player landed less, the rivals' own fights a little.
constexpr float kShakePerPower = 0.025f;
constexpr float kShakeFloor = 0.12f;
constexpr float kPlayerVictimShake = 2.2f;
constexpr float kPlayerAttackerShake = 1.0f;
constexpr float kRivalsShake = 0.3f;
constexpr float kRivalsShakeRange = 14.0f; // metres from the camera's aim beyond which none

} // namespace

// Reserves the full length of both ribbons up front; UpdateTrail keeps each list to kTrailPoints,
// so the point lists never grow their storage in play.
void SkaterEffects::Start() {
    m_skater = GetComponent<CharaSkater>();
    for (size_t i = 0; i < m_trails.size(); ++i) {
        m_points[i].reserve(kTrailPoints);
        if (engine::LineRenderer* trail = m_trails[i]) {
            trail->ReservePositions(kTrailPoints);
            trail->SetEnabled(false);
        }
    }
}

bool SkaterEffects::IsTrailShown() const {
    return std::any_of(m_trails.begin(), m_trails.end(), [](const engine::LineRenderer* trail) {
        return trail != nullptr && trail->IsEnabled();
    });
}

void SkaterEffects::LateUpdate() {
    if (m_skater == nullptr) {
        return;
    }
    const float dt = engine::Time::DeltaTime();
    UpdateTrail(*m_skater, dt);
    // An attackerId of 0 or more marks a recorded hit. The record stays readable on later frames,
    // so m_knockedDown, which nothing sets back, keeps the effects to one run per skater.
    if (!m_knockedDown && m_skater->LastHit().attackerId >= 0) {
        m_knockedDown = true;
        BeginKnockdown(*m_skater);
    }
    UpdateFlash(dt);
}

void SkaterEffects::UpdateTrail(const CharaSkater& skater, float dt) {
    // A skater knocked down in mid-spin stops feeding the ribbons at once, and they fade like
    // those of a landed one.
    const bool spinning = skater.IsSpinning() && !skater.IsRagdoll();
    const engine::Transform* body = skater.GetBodyTr();
    if (spinning && body != nullptr) {
        // Kept after the flight ends, so the fading ribbon holds the colour and width it flew
        // with.
        m_wasAttack = skater.AttackConditions();
        // The angle advances with the spin: at spin speed 1 and 60 frames per second it is 3 / 60
        // of a turn, 18 degrees a frame, so 26 points wind 1.25 turns round the body. Spins slower
        // than 0.5 turn as if at 0.5.
        m_phase += dt * kTurnsPerSecond * std::max(skater.SpinSpeed(), 0.5f) * 2.0f *
                   std::numbers::pi_v<float>;
        const engine::Vector3 centre = body->Position();
        for (size_t i = 0; i < m_points.size(); ++i) {
            // The second ribbon runs half a turn behind the first, on the opposite side of the
            // body.
            const float a = m_phase + static_cast<float>(i) * std::numbers::pi_v<float>;
            std::vector<engine::Vector3>& points = m_points[i];
            if (points.size() == kTrailPoints) {
                points.erase(points.begin());
            }
            points.push_back(centre +
                             engine::Vector3(std::cos(a), 0.0f, std::sin(a)) * kTrailRadius);
        }
    } else {
        for (std::vector<engine::Vector3>& points : m_points) {
            // Drops the oldest points first, and no more than are left: a full ribbon of 26 is
            // gone after 13 frames, and an empty list stays empty.
            points.erase(points.begin(),
                         points.begin() +
                             std::min<std::ptrdiff_t>(kFadePointsPerFrame,
                                                      static_cast<std::ptrdiff_t>(points.size())));
        }
    }
    const float scale = skater.GetId() == 0 ? kPlayerTrailScale : 1.0f;
    const float width = (m_wasAttack ? kTrailWidthAttack : kTrailWidthSpin) * scale;
    const engine::Color head = m_wasAttack ? m_attackColor : m_spinColor;
    for (size_t i = 0; i < m_trails.size(); ++i) {
        engine::LineRenderer* trail = m_trails[i];
        if (trail == nullptr) {
            continue;
        }
        // A line needs two points, so a shorter list hides the ribbon.
        const bool shown = m_points[i].size() >= 2;
        trail->SetEnabled(shown);
        if (shown) {
            trail->AssignPositions(m_points[i]);
            // The oldest point comes first in the list, so the line's start is the tail: 15
            // percent of the width and fully transparent there, full width and colour at the
            // newest point.
            trail->SetWidth(width * 0.15f, width);
            trail->SetStartColor(head.WithAlpha(0.0f));
            trail->SetEndColor(head);
        }
    }
}

void SkaterEffects::BeginKnockdown(const CharaSkater& skater) {
    const CharaSkater::HitRecord& hit = skater.LastHit();
    const bool playerVictim = skater.GetId() == 0;
    const bool playerAttacker = hit.attackerId == 0;

    // The flash: every material of the body in a copy of its own that glows white and fades.
    if (engine::Renderer* renderer = skater.m_bodyRenderer) {
        m_bodyMaterials = renderer->Materials();
        m_flashMaterials.clear();
        // An empty slot stays empty in the copy, so that both lists keep the same indices, which
        // UpdateFlash relies on. Glowing in copies leaves other users of the same material unlit.
        for (const std::shared_ptr<engine::Material>& material : m_bodyMaterials) {
            m_flashMaterials.push_back(
                material != nullptr ? std::make_shared<engine::Material>(*material) : nullptr);
        }
        renderer->SetMaterials(m_flashMaterials);
        // The player's flash lasts 0.48 s instead of 0.3 s.
        m_flashTime = kFlashTime * (playerVictim ? 1.6f : 1.0f);
    }

    // The burst where the blow landed, a bigger one for the player's own knock-down.
    if (m_burstTemplate.IsSet()) {
        if (engine::GameObject* burst = m_burstTemplate.Instantiate(
                hit.point, engine::LookRotation(engine::kVectorUp, engine::kVectorForward))) {
            auto* particles = burst->GetComponent<engine::ParticleSystem>();
            if (particles != nullptr && playerVictim) {
                engine::ParticleSystem::Settings bigger = particles->GetSettings();
                // The capacity doubles along with the burst count, so there is room for the extra
                // particles.
                bigger.capacity *= 2;
                bigger.burstCount *= 2;
                bigger.speedMax *= 1.25f;
                particles->SetSettings(std::move(bigger));
            }
            engine::Destroy(burst, kBurstLife);
        }
    }

    // The camera shake.
    const engine::Camera* camera = engine::Camera::Main();
    CameraShake* shake = camera != nullptr ? camera->GetComponent<CameraShake>() : nullptr;
    if (shake == nullptr) {
        return;
    }
    float weight = playerVictim ? kPlayerVictimShake : playerAttacker ? kPlayerAttackerShake : 0.0f;
    if (weight == 0.0f) {
        // A fight between rivals shakes only a little, and only near the middle of the view.
        const engine::Vector3 eye = camera->GetTransform().Position();
        const engine::Vector3 forward = camera->GetTransform().Forward();
        // Follows the view ray down to height 0: an eye 10 m up with a forward.y of -0.5 gives a
        // reach of 20 m. A level or upward view never gets there, so the point under the eye
        // itself is used and the division by almost zero is avoided.
        const float reach = forward.y < -1e-3f ? -eye.y / forward.y : 0.0f;
        const engine::Vector3 aim = eye + forward * reach;
        const engine::Vector3 away = hit.point - aim;
        const float distance = std::hypot(away.x, away.z);
        // Fades in a straight line with the distance over the ice: 0.3 at the aim, 0.15 at 7 m,
        // nothing from 14 m on.
        weight = kRivalsShake * std::clamp(1.0f - distance / kRivalsShakeRange, 0.0f, 1.0f);
    }
    if (weight > 0.0f) {
        // A blow of power 8 gives 0.12 + 0.2 = 0.32 m before weighting, so 0.704 m is asked for
        // when the player is the victim.
        shake->Shake(weight * (kShakeFloor + kShakePerPower * hit.power));
    }
}

void SkaterEffects::UpdateFlash(float dt) {
    if (m_flashTime <= 0.0f) {
        return;
    }
    m_flashTime = std::max(0.0f, m_flashTime - dt);
    // Above 1 at first in the longer flash of the player, and limited to 1 below: the body stays
    // fully white for 0.18 s, then fades over 0.3 s.
    const float glow = m_flashTime / kFlashTime;
    for (size_t i = 0; i < m_flashMaterials.size(); ++i) {
        if (m_flashMaterials[i] != nullptr && m_bodyMaterials[i] != nullptr) {
            // Blends from the original's emission each frame, not from the copy's last value, so
            // the fade ends exactly on the body's own look. An own red of 0.2 at half glow becomes
            // 0.6.
            const engine::Color own = m_bodyMaterials[i]->Emission();
            const float g = std::min(glow, 1.0f);
            m_flashMaterials[i]->SetEmission({own.r + (1.0f - own.r) * g,
                                              own.g + (1.0f - own.g) * g,
                                              own.b + (1.0f - own.b) * g, 1.0f});
        }
    }
    if (m_flashTime <= 0.0f) {
        if (engine::Renderer* renderer = m_skater->m_bodyRenderer) {
            // Handed back, not copied: the body's list goes home without an allocation.
            renderer->SetMaterials(std::move(m_bodyMaterials));
        }
        m_bodyMaterials.clear();
        m_flashMaterials.clear();
    }
}

} // namespace Skater
