#pragma once

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"

#include <array>
#include <memory>
#include <vector>

namespace engine {
class Animator;
class GameObject;
class LineRenderer;
class Material;
class Renderer;
class Rigidbody;
class Transform;
} // namespace engine

struct CharaSkaterTestAccess;

namespace Skater {

class ControlCharaBase;
class SkatingArena;
class VirtualInput;

// The skater of player and rivals alike: turns its controller's input record into pushes, a
// facing, dances and jumps, and keeps itself on the rink every physics step.
class CharaSkater : public engine::Component {
public:
    enum class State { Ready = 0, Skating = 1, Jumping = 2, Dead = 3 };
    enum class ScoreType { SpinJump = 0, Acting = 1 };

    static constexpr float SKATE_WALK_TIME = 0.2f;
    static constexpr float SAFE_BOUNDARY_MIN = 0.8f;
    static constexpr float SAFE_BOUNDARY_MAX = 0.95f;

    CharaSkater();

    // The match the skater plays in (the rink's size, where a fall is reported).
    void SetArena(SkatingArena* arena);
    // That match, or null (before SetArena, or once it is gone); the blades make scars there.
    SkatingArena* GetArena() { return m_arena.Get(); }
    // The controller whose input record the skater reads, pushing along `axisTr`'s right and
    // its flattened forward (world x and z without one).
    void SetController(const ControlCharaBase* controller, engine::Transform* axisTr);
    void StartToPlay();
    void ChangeMaterial(int materialNo);
    void SetId(int id) { m_id = id; }
    int GetId() const { return m_id; }
    State GetState() const { return m_currState; }
    int GetStateStep() const { return m_stateStep; }
    bool IsPlayable() const { return m_isPlayable; }
    bool IsJumping() const { return m_currState == State::Jumping; }
    bool IsOnGround() const { return m_collisionCounterGround > 0; }
    bool IsRagdoll() const { return m_isRagdoll; }
    float Score() const { return m_totalScore; }
    // The controller's input record; null without a controller.
    const VirtualInput* GetVirtualInput() const;
    float SpinSpeed() const { return m_spinSpeed; }
    bool AttackConditions() const { return m_attackConditions; }
    int MaterialNo() const { return m_materialNo; }
    engine::Transform* GetHeadTr() const { return m_headTr; }
    engine::Transform* GetBodyTr() const { return m_bodyTr; }
    engine::Transform* GetScoreTr() const { return m_scoreTr; }

    // Animation events.
    void AnimEvent_JumpUp();
    void AnimEvent_SkatePower();

    // Scoring
    // Adds `score` while the match is playing; the player's score display follows.
    void GetScore(float score);
    // Doubles the score (a gate); the player's skater shows the amount added as a bonus.
    void MultipleScore();
    // Whether GetScore counts now: false once the match has stopped playing.
    bool CountsScore() const;
    // Score stolen for this skater that its tokens still carry.
    float ScoreInFlight() const { return m_scoreInFlight; }
    // A token has brought `score`: it is paid like any other score.
    void ReceiveStolenScore(float score);
    // Pays at once all the score still flying to this skater (the match is about to end with
    // this skater as the winner, and tokens arriving after the end pay nothing).
    void SettleScoreInFlight();
    // Animation events: a spin clip adds to the jump's bank, a performance clip pays at once.
    void AnimEvent_SpinJumpScore(float score);
    void AnimEvent_Evaluation(float score);

    // Combat
    // One candidate of a homing search.
    struct HomingTarget {
        CharaSkater* m_skater = nullptr;
        float m_distance = 0.0f;   // horizontal distance from the searching skater
        float m_dotProduct = 0.0f; // cosine between the searcher's motion and the way to it
        float m_evaluate = 0.0f;   // the sort key: the lowest is chosen
    };
    // Freezes the skater (animator, own collider, root body) and hangs the match's rag doll on
    // its bones; only the first call does anything.
    void ChangeRagdoll();
    // The id of the skater's current (or last) attack; 0 before its first attack.
    int CurrentAttackId() const { return m_currAttackId; }
    // Ids of the attacks this skater has clashed with, which can no longer knock it down.
    const std::vector<int>& DefendedAttackIds() const { return m_defendedAttackId; }
    // The target chosen at the last take-off, if any.
    const CharaSkater* GetHomingTarget() const { return m_homingTarget.Get(); }
    // The knock-down, for the effects that show it: where the blow landed and how hard.
    struct HitRecord {
        engine::Vector3 point{0.0f};
        float power = 0.0f;
        int attackerId = -1; // -1 while the skater has not been knocked down
    };
    const HitRecord& LastHit() const { return m_lastHit; }
    // True during the flight of a spin jump (from the take-off to the landing).
    bool IsSpinning() const {
        return m_currState == State::Jumping && m_stateStep <= 2 && m_spinSpeed > 0.0f;
    }

    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    void OnCollisionExit(const engine::Collision& collision) override;
    void OnTriggerEnter(engine::Collider& other) override;
    // A trigger entered by a part of this skater's rag doll (see RagdollPart).
    void OnRagdollPartTrigger(engine::Collider& other);

