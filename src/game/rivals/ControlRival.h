#pragma once

#include "engine/core/Object.h"
#include "game/skater/ControlCharaBase.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>

namespace engine {
class Rigidbody;
}

struct ControlRivalTestAccess;

namespace Skater {

class CharaSkater;
class SkatingArena;

// A computer rival. Like the player's controller it only writes its input record: a chain of
// short actions (go straight, jump, turn back towards the centre), each drawn at random with
// weights that depend on the rival's speed, and beside it a slow drift of the push power.
// It looks at nothing but its own skater; staying on the ice and aiming attacks are the
// skater's business.
class ControlRival : public ControlCharaBase {
public:
    enum class Action : int32_t { GoStraight = 0, Jump = 1, BackToCenter = 2, None = 3 };

    // One choice of the decision step and its weight.
    struct Candidate {
        Action m_action = Action::None;
        int32_t m_possibility = 0;
    };

    // The choices of one decision, in drawing order; never more than one per action, so a
    // fixed array holds them and a decision allocates nothing.
    class CandidateList {
    public:
        void Add(Action action, int32_t possibility);
        std::span<const Candidate> Items() const { return {m_items.data(), m_count}; }
        int32_t Sum() const;
        // The candidate that a draw `r` in [0, Sum()) lands on, walking the list in order.
        Action Pick(int32_t r) const;

    private:
        std::array<Candidate, 3> m_items{};
        size_t m_count = 0;
    };

    static constexpr float POWER_MIN = 0.4f;
    static constexpr float POWER_MAX = 1.2f;

    CharaType GetCharaType() const override { return CharaType::Rival; }

    // The match the rival skates in; its transform is the axis frame of every direction the
    // rival writes (world x and z as the stick's x and y, so the match stands unrotated).
    void SetArena(SkatingArena* arena);

    Action GetCurrentAction() const { return m_currAction; }
    float GetPower() const { return m_power; }

    // What a decision at `speed` (the length of the full 3D velocity) chooses from.
    static CandidateList DecisionCandidates(float speed);

    void Start() override;

private:
    friend struct ::ControlRivalTestAccess; // tests start single actions on a bare skater

    engine::Routine CoStartUp();
    engine::Routine CoMovePower();
    engine::Routine CoGoStraight(engine::Vector2 dir);
    engine::Routine CoJump();
    engine::Routine CoBackToCenter();
    void RandomActionDecision();

    engine::Ref<SkatingArena> m_arena;
    // On the rival's own object (the skater template makes them together).
    CharaSkater* m_charaSkater = nullptr;
    engine::Rigidbody* m_rigidbody = nullptr;
    float m_power = 1.0f;
    Action m_currAction = Action::None;
};

// The name the trace prints for an action.
const char* ToString(ControlRival::Action action);

} // namespace Skater
