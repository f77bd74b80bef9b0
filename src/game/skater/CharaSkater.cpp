/*
 * Runs one skater as a small state machine fed by its controller's stick and touch. Update turns
 * the stick into m_updateForce, which FixedUpdate applies to the body before the edge guard bends
 * its velocity. Letting go of a long enough touch starts a jump; the jump's steps only prepare it
 * and wait, while the leap itself comes from the animation through AnimEvent_JumpUp. The collision
 * callbacks count ground contacts, and the steps read that count to tell take-off from landing.
 * Start must run before Update, which uses the animator and body unchecked, and StartToPlay must
 * be called before the skater reacts to input.
 */
#include "game/skater/CharaSkater.h"

#include "engine/animation/AnimationEvents.h"
#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Renderer.h"
#include "game/events/Haptics.h"
#include "game/events/MatchEvents.h"
#include "game/skater/ControlCharaBase.h"
#include "game/skater/SkatingArena.h"
#include "game/skater/VirtualInput.h"
#include "game/sound/MatchSounds.h"
#include "persistence/CommonDefines.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace Skater {
namespace {

using engine::Animator;
using engine::Vector3;
using ProjectName::CommonDefines;

constexpr float kPushDeadZone = 0.1f;
constexpr float kJumpTouchTime = 0.05f;
// Frame times summed in floats overshoot (three frames of 1/60 s add up to 0.050000004): a
// touch of exactly three frames at 60 fps is 0.05 s and must not jump.
constexpr float kTouchTimeTolerance = 1e-5f;
constexpr float kFacingMinSpeed = 1.0f;
constexpr float kTurnFactor = 0.1f;
constexpr float kFacingReached = 0.99999994f; // cos of half of about 0.04 degrees
constexpr float kPlainJumpBrake = 0.2f;
constexpr float kHomingLeadTime = 0.3f;
// A match has eight skaters; a bigger field grows the homing search's list once.
constexpr size_t kHomingCandidatesReserved = 16;
constexpr size_t kDefendedAttacksReserved = 32;
constexpr int kDanceTypes = 5;

Vector3 Horizontal(const Vector3& v) {
    return {v.x, 0.0f, v.z};
}

void RegisterAnimationEvents() {
    // The static local runs its initialiser once, however many skaters are made, so each handler
    // is registered a single time.
    static const bool registered = [] {
        engine::AnimationEvents::Register<CharaSkater>("AnimEvent_JumpUp",
                                                       &CharaSkater::AnimEvent_JumpUp);
        engine::AnimationEvents::Register<CharaSkater>("AnimEvent_SkatePower",
                                                       &CharaSkater::AnimEvent_SkatePower);
        return true;
    }();
    (void)registered;
}

} // namespace

// The animator's parameter names are hashed once per skater here, so the calls made every frame
// pass a ready hash instead of a string.
CharaSkater::CharaSkater()
    : AnimParam_IsSkating(Animator::StringToHash("isSkating")),
      AnimParam_OnGround(Animator::StringToHash("onGround")),
      AnimParam_Jumping(Animator::StringToHash("Jumping")),
      AnimParam_JumpType(Animator::StringToHash("JumpType")),
      AnimParam_SpinSpeed(Animator::StringToHash("SpinSpeed")),
      AnimParam_Dancing(Animator::StringToHash("Dancing")),
      AnimParam_DancingType(Animator::StringToHash("DancingType")),
      AnimParam_SkatingSpeed(Animator::StringToHash("SkatingSpeed")) {
    RegisterAnimationEvents();
    RegisterScoringEvents();
}

void CharaSkater::SetArena(SkatingArena* arena) {
    m_arena = arena;
}

void CharaSkater::SetController(const ControlCharaBase* controller, engine::Transform* axisTr) {
    m_controller = controller;
    m_baseAxisObject = axisTr != nullptr ? &axisTr->GetGameObject() : nullptr;
}

// The controller is looked up afresh on each call and may be gone; callers must be ready for null,
// and updateState_Skating then does nothing for that frame.
const VirtualInput* CharaSkater::GetVirtualInput() const {
    const ControlCharaBase* controller = m_controller.Get();
    return controller != nullptr ? &controller->GetVirtualInput() : nullptr;
}

void CharaSkater::StartToPlay() {
    // Only a skater still in Ready can be started, so a late or repeated call does not pull one
    // out of a jump or bring a dead one back to skating.
    if (m_currState != State::Ready) {
        return;
    }
    m_isPlayable = true;
    changeState(State::Skating);
}

