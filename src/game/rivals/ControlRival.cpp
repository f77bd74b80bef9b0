/*
 * Steers a rival through coroutines that write m_virtualInput. Start looks up the skater and its
 * body, then CoStartUp registers this controller and waits until the skater is playable; SetArena
 * has to come before that, as the arena's transform is handed over there. From then on two
 * routines run side by side: CoMovePower keeps changing m_power, and one action routine turns it
 * into a direction or a jump. Each action ends by calling RandomActionDecision, which starts the
 * next one, so actions follow each other without overlapping.
 */
#include "game/rivals/ControlRival.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "game/skater/CharaSkater.h"
#include "game/skater/SkatingArena.h"

#include <algorithm>
#include <cmath>

namespace Skater {
namespace {

using engine::Quaternion;
using engine::Random;
using engine::Vector2;
using engine::Vector3;

// Weights of the decision: the speed weight w runs from 0 at rest to kSpeedWeightMax at
// kSpeedForMaxWeight and shifts the choice from going straight to turning back.
constexpr float kSpeedForMaxWeight = 10.0f;
constexpr float kSpeedWeightMax = 25.0f;
// Has to stay above kSpeedWeightMax: at full speed the weight is 30 - 25 = 5, and a negative
// weight would upset both the sum and the walk in Pick.
constexpr int32_t kGoStraightWeight = 30;
constexpr int32_t kJumpWeight = 8;
constexpr int32_t kBackToCenterWeight = 5;
constexpr float kJumpMinSpeed = 8.0f; // strictly above

constexpr float kGoStraightTimeMin = 0.5f;
constexpr float kGoStraightTimeMax = 2.0f;
constexpr float kGoStraightTurnDegrees = 90.0f;
constexpr float kJumpReleaseTime = 0.5f;
constexpr float kBackToCenterTimeMin = 1.0f;
constexpr float kBackToCenterTimeMax = 3.0f;
constexpr int kAimDegrees = 360; // integer draw: 0 to 359
constexpr float kAimRadiusMin = 1.0f;
constexpr float kAimRadiusMax = 3.0f;
constexpr float kReAimTime = 0.5f;

constexpr float kPowerLowMax = 0.8f; // the drift's lower bound lies in [POWER_MIN, this]
constexpr float kPowerChangeTime = 1.0f;
constexpr float kPowerHoldMin = 2.0f;
constexpr float kPowerHoldMax = 5.0f;

// Interpolation with the factor clamped to [0, 1], exact at both ends.
float Lerp(float from, float to, float t) {
    return std::lerp(from, to, std::clamp(t, 0.0f, 1.0f));
}

Vector2 Flat(const Vector3& v) {
    return {v.x, v.z};
}

} // namespace

void ControlRival::CandidateList::Add(Action action, int32_t possibility) {
    if (m_count < m_items.size()) { // one entry per action: a full list has them all
        m_items[m_count++] = {action, possibility};
    }
}

int32_t ControlRival::CandidateList::Sum() const {
    int32_t sum = 0;
    for (const Candidate& candidate : Items()) {
        sum += candidate.m_possibility;
    }
    return sum;
}

// Takes each weight it passes off the draw. With weights 5, 8 and 30 a draw of 10 passes
// GoStraight, leaves 5 and lands on Jump. None comes back only when r is not below the sum; the
// chain of actions would then end, as RandomActionDecision starts nothing for it.
ControlRival::Action ControlRival::CandidateList::Pick(int32_t r) const {
    for (const Candidate& candidate : Items()) {
        if (r < candidate.m_possibility) {
            return candidate.m_action;
        }
        r -= candidate.m_possibility;
    }
    return Action::None;
}

// The fraction of the speed weight is cut off: at speed 5 it is 12.5, so w is 12 and the weights
// are 18 straight and 17 back. What one choice loses the other gains, so the sum is 35, or 43 when
// a jump is possible.
ControlRival::CandidateList ControlRival::DecisionCandidates(float speed) {
    const float k = Lerp(0.0f, kSpeedWeightMax, speed / kSpeedForMaxWeight);
    const auto w = static_cast<int32_t>(k);
    CandidateList candidates;
    candidates.Add(Action::GoStraight, kGoStraightWeight - w);
    if (speed > kJumpMinSpeed) {
        candidates.Add(Action::Jump, kJumpWeight);
    }
    candidates.Add(Action::BackToCenter, w + kBackToCenterWeight);
    return candidates;
}

void ControlRival::SetArena(SkatingArena* arena) {
    m_arena = arena;
}

void ControlRival::Start() {
    m_charaSkater = GetComponent<CharaSkater>();
    m_rigidbody = GetComponent<engine::Rigidbody>();
    // Leaving before any routine starts lets the routines use both pointers without checking them.
    if (m_charaSkater == nullptr || m_rigidbody == nullptr) {
        engine::Log::Error("ControlRival on \"" + GetGameObject().Name() +
                           "\": needs a CharaSkater and a Rigidbody on its object; it stays idle");
        return;
    }
    StartRoutine(CoStartUp());
}

engine::Routine ControlRival::CoStartUp() {
    SkatingArena* arena = m_arena.Get();
    m_charaSkater->SetController(this, arena != nullptr ? &arena->GetTransform() : nullptr);
    m_charaSkater->ChangeMaterial(static_cast<int>(GetCharaType()));
    while (!m_charaSkater->IsPlayable()) {
        co_await engine::NextFrame();
    }
    StartRoutine(CoGoStraight(Flat(GetTransform().Forward())));
    StartRoutine(CoMovePower());
}

engine::Routine ControlRival::CoMovePower() {
    // Both bounds are drawn once, so a rival keeps its own power band for as long as the routine
    // runs. The lower bound is at most 0.8, which keeps the second range in order.
    const float powerMin = Random::Range(POWER_MIN, kPowerLowMax);
    const float powerMax = Random::Range(powerMin, POWER_MAX);
    while (true) {
        const float newPower = Random::Range(powerMin, powerMax);
        const float lastPower = m_power;
        float time = 0.0f;
        do {
            time += engine::Time::DeltaTime();
            // Time is advanced before the blend, so the last pass has a factor clamped to 1 and
            // m_power lands exactly on newPower before the hold.
            m_power = Lerp(lastPower, newPower, time / kPowerChangeTime);
            co_await engine::NextFrame();
        } while (time < kPowerChangeTime);
        co_await engine::WaitForSeconds{Random::Range(kPowerHoldMin, kPowerHoldMax)};
    }
}

engine::Routine ControlRival::CoGoStraight(Vector2 dir) {
    m_currAction = Action::GoStraight;
    const float duration = Random::Range(kGoStraightTimeMin, kGoStraightTimeMax);
    // The power of this moment: the direction holds while the action runs.
    m_virtualInput.Direction = dir * m_power;
    m_virtualInput.IsTouching = true;
    co_await engine::WaitForSeconds{duration};
    RandomActionDecision();
}

engine::Routine ControlRival::CoJump() {
    m_currAction = Action::Jump;
    m_virtualInput.IsTouching = false; // letting go of the touch is what jumps
    // Gives the skater time to take off. Without this wait the loop below could look at the state
    // before it turns to Jumping and end at once.
    co_await engine::WaitForSeconds{kJumpReleaseTime};
    while (m_charaSkater->GetState() == CharaSkater::State::Jumping) {
        co_await engine::NextFrame();
    }
    // Restored here because CoBackToCenter, which may come next, doesn't set it.
    m_virtualInput.IsTouching = true;
    RandomActionDecision();
}

engine::Routine ControlRival::CoBackToCenter() {
    m_currAction = Action::BackToCenter;
    const float time = Random::Range(kBackToCenterTimeMin, kBackToCenterTimeMax);
    Quaternion startRot = engine::IdentityRotation();
    Quaternion toRot = engine::IdentityRotation();
    float t = 0.0f;
    float t2 = 0.0f; // until the next re-aim
    while (t < time) {
        const float frameTime = engine::Time::DeltaTime();
        if (t2 <= 0.0f) {
            const int angle = Random::Range(0, kAimDegrees);
            const float radius = Random::Range(kAimRadiusMin, kAimRadiusMax);
            // A random point on a ring around the world origin, which serves as the centre; angle
            // 0 lies on the positive z axis.
            const Vector3 point = engine::AngleAxis(static_cast<float>(angle), engine::kVectorUp) *
                                  Vector3(0.0f, 0.0f, radius);
            // The aim keeps its height difference: off the ice the direction comes out a
            // little shorter than the power.
            toRot = engine::LookRotation(point - GetTransform().Position());
            // The turn starts from the direction being written now, not from the skater's
            // rotation, so a re-aim causes no jump in the input.
            const Vector2 current = m_virtualInput.Direction;
            startRot = engine::LookRotation(Vector3(current.x, 0.0f, current.y));
            t2 = kReAimTime;
        } else {
            t2 -= frameTime;
        }
        t += frameTime;
        // From the old heading on the re-aim step to the aim once the timer has run out.
        const Quaternion r = engine::Slerp(startRot, toRot, 1.0f - t2 / kReAimTime);
        // Reads m_power every frame, so the drift shows during this action, unlike in
        // CoGoStraight.
        m_virtualInput.Direction = Flat(r * engine::kVectorForward) * m_power;
        co_await engine::NextFrame();
    }
    RandomActionDecision();
}

void ControlRival::RandomActionDecision() {
    const float speed = glm::length(m_rigidbody->Velocity());
    const CandidateList candidates = DecisionCandidates(speed);
    // The integer draw leaves out its upper bound, so it stays below the sum, as Pick needs.
    const Action chosen = candidates.Pick(Random::Range(0, candidates.Sum()));
    switch (chosen) {
    case Action::GoStraight: {
        const float angle = Random::Range(-kGoStraightTurnDegrees, kGoStraightTurnDegrees);
        // A turn about the skater's own up axis.
        const Quaternion heading =
            GetTransform().Rotation() * engine::AngleAxis(angle, engine::kVectorUp);
        StartRoutine(CoGoStraight(Flat(heading * engine::kVectorForward)));
        break;
    }
    case Action::Jump:
        StartRoutine(CoJump());
        break;
    case Action::BackToCenter:
        StartRoutine(CoBackToCenter());
        break;
    case Action::None:
        break;
    }
}

const char* ToString(ControlRival::Action action) {
    switch (action) {
    case ControlRival::Action::GoStraight:
        return "GoStraight";
    case ControlRival::Action::Jump:
        return "Jump";
    case ControlRival::Action::BackToCenter:
        return "BackToCenter";
    case ControlRival::Action::None:
        break;
    }
    return "None";
}

} // namespace Skater
