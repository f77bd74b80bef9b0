#pragma once

#include "game/skater/CharaSkater.h"
#include "game/skater/SkatingArena.h"

// Reaches into a skater for what tests set up or call directly: scores, the homing search,
// the flight of an attacking jump.
struct CharaSkaterTestAccess {
    static void SetScore(Skater::CharaSkater& skater, float score) { skater.m_totalScore = score; }
    static Skater::CharaSkater* FindHomingTarget(Skater::CharaSkater& skater) {
        return skater.FindHomingTarget();
    }
    // Puts the skater into the flight of an attacking spin jump (jumping step 2) with the next
    // attack id, as a jump at attacking speed does (or with `attackId` again, as if that attack
    // were still on); it ends when the skater lands. Returns the id.
    static int BeginAttack(Skater::CharaSkater& skater, int attackId = 0) {
        skater.changeState(Skater::CharaSkater::State::Jumping);
        skater.m_stateStep = 2;
        skater.m_attackConditions = true;
        skater.m_isSpinJumping = true;
        skater.m_spinSpeed = 1.2f;
        skater.m_currAttackId = attackId != 0 ? attackId : skater.GetArena()->NextAttackId();
        return skater.m_currAttackId;
    }
    // The same flight as a jump too slow to attack: no attack id, nothing to knock down.
    static void BeginPlainFlight(Skater::CharaSkater& skater) {
        skater.changeState(Skater::CharaSkater::State::Jumping);
        skater.m_stateStep = 2;
        skater.m_attackConditions = false;
        skater.m_isSpinJumping = false;
    }
    static void SetDead(Skater::CharaSkater& skater) {
        skater.changeState(Skater::CharaSkater::State::Dead);
    }
};