void CharaSkater::ChangeMaterial(int materialNo) {
    // The number is kept even when the table has no such entry or there is no renderer; the body
    // then simply keeps the material it has.
    m_materialNo = materialNo;
    if (m_bodyRenderer != nullptr && materialNo >= 0 &&
        materialNo < static_cast<int>(m_charaMaterialTable.size())) {
        m_bodyRenderer->SetMaterial(m_charaMaterialTable[static_cast<size_t>(materialNo)]);
    }
}

void CharaSkater::changeState(State newState) {
    // Entering a state restarts its steps at 0, but asking for the current state changes nothing,
    // so a jump under way does not start over.
    if (newState == m_currState) {
        return;
    }
    m_currState = newState;
    m_stateStep = 0;
}

float CharaSkater::horizontalSpeed() const {
    return glm::length(Horizontal(m_rigidbody->Velocity()));
}

void CharaSkater::Start() {
    m_animator = GetComponent<Animator>();
    m_rigidbody = GetComponent<engine::Rigidbody>();
    m_forwardRot = GetTransform().Rotation();
    // Room for a match's skaters, so a homing search in play allocates nothing.
    m_homingCandidates.reserve(kHomingCandidatesReserved);
    m_defendedAttackId.reserve(kDefendedAttacksReserved); // a clash in play allocates nothing
}

void CharaSkater::Update() {
    if (const engine::GameObject* axis = m_baseAxisObject.Get()) {
        const Vector3 r = axis->GetTransform().Right();
        m_cameraAxisX = r;
        // The right axis turned a quarter turn on the ice, which makes pushing the stick up mean
        // away from the camera: a right of (1, 0, 0) gives (0, 0, 1), the same pair used when
        // there is no axis object.
        m_cameraAxisY = {-r.z, 0.0f, r.x};
    } else {
        m_cameraAxisX = {1.0f, 0.0f, 0.0f};
        m_cameraAxisY = {0.0f, 0.0f, 1.0f};
    }

    // Measured before the state runs, since the dancing and facing code below read this frame's
    // value.
    m_currSpeedXZ = horizontalSpeed();
    m_animator->SetFloat(AnimParam_SkatingSpeed, m_currSpeedXZ);

    switch (m_currState) {
    case State::Skating:
        updateState_Skating();
        break;
    case State::Jumping:
        updateState_Jumping();
        break;
    case State::Dead:
        updateState_Dead();
        break;
    case State::Ready:
        break;
    }
}

void CharaSkater::updateState_Skating() {
    const VirtualInput* input = GetVirtualInput();
    if (input == nullptr) {
        return;
    }
    // Off the ice there is no push. The touch timer is neither advanced nor cleared here, so a
    // touch held across a bump goes on counting afterwards.
    if (m_collisionCounterGround < 1) {
        m_updateForce = Vector3(0.0f);
        return;
    }
    const float frameTime = engine::Time::DeltaTime();
    const engine::Vector2 direction = input->Direction;

    if (glm::length(direction) > kPushDeadZone) {
        // Each push stroke of the skating animation stamps m_skateWalkTime through
        // AnimEvent_SkatePower; for SKATE_WALK_TIME seconds after it the stick pushes with the
        // stronger force.
        const bool powered = engine::Time::CurrentTime() < m_skateWalkTime + SKATE_WALK_TIME;
        const float strength = powered ? m_joystickPowerForce : m_joystickForce;
        m_updateForce = (m_cameraAxisX * direction.x + m_cameraAxisY * direction.y) * strength;
        m_animator->SetBool(AnimParam_IsSkating, true);
        m_skatingTime += frameTime;
    } else {
        m_updateForce = Vector3(0.0f);
        m_animator->SetBool(AnimParam_IsSkating, false);
        m_skatingTime = std::max(0.0f, m_skatingTime - frameTime);
    }

    if (input->IsTouching) {
        m_touchingTime += frameTime;
        if (m_currSpeedXZ >= m_dancingMinSpeed) {
            m_dancingTime += frameTime;
        } else {
            // Slowing down drains the dancing time at the rate it was gathered, so a short dip in
            // speed does not end the dance.
            m_dancingTime = std::max(0.0f, m_dancingTime - frameTime);
        }
        if (m_dancingTime > 0.0f) {
            // The countdown stands at 0 when dancing begins, so the first move starts at once;
            // each later one follows after a random 1 to 5 seconds.
            m_dancingOneTime -= frameTime;
            if (m_dancingOneTime <= 0.0f) {
                m_animator->SetTrigger(AnimParam_Dancing);
                m_animator->SetInteger(AnimParam_DancingType,
                                       engine::Random::Range(0, kDanceTypes));
                m_dancingOneTime = engine::Random::Range(1.0f, 5.0f);
            }
        } else {
            m_dancingOneTime = 0.0f;
        }
    } else {
        // The jump comes on release, not on touch: holding lets the skater dance, and a tap of up
        // to 0.05 s does nothing. The timers are cleared only after this test has read the touch
        // time.
        if (m_touchingTime > kJumpTouchTime + kTouchTimeTolerance &&
            m_currState != State::Jumping) {
            changeState(State::Jumping);
        }
        m_touchingTime = 0.0f;
        m_dancingTime = 0.0f;
        m_dancingOneTime = 0.0f;
    }

    // Below this speed the direction of the velocity is unsteady, and at rest it cannot be
    // normalised, so the last facing is kept.
    if (m_currSpeedXZ > kFacingMinSpeed) {
        m_lastSpeedDir = glm::normalize(Horizontal(m_rigidbody->Velocity()));
        m_forwardRot = engine::LookRotation(m_lastSpeedDir, engine::kVectorUp);
    }
    // A skater already facing its target is left alone: writing the rotation would move the
    // body and keep it from ever resting.
    engine::Transform& transform = GetTransform();
    const engine::Quaternion current = transform.Rotation();
    // A quaternion and its negative are the same rotation, so the absolute value is compared. Each
    // Update closes a tenth of the angle left, about half of it in seven frames.
    if (std::abs(glm::dot(current, m_forwardRot)) < kFacingReached) {
        transform.SetRotation(engine::Slerp(current, m_forwardRot, kTurnFactor));
    }
}