    // Tuning (the template may override these defaults).
    float m_joystickForce = 10.0f;
    float m_joystickPowerForce = 15.0f;
    float m_jumpForcePerSpeed = 0.5f;
    float m_jumpUpMinSpeed = 2.0f;
    float m_brakeAtJump = 0.25f;
    float m_spinJumpBoundary = 7.0f;
    float m_spinSpeedOne = 5.0f;
    float m_skatingMaxSpeed = 14.0f;
    float m_dancingMinSpeed = 10.0f;

    // Parts of the template: components of this skater's own object and its children, which
    // go with it, so plain pointers cannot outlive them.
    engine::Renderer* m_bodyRenderer = nullptr;
    std::array<std::shared_ptr<engine::Material>, 2> m_charaMaterialTable{};
    engine::Transform* m_bodyTr = nullptr;
    engine::Transform* m_scoreTr = nullptr;
    engine::Transform* m_headTr = nullptr;
    engine::LineRenderer* m_lineNowVelocity = nullptr;
    engine::LineRenderer* m_lineNewVelocity = nullptr;

    const int AnimParam_IsSkating;
    const int AnimParam_OnGround;
    const int AnimParam_Jumping;
    const int AnimParam_JumpType;
    const int AnimParam_SpinSpeed;
    const int AnimParam_Dancing;
    const int AnimParam_DancingType;
    const int AnimParam_SkatingSpeed;

private:
    friend struct ::CharaSkaterTestAccess; // tests set scores before the scoring rules exist

    void changeState(State newState);
    void ReportFallIntoAbyss();
    void updateState_Skating();
    void updateState_Jumping();
    void applyPushAndSpeedCap();
    void applyEdgeGuard();
    float horizontalSpeed() const;

    // Scoring
    // Registers the scoring animation events, once.
    static void RegisterScoringEvents();
    // Works out a score of the kind, pays it (with a pop-up for the player) and returns it;
    // 0 once the match has ended.
    float CalcScore(ScoreType scoreType, float param);

    // Combat
    CharaSkater* FindHomingTarget();
    // In the air in an attacking jump and not knocked down.
    bool IsSpinJumping() const;
    void onSkaterCollision(const engine::Collision& collision);
    static void Rebound(engine::Rigidbody& rb, const engine::Vector3& contactPoint);
    void Damaged(const engine::Vector3& contactPoint, CharaSkater& attacker, float power);
    engine::Routine CoStolenScore(engine::Ref<CharaSkater> attacker, float totalScore);
    engine::Routine CoPlayerDead(float delay);
    void updateState_Dead();
    void reportDeath();

    // On the skater's own object (the template makes them together).
    engine::Animator* m_animator = nullptr;
    engine::Rigidbody* m_rigidbody = nullptr;
    // Other objects', which may go first: held weakly.
    engine::Ref<SkatingArena> m_arena;
    engine::Ref<const ControlCharaBase> m_controller;
    engine::Ref<engine::GameObject> m_baseAxisObject;
    engine::Vector3 m_cameraAxisX{1.0f, 0.0f, 0.0f};
    engine::Vector3 m_cameraAxisY{0.0f, 0.0f, 1.0f};

    int m_collisionCounterGround = 0;
    State m_currState = State::Ready;
    int m_stateStep = 0;
    engine::Vector3 m_updateForce{0.0f};
    engine::Vector3 m_lastSpeedDir{0.0f};
    engine::Vector3 m_jumpForce{0.0f};
    engine::Quaternion m_forwardRot{1.0f, 0.0f, 0.0f, 0.0f};
    float m_skatingTime = 0.0f;
    float m_touchingTime = 0.0f;
    float m_dancingTime = 0.0f;
    float m_dancingOneTime = 0.0f;
    float m_currBrakeAtJump = 1.0f;
    float m_currSpeedXZ = 0.0f;
    double m_skateWalkTime = 0.0;
    bool m_isSafeGuarding = true;
    bool m_isPlayable = false;
    float m_spinSpeed = 0.0f;
    bool m_isSpinJumping = false;
    bool m_enableHoming = true;
    engine::Ref<CharaSkater> m_homingTarget;
    std::vector<HomingTarget> m_homingCandidates; // the search's list, kept for the next one
    bool m_attackConditions = false;
    bool m_isRagdoll = false;
    int m_currAttackId = 0;
    std::vector<int> m_defendedAttackId;
    bool m_fellIntoAbyss = false; // for the trace: a fall is reported once
    int m_materialNo = 0;
    float m_spinScoreBank = 0.0f;
    float m_totalScore = 0.0f;
    float m_scoreInFlight = 0.0f;
    HitRecord m_lastHit;
    int m_id = 0;
};

} // namespace Skater
