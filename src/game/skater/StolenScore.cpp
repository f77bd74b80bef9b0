/*
 * Flies a score token from where it was thrown to a goal and pays its receiver on arrival. Setup
 * gives it an amount, a goal and a random throw, and SetReceiver names who is paid. Update then
 * integrates velocity under a growing pull, blends the path onto the goal after a free flight, and
 * ends in Arrive, which pays, reports and destroys the token.
 */
#include "game/skater/StolenScore.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextMesh.h"
#include "game/events/MatchEvents.h"
#include "game/skater/CharaSkater.h"
#include "game/skater/ScoreText.h"
#include "game/sound/MatchSounds.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace Skater {

void StolenScore::Setup(float score, engine::Transform* trackingTr) {
    if (m_textPro != nullptr) {
        m_textPro->SetText(ScoreText(score, true));
    }
    m_trackingTr = trackingTr != nullptr ? &trackingTr->GetGameObject() : nullptr;
    m_score = score;
    // The size by score goes on m_look, because Update rewrites the scale of this object's own
    // transform as it flies.
    if (m_look != nullptr) {
        m_look->SetLocalScale(engine::Vector3(CoinScale(score)));
    }
    // Drawn in this order: speed, pitch below level, heading.
    const float speed = engine::Random::Range(MIN_THROW_SPEED, MAX_THROW_SPEED);
    const float pitch = glm::radians(engine::Random::Range(0.0f, MAX_THROW_PITCH));
    const float heading = glm::radians(engine::Random::Range(0.0f, 360.0f));
    // The vector's length is the speed, and its y is never upward: speed 4 at a pitch of 30
    // degrees sinks at 2 and moves level at about 3.46.
    m_velocity = {speed * std::cos(pitch) * std::sin(heading), -speed * std::sin(pitch),
                  speed * std::cos(pitch) * std::cos(heading)};
}

void StolenScore::SetReceiver(CharaSkater* skater) {
    m_receiver = skater;
    if (skater == nullptr) {
        return;
    }
    // Id 0, the player, takes the first look; other ids share the second.
    const size_t look = skater->GetId() != 0 ? 1 : 0;
    if (m_textPro != nullptr) {
        m_textPro->SetColor(m_fontColor[look]);
    }
    if (m_coin != nullptr && m_coinMaterials[look] != nullptr) {
        m_coin->SetMaterial(m_coinMaterials[look]);
    }
}

// A negative score counts as 0, which keeps the logarithm defined. The upper limit is reached at
// 255 points: log2(256) = 8 and 0.7 + 0.8 = 1.5.
float StolenScore::CoinScale(float score) {
    // 0.7 for a sliver, 1 at about 7 points, up to 1.5 for the biggest pieces.
    return std::clamp(0.7f + 0.1f * std::log2(1.0f + std::max(score, 0.0f)), 0.7f, 1.5f);
}

void StolenScore::SetLook(int order, bool showAmount) {
    constexpr float kLabelStagger = 0.22f;
    if (m_label != nullptr) {
        const engine::Vector3 p = m_label->LocalPosition();
        // Orders 0, 1 and 2 lift the label by 0, 0.22 and 0.44, and 3 starts again at 0. The lift
        // adds to the present height, so a second call would raise it further.
        m_label->SetLocalPosition({p.x, p.y + kLabelStagger * static_cast<float>(order % 3), p.z});
    }
    if (m_textPro != nullptr) {
        m_textPro->SetEnabled(showAmount);
    }
}

void StolenScore::Start() {
    m_animator = GetComponent<engine::Animator>();
    if (m_animator != nullptr) {
        m_animator->SetEnabled(false);
    }
    const engine::Camera* camera = engine::Camera::Main();
    m_cameraTr = camera != nullptr ? &camera->GetGameObject() : nullptr;
    // The flight starts from here, so the token must be in place before its first run.
    m_position = GetTransform().Position();
}

void StolenScore::Update() {
    const engine::GameObject* goal = m_trackingTr.Get();
    if (goal == nullptr) {
        Arrive(); // nowhere to go: it pays nobody
        return;
    }
    const float dt = engine::Time::DeltaTime();
    const engine::Vector3 target = goal->GetTransform().Position();
    engine::Transform& transform = GetTransform();
    // Measured from where the token was placed last frame.
    const engine::Vector3 toGoal = target - transform.Position();

    // The pull grows with distance and fades in over the first second, so the throw shows before
    // the goal takes over.
    m_velocity += toGoal * (PULL * std::clamp(m_lifeTime, 0.0f, 1.0f) * dt);
    m_position += m_velocity * dt;
    if (m_lifeTime > FREE_FLIGHT_TIME) {
        const float f = std::clamp((m_lifeTime - FREE_FLIGHT_TIME) / LANDING_TIME, 0.0f, 1.0f);
        // At f = 0.5 half the remaining gap closes in a frame; at 1 the token sits on the goal
        // even if it moves. Arrival is tested only in this phase, so a token thrown close to its
        // goal still flies first.
        m_position += (target - m_position) * f;
        if (glm::length(toGoal) < ARRIVAL_DISTANCE) {
            Arrive();
            return;
        }
    }
    const engine::GameObject* camera = m_cameraTr.Get();
    transform.SetPositionAndRotation(
        m_position, camera != nullptr ? camera->GetTransform().Rotation() : transform.Rotation());
    // Shrinks the token as it nears the goal: half of FULL_SIZE_DISTANCE away it has half its
    // size.
    transform.SetLocalScale(
        engine::Vector3(std::clamp(glm::length(toGoal) / FULL_SIZE_DISTANCE, 0.0f, 1.0f)));
    m_lifeTime += dt;
}

void StolenScore::Arrive() {
    CharaSkater* receiver = m_receiver.Get();
    // Read before the payment and used just for the event; ReceiveStolenScore is called even when
    // this is false. A goal that has gone means no payment, though the receiver may still exist.
    const bool paid = receiver != nullptr && m_trackingTr && receiver->CountsScore();
    if (receiver != nullptr && m_trackingTr) {
        receiver->ReceiveStolenScore(m_score);
        MatchSounds::Token(SoundCue::TokenIn);
    }
    if (MatchEvents::IsListening()) {
        MatchEvents::Emit("token", {{"to", receiver != nullptr ? receiver->GetId() : -1},
                                    {"amount", m_score},
                                    {"age", m_lifeTime},
                                    {"paid", paid}});
    }
    engine::Destroy(&GetGameObject());
}

} // namespace Skater