// Step 0 sets the jump up, 1 waits until the skater has left the ice, 2 waits for the landing and
// 3 goes back to skating. Without step 1 the contact still held at take-off would count as a
// landing.
void CharaSkater::updateState_Jumping() {
    switch (m_stateStep) {
    case 0: {
        const float speed = horizontalSpeed();
        m_attackConditions = false;
        m_spinScoreBank = 0.0f;
        m_animator->SetTrigger(AnimParam_Jumping);
        m_animator->SetBool(AnimParam_OnGround, false);
        if (speed < m_spinJumpBoundary) {
            m_animator->SetInteger(AnimParam_JumpType, 0);
            m_spinSpeed = 0.0f;
            m_currBrakeAtJump = kPlainJumpBrake;
        } else {
            m_animator->SetInteger(AnimParam_JumpType, 1);
            // Starts at 0.8 right at the boundary and gains 1 for each m_spinSpeedOne of speed
            // above it. With a boundary of 5 and a step of 5, a speed of 6 gives 1.0, just enough
            // for an attack. A plain jump has 0, so code further on tells the two apart by whether
            // this is above 0.
            m_spinSpeed = (speed - m_spinJumpBoundary) / m_spinSpeedOne + 0.8f;
            m_animator->SetFloat(AnimParam_SpinSpeed, m_spinSpeed);
            m_currBrakeAtJump = m_brakeAtJump;
            if (m_enableHoming && m_spinSpeed >= 1.0f) {
                m_attackConditions = true;
                SkatingArena* arena = m_arena.Get();
                // Each attacking jump takes a fresh number from the arena; without an arena it is
                // 0.
                m_currAttackId = arena != nullptr ? arena->NextAttackId() : 0;
            }
        }
        // Only stored here: AnimEvent_JumpUp applies it when the animation reaches the leap.
        // Faster skaters jump higher, and slow ones still get m_jumpUpMinSpeed.
        m_jumpForce = Vector3(0.0f, std::max(m_jumpUpMinSpeed, speed * m_jumpForcePerSpeed), 0.0f);
        m_stateStep = 1;
        MatchSounds::Skater(m_spinSpeed > 0.0f ? SoundCue::SpinJump : SoundCue::Jump, m_id);
        // The check comes first so that the event's data is not built when nobody listens.
        if (MatchEvents::IsListening()) {
            MatchEvents::Emit("jump", {{"id", m_id},
                                       {"jumpType", m_spinSpeed > 0.0f ? 1 : 0},
                                       {"spinSpeed", m_spinSpeed},
                                       {"attack", m_attackConditions},
                                       {"speed", speed}});
        }
        break;
    }
    case 1:
        if (m_collisionCounterGround <= 0) {
            m_stateStep = 2;
            // Emptied again at lift-off, so the bank paid out on landing holds only what was
            // gathered in the air.
            m_spinScoreBank = 0.0f;
        }
        break;
    case 2:
        if (m_attackConditions) {
            m_isSpinJumping = true;
        }
        if (m_collisionCounterGround >= 1) {
            m_animator->SetBool(AnimParam_OnGround, true);
            m_isSpinJumping = false;
            m_stateStep = 3;
            MatchSounds::Skater(SoundCue::Land, m_id);
            if (MatchEvents::IsListening()) {
                MatchEvents::Emit("land", {{"id", m_id}});
            }
            if (m_spinScoreBank > 0.0f) {
                CalcScore(ScoreType::SpinJump, m_spinScoreBank);
            }
            if (m_id == 0 && m_spinSpeed > 0.0f) {
                Haptics::Vibrate(Haptics::Strength::Small); // a spin jump landed
            }
        }
        break;
    case 3: {
        // changeState also puts m_stateStep back to 0, ready for the next jump.
        changeState(State::Skating);
        const Vector3 horizontal = Horizontal(m_rigidbody->Velocity());
        // Faces the way the skater slides out of the jump; almost at rest there is no usable
        // direction, so the old facing stays.
        if (glm::length(horizontal) > 0.1f) {
            m_forwardRot = engine::LookRotation(horizontal, engine::kVectorUp);
        }
        break;
    }
    default:
        break;
    }
}

