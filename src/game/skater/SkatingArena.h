#pragma once

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Object.h"
#include "game/skater/EarnedScore.h"

#include <span>

namespace engine {
class GameObject;
class Transform;
} // namespace engine

namespace Skater {

class CharaSkater;
class ScarsOfIce;
class StolenScore;

// What the skaters and the rink ask of the match they are part of: the rink's size, where
// a fall into the abyss is reported, the blades' scars of ice, whether score still counts,
// the score pop-ups and tokens, and the player's score display. The match controller is one; this
// header keeps the skater's folder from including the match's.
class SkatingArena : public engine::Component {
public:
    virtual float SkatingRinkRadius() const = 0;
    virtual void SetSkatingRinkRadius(float radius) = 0;
    virtual void FallIntoTheAbyss(engine::GameObject* skater) = 0;
    // A scar of ice starting at `startPos`, which a blade then draws on.
    virtual ScarsOfIce* CreateScarsOfIce(const engine::Vector3& startPos) = 0;

    // Score
    // False once the match has ended: from then on no score changes.
    virtual bool IsPlaying() const = 0;
    // A pop-up showing `score` at `headTr`, following it.
    virtual EarnedScore* CreateEarnedScore(EarnedScore::Type scoreType, float score,
                                           engine::Transform* headTr) = 0;
    // A token carrying `score` from `startTr` to `goalTr`; the caller sets its receiver.
    virtual StolenScore* CreateStolenScore(float score, engine::Transform* startTr,
                                           engine::Transform* goalTr) = 0;
    virtual void SetPlayerTotalScore(float score) = 0;

    // Combat
    // Every skater of the match, knocked-down ones too, in score order; a skater destroyed
    // since the last sort reads as null.
    virtual std::span<const engine::Ref<CharaSkater>> GetAllSkaterList() const = 0;
    // A rival has been knocked out.
    virtual void SkaterDead(int deadId) = 0;
    // The player's skater has been knocked out (reported a while after the hit).
    virtual void PlayerSkaterIsDead() = 0;
    // A new attack's id, unique in the match and counted from 1 in each match.
    virtual int NextAttackId() = 0;
};

} // namespace Skater
