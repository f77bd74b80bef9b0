#include "app/Autopilot.h"

#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Input.h"
#include "engine/ui/VirtualJoystick.h"
#include "game/match/GameMaster.h"
#include "game/match/MatchNames.h"
#include "game/skater/CharaSkater.h"

#include <algorithm>
#include <cmath>

namespace app {
namespace {

using Skater::CharaSkater;
using Skater::GameMaster;

constexpr float kCircleShare = 0.45f;    // circles at this share of the rink radius
constexpr float kJumpSpeed = 8.5f;       // lets go for a jump from this speed on...
constexpr float kJumpInterval = 2.5f;    // ...at most this often
constexpr float kRestartTapDelay = 1.3f; // after the result shows
constexpr float kDeflection = 0.9f;

bool UsesTouch() {
    return engine::Platform::Instance().Kind() == engine::PlatformKind::TouchDevice;
}

} // namespace

void Autopilot::Press(engine::InputState& input, engine::Vector2 position) {
    m_finger = Finger::Down;
    m_base = position;
    m_fingerPosition = position;
    m_holdTime = 0.0f;
    if (UsesTouch()) {
        input.SetTouch(0, engine::TouchPhase::Began, position);
    } else {
        input.SetMousePosition(position);
        input.SetMouseButton(0, true);
    }
}

void Autopilot::MoveTo(engine::InputState& input, engine::Vector2 position) {
    if (position == m_fingerPosition) {
        return;
    }
    m_fingerPosition = position;
    if (UsesTouch()) {
        input.SetTouch(0, engine::TouchPhase::Moved, position);
    } else {
        input.SetMousePosition(position);
    }
}

void Autopilot::Release(engine::InputState& input) {
    if (m_finger == Finger::Up) {
        return;
    }
    m_finger = Finger::Up;
    m_upFrames = 0;
    if (UsesTouch()) {
        input.SetTouch(0, engine::TouchPhase::Ended, m_fingerPosition);
    } else {
        input.SetMousePosition(m_fingerPosition);
        input.SetMouseButton(0, false);
    }
}

float Autopilot::StickRadiusPixels() const {
    const GameMaster* master = GameMaster::Instance();
    const engine::VirtualJoystick* stick = master != nullptr ? master->GetJoystick() : nullptr;
    return stick != nullptr ? stick->RadiusInPixels() : 100.0f;
}

engine::Vector2 Autopilot::SteerDirection() const {
    const GameMaster* master = GameMaster::Instance();
    const CharaSkater* player = master->GetPlayerSkater();
    const engine::Vector3 p = player->GetTransform().Position();
    const engine::Vector3 flat(p.x, 0.0f, p.z);
    const float distance = glm::length(flat);
    const float target = kCircleShare * std::max(master->SkatingRinkRadius(), 1.0f);
    if (distance < 0.5f) {
        return {1.0f, 0.0f}; // off the centre first
    }
    const engine::Vector3 outward = flat / distance;
    const engine::Vector3 tangent(-outward.z, 0.0f, outward.x);
    const engine::Vector3 wanted = tangent + outward * ((target - distance) / target * 1.5f);
    const engine::Vector3 d = glm::normalize(wanted);
    // The stick's x is the camera's right and its y the camera's flattened forward; the match
    // camera looks along the world's forward axis, so these are world x and z.
    return {d.x, d.z};
}

void Autopilot::BeforeFrame(engine::InputState& input) {
    const GameMaster* master = GameMaster::Instance();
    const float dt = engine::Time::DeltaTime() > 0.0f ? engine::Time::DeltaTime() : 1.0f / 60.0f;
    if (master == nullptr || master->GetPlayingMode() == GameMaster::PlayingMode::Setup ||
        master->GetPlayerSkater() == nullptr) {
        Release(input);
        return;
    }
    const engine::Vector2 centre(static_cast<float>(engine::Screen::Width()) * 0.5f,
                                 static_cast<float>(engine::Screen::Height()) * 0.35f);
    const GameMaster::PlayingMode mode = master->GetPlayingMode();
    if (mode == GameMaster::PlayingMode::GameClear || mode == GameMaster::PlayingMode::GameOver) {
        m_resultTime += dt;
        if (m_finger == Finger::Down) {
            Release(input);
        } else if (m_resultTime >= kRestartTapDelay && m_upFrames > 1) {
            Press(input, centre); // the tap that starts the next match; released next frame
        }
        ++m_upFrames;
        return;
    }
    m_resultTime = 0.0f;
    m_matchReported = false;

    const CharaSkater* player = master->GetPlayerSkater();
    if (m_finger == Finger::Up) {
        ++m_upFrames;
        // Wait one frame between a release and the next press so the release is seen.
        if (m_upFrames > 1) {
            Press(input, centre);
        }
        return;
    }
    m_holdTime += dt;
    m_sinceJump += dt;
    if (player->GetState() == CharaSkater::State::Ready) {
        // Waiting for the first touch: only a touch that begins after the fade-in counts, so
        // keep tapping until the match starts.
        if (m_holdTime > 0.1f) {
            Release(input);
        }
        return;
    }
    if (player->GetState() != CharaSkater::State::Skating) {
        return; // in the air: keep holding
    }
    const auto* body = player->GetComponent<engine::Rigidbody>();
    const engine::Vector3 v = body->Velocity();
    const float speed = std::hypot(v.x, v.z);
    if (speed >= kJumpSpeed && m_sinceJump >= kJumpInterval && m_holdTime > 0.2f) {
        m_sinceJump = 0.0f;
        Release(input);
        return;
    }
    MoveTo(input, m_base + SteerDirection() * (StickRadiusPixels() * kDeflection));
}

void Autopilot::AfterFrame() {
    const GameMaster* master = GameMaster::Instance();
    if (master == nullptr || m_matchReported) {
        return;
    }
    const GameMaster::PlayingMode mode = master->GetPlayingMode();
    if (mode != GameMaster::PlayingMode::GameClear && mode != GameMaster::PlayingMode::GameOver) {
        return;
    }
    m_matchReported = true;
    ++m_matchesReported;
    const int rank = master->GetRanking(0);
    std::fprintf(m_report, "match %d: %s reason=%s score=%.2f rank=%s\n", m_matchesReported,
                 master->IsPlayerWon() ? "won" : "lost",
                 Skater::ToString(master->GetGameOverReason()),
                 static_cast<double>(master->GetPlayerSkater()->Score()),
                 rank < 0 ? "-" : std::to_string(rank + 1).c_str());
    std::fflush(m_report);
}

} // namespace app