void CharaSkater::AnimEvent_JumpUp() {
    // Cleared first, so a target from an earlier jump is not chased again when homing is off.
    m_homingTarget = nullptr;
    if (m_enableHoming) {
        m_homingTarget = FindHomingTarget();
    }
    Vector3 velocity = m_rigidbody->Velocity();
    if (const CharaSkater* homingTarget = m_homingTarget.Get()) {
        engine::Rigidbody* targetBody =
            homingTarget->GetGameObject().GetComponentInChildren<engine::Rigidbody>();
        const Vector3 target = homingTarget->GetTransform().Position();
        // Aims where the target will be in 0.3 s and picks the speed that arrives at that moment.
        // A target 3 m ahead moving away at 2 m/s is aimed at 3.6 m ahead, which takes 12 m/s.
        const Vector3 aim =
            target +
            (targetBody != nullptr ? targetBody->Velocity() : Vector3(0.0f)) * kHomingLeadTime;
        const Vector3 own = GetTransform().Position();
        velocity = {(aim.x - own.x) / kHomingLeadTime, 0.0f, (aim.z - own.z) / kHomingLeadTime};
    } else {
        // With no target the run is braked instead: a plain jump keeps a fifth of its speed, 2 m/s
        // out of 10.
        velocity *= m_currBrakeAtJump;
    }
    m_rigidbody->SetVelocity(velocity);
    // Must follow SetVelocity, which replaces the whole velocity and would wipe out the upward
    // impulse.
    m_rigidbody->AddForce(m_jumpForce, engine::ForceMode::Impulse);
    if (MatchEvents::IsListening()) {
        if (const CharaSkater* target = m_homingTarget.Get()) {
            MatchEvents::Emit("homing", {{"id", m_id}, {"target", target->m_id}});
        }
        MatchEvents::Emit("takeoff", {{"id", m_id}, {"homing", static_cast<bool>(m_homingTarget)}});
    }
}

void CharaSkater::AnimEvent_SkatePower() {
    m_skateWalkTime = engine::Time::CurrentTime();
    MatchSounds::Skater(SoundCue::Push, m_id);
}

void CharaSkater::FixedUpdate() {
    applyPushAndSpeedCap();
    if (m_isSafeGuarding) {
        applyEdgeGuard();
    }
}

void CharaSkater::applyPushAndSpeedCap() {
    // With no push the cap is skipped too, so a skater that is only gliding keeps a speed above
    // the maximum.
    if (m_updateForce == Vector3(0.0f)) {
        return;
    }
    m_rigidbody->AddForce(m_updateForce, engine::ForceMode::Acceleration);
    const Vector3 v = m_rigidbody->Velocity();
    const float speed = glm::length(Horizontal(v));
    if (speed > m_skatingMaxSpeed) {
        // Scales x and z alike, which keeps the direction, and leaves y alone so that falling and
        // rising are not slowed. At a maximum of 8, a speed of 10 is scaled by 0.8.
        const float k = m_skatingMaxSpeed / speed;
        m_rigidbody->SetVelocity({v.x * k, v.y, v.z * k});
    }
}

// Turns outward speed into speed along the rim, more strongly the nearer the skater is to the
// edge. Distances are taken from the world origin, which serves as the centre of the rink.
void CharaSkater::applyEdgeGuard() {
    const Vector3 p = Horizontal(GetTransform().Position());
    const float d = glm::length(p);
    const SkatingArena* arena = m_arena.Get();
    const float radius = arena != nullptr ? arena->SkatingRinkRadius() : 0.0f;
    const float inner = SAFE_BOUNDARY_MIN * radius;
    const float outer = SAFE_BOUNDARY_MAX * radius;
    if (outer <= inner) {
        return; // no rink radius yet
    }
    // The strength of the guard: 0 up to the inner boundary, 1 from the outer one on, and a
    // straight line between.
    const float t = std::clamp((d - inner) / (outer - inner), 0.0f, 1.0f);
    if (t <= 0.0f) {
        return;
    }
    const Vector3 v = m_rigidbody->Velocity();
    const Vector3 h = Horizontal(v);
    // A skater moving inwards or along the rim needs no help and keeps its velocity.
    if (glm::dot(p, h) <= 0.0f) {
        return;
    }
    // A t above 0 means d is beyond the inner boundary, so this does not divide by zero.
    const Vector3 n = p / d;
    const float a = glm::dot(n, h);
    Vector3 g(-n.z, 0.0f, n.x);
    // Takes the tangent on the side the skater already leans to, so the guard does not reverse its
    // way round. Heading straight out, it keeps the first one.
    if (glm::dot(g, h) < 0.0f) {
        g = -g;
    }
    // Moves the share t of the outward speed over to the tangent. At t = 0.5, 4 m/s outward and 3
    // along the rim become 2 and 5. The sum can be longer than before the change, hence the cap
    // that follows.
    Vector3 guarded = h - n * (t * a) + g * (t * a);
    const float length = glm::length(guarded);
    if (length > m_skatingMaxSpeed) {
        guarded *= m_skatingMaxSpeed / length;
    }
    m_rigidbody->SetVelocity({guarded.x, v.y, guarded.z});
    if (m_lineNewVelocity != nullptr) {
        const Vector3 position = GetTransform().Position();
        m_lineNewVelocity->SetPosition(0, position);
        m_lineNewVelocity->SetPosition(1, position + m_rigidbody->Velocity() * 0.2f);
    }
}

void CharaSkater::OnCollisionEnter(const engine::Collision& collision) {
    if (collision.layer == CommonDefines::OBJ_LAYER_GROUND) {
        // A count rather than a flag, because the skater can touch several ground colliders at
        // once: leaving one of them must not read as being in the air.
        ++m_collisionCounterGround;
    } else if (collision.layer == CommonDefines::OBJ_LAYER_SKATER) {
        onSkaterCollision(collision);
    }
}

void CharaSkater::OnCollisionExit(const engine::Collision& collision) {
    if (collision.layer == CommonDefines::OBJ_LAYER_GROUND) {
        --m_collisionCounterGround;
    }
}

void CharaSkater::OnTriggerEnter(engine::Collider& other) {
    if (other.GetGameObject().Layer() != CommonDefines::OBJ_LAYER_ABYSS) {
        return;
    }
    // Every skater's fall is reported, but only skater 0, the player, passes it on to the arena.
    ReportFallIntoAbyss();
    if (m_id == 0) { // rivals may fall without effect
        if (SkatingArena* arena = m_arena.Get()) {
            arena->FallIntoTheAbyss(&GetGameObject());
        }
    }
}

void CharaSkater::OnRagdollPartTrigger(engine::Collider& other) {
    // A knocked-down skater has lost already: its doll's fall is reported and changes nothing.
    if (other.GetGameObject().Layer() == CommonDefines::OBJ_LAYER_ABYSS) {
        ReportFallIntoAbyss();
    }
}

void CharaSkater::ReportFallIntoAbyss() {
    // A rag doll's parts enter one after the other: the fall is one event.
    if (!m_fellIntoAbyss) {
        m_fellIntoAbyss = true;
        if (MatchEvents::IsListening()) {
            MatchEvents::Emit("abyss", {{"id", m_id}});
        }
    }
}

} // namespace Skater
