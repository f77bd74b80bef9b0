// The skater's fight: the homing search at take-off, the rules of skater-against-skater
// contacts, the knock-down into a rag doll, the stolen score and the report of a death.

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "game/events/Haptics.h"
#include "game/events/MatchEvents.h"
#include "game/skater/CharaSkater.h"
#include "game/skater/RagdollBlast.h"
#include "game/skater/RagdollMaker.h"
#include "game/skater/RagdollPart.h"
#include "game/skater/SkatingArena.h"
#include "game/skater/StolenScore.h"
#include "game/sound/MatchSounds.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <vector>

namespace Skater {
namespace {

using engine::Vector3;

// The homing reach is 10 straight ahead, 6.25 to the side and 2.5 straight behind.
constexpr float kHomingRange = 10.0f;
// Taken off in proportion to how far the target lies from the direction of motion: nothing
// straight ahead, half of it to the side, all of it straight behind.
constexpr float kHomingReachSpan = 7.5f;
constexpr float kHomingDirectionWeight = 4.0f;
// An attacker loses this share of its horizontal speed on every hit.
constexpr float kHitSlowdown = 0.8f;
// Added to the attacker's speed in Damaged, so a slow hit still throws the rag doll: a blow at
// speed 10 gives a force of 70.
constexpr float kExplosionBaseForce = 60.0f;
constexpr float kExplosionDepth = 1.0f; // the blast comes from below the contact point
constexpr float kExplosionRadius = 10.0f;
constexpr float kStealDelay = 0.2f;
constexpr float kPlayerDeathDelay = 1.5f;
// A rag doll's parts fly far from the skater's root: its bounds grow so it is never culled.
constexpr float kDeadBoundsGrowth = 100.0f;

// Drops the height, so that distances and directions are measured on the ice and a jumper's
// altitude does not affect them.
Vector3 Horizontal(const Vector3& v) {
    return {v.x, 0.0f, v.z};
}

// Rising evaluation, compared as (a - b) x 100 truncated to an integer, so evaluations less
// than 0.01 apart count as equal. An insertion sort stays stable and well defined with such a
// tolerant comparison, and a search has at most a handful of candidates.
void SortByEvaluation(std::vector<CharaSkater::HomingTarget>& targets) {
    // The cast truncates towards zero: a lead of 0.005 becomes -0.5 and then 0, so neither goes
    // before the other. Such near-ties keep the order of the arena's skater list.
    auto before = [](const CharaSkater::HomingTarget& a, const CharaSkater::HomingTarget& b) {
        return static_cast<int>((a.m_evaluate - b.m_evaluate) * 100.0f) < 0;
    };
    for (size_t i = 1; i < targets.size(); ++i) {
        const CharaSkater::HomingTarget item = targets[i];
        size_t j = i;
        while (j > 0 && before(item, targets[j - 1])) {
            targets[j] = targets[j - 1];
            --j;
        }
        targets[j] = item;
    }
}

} // namespace

// Filters the arena's skaters by distance and by a reach that shrinks away from the direction of
// motion, then sorts those left and returns the first. Returns null without an arena or when
// nobody is in reach. The rigidbody is used unchecked, so it must be set before this is called.
CharaSkater* CharaSkater::FindHomingTarget() {
    const SkatingArena* arena = m_arena.Get();
    if (arena == nullptr) {
        return nullptr;
    }
    const Vector3 velocity = Horizontal(m_rigidbody->Velocity());
    const float speed = glm::length(velocity);
    // At rest there is no direction, and dividing by zero would spoil each cosine. The zero vector
    // makes every cosine 0 instead, which gives a reach of 6.25 all round.
    const Vector3 forward = speed > 0.0f ? velocity / speed : Vector3(0.0f);
    const Vector3 own = GetTransform().Position();

    std::vector<HomingTarget>& candidates = m_homingCandidates;
    // The list outlives the call and holds plain pointers, so entries from the last search must go
    // before anything reads them.
    candidates.clear();
    for (const engine::Ref<CharaSkater>& entry : arena->GetAllSkaterList()) {
        CharaSkater* skater = entry.Get();
        // List entries are weak and may be empty. The searcher itself and the dead are no targets.
        if (skater == nullptr || skater == this || skater->m_currState == State::Dead) {
            continue;
        }
        const Vector3 offset = Horizontal(skater->GetTransform().Position() - own);
        const float distance = glm::length(offset);
        // Written as a negated "less than", so a distance that is not a number is rejected too.
        if (!(distance < kHomingRange)) {
            continue;
        }
        // Two skaters at the same spot have no direction between them; cosine 0 avoids the
        // division by zero.
        const float cosine = distance > 0.0f ? glm::dot(offset / distance, forward) : 0.0f;
        // Maps the cosine from 1..-1 to a reach from 10 down to 2.5. With cosine 0.5 it is (0.25 -
        // 0.5) * 7.5 + 10 = 8.125, so a target at distance 8 stays; with cosine 0.4 it is 7.75 and
        // the same target is dropped.
        const float reach = (cosine * 0.5f - 0.5f) * kHomingReachSpan + kHomingRange;
        if (distance > reach) {
            continue;
        }
        candidates.push_back(
            {skater, distance, cosine, kHomingRange - distance + kHomingDirectionWeight * cosine});
    }
    if (candidates.empty()) {
        return nullptr;
    }
    SortByEvaluation(candidates);
    return candidates.front().m_skater;
}

// Decides both who can attack and whether a contact is a clash. Any ground contact ends it, even
// while m_isSpinJumping is still set, so a skater touching the ice can be hit but cannot hit.
bool CharaSkater::IsSpinJumping() const {
    return m_isSpinJumping && m_collisionCounterGround <= 0 && m_currState != State::Dead;
}

// Handles a contact from the attacker's side only. Two spin jumpers clash and bounce apart;
// otherwise the other skater is knocked down, unless it has already withstood this same attack.
void CharaSkater::onSkaterCollision(const engine::Collision& collision) {
    if (!IsSpinJumping() || collision.gameObject == nullptr) {
        return;
    }
    CharaSkater* other = collision.gameObject->GetComponent<CharaSkater>();
    if (other == nullptr || other == this) {
        return;
    }
    const Vector3 contact = collision.point;

    // In a clash nobody is damaged and neither score changes.
    if (other->IsSpinJumping()) {
        Rebound(*m_rigidbody, contact);
        if (engine::Rigidbody* otherBody = other->m_rigidbody) {
            Rebound(*otherBody, contact);
        }
        // This attack's id goes into the other skater's list, so touching it again during the same
        // attack cannot knock it down. The search keeps the id from being stored twice. The other
        // skater's own attack is entered in this skater's list only when this code runs for the
        // other.
        std::vector<int>& defended = other->m_defendedAttackId;
        if (std::find(defended.begin(), defended.end(), m_currAttackId) == defended.end()) {
            defended.push_back(m_currAttackId);
        }
        MatchSounds::Skater(SoundCue::Clash, m_id, other->m_id);
        if (MatchEvents::IsListening()) {
            MatchEvents::Emit("clash",
                              {{"id", m_id}, {"other", other->m_id}, {"attackId", m_currAttackId}});
        }
        return;
    }

    const std::vector<int>& defended = other->m_defendedAttackId;
    // Returns before the slowdown below, so an attack that was withstood costs the attacker no
    // speed either.
    if (std::find(defended.begin(), defended.end(), m_currAttackId) != defended.end()) {
        return; // this attack was withstood in a clash
    }

    const SkatingArena* arena = m_arena.Get();
    // Once the match has stopped playing nobody is knocked down, though the attacker is still
    // slowed.
    if (arena != nullptr && arena->IsPlaying()) {
        // The blow's power is the attacker's full speed, vertical part included, and must be read
        // before the slowdown below changes it.
        other->Damaged(contact, *this, glm::length(m_rigidbody->Velocity()));
    }
    // The horizontal parts are multiplied by 0.8, so a speed of 10 becomes 8. The vertical part
    // stays, which leaves the height of the jump alone.
    const Vector3 v = m_rigidbody->Velocity();
    m_rigidbody->SetVelocity({v.x * kHitSlowdown, v.y, v.z * kHitSlowdown});
}

void CharaSkater::Rebound(engine::Rigidbody& rb, const Vector3& contactPoint) {
    const Vector3 r = Horizontal(contactPoint - rb.Position());
    const Vector3 v = rb.Velocity();
    // Also covers a contact directly above or below the body: r is then zero, the dot product is
    // 0, and normalize below never gets a zero vector.
    if (glm::dot(r, v) <= 0.0f) {
        return; // not moving towards the contact
    }
    const Vector3 n = glm::normalize(r);
    rb.AddForce(n * (-2.0f * glm::dot(n, v)), engine::ForceMode::Force);
}

// Runs on the victim. The order matters: the rag doll must exist before it can be blown away, and
// the score is handed to the routine before it is set to zero.
void CharaSkater::Damaged(const Vector3& contactPoint, CharaSkater& attacker, float power) {
    // Kept for the event at the end, by which time m_totalScore has been cleared.
    const float lost = m_totalScore;
    m_lastHit = {contactPoint, power, attacker.m_id};
    changeState(State::Dead);
    ChangeRagdoll();

    // A centre 1 below the contact gives the blast an upward share, so the parts are lifted as
    // well as pushed away.
    const Vector3 center(contactPoint.x, contactPoint.y - kExplosionDepth, contactPoint.z);
    BlowRagdoll(GetGameObject(), power + kExplosionBaseForce, center, kExplosionRadius);

    if (m_totalScore > 0.0f) {
        // Only a theft that involves the player (id 0) travels as tokens, and the same test
        // decides it in CoStolenScore. Counting a theft between rivals here would let
        // SettleScoreInFlight pay it a second time.
        if (attacker.m_id == 0 || m_id == 0) {
            attacker.m_scoreInFlight += m_totalScore; // it flies over as tokens
        }
        // The routine belongs to the victim and gets the amount by value, so clearing the total
        // right after does not affect it.
        StartRoutine(CoStolenScore(&attacker, m_totalScore));
        m_totalScore = 0.0f;
    }
    MatchSounds::Skater(SoundCue::Knockdown, m_id, attacker.m_id);
    if (m_id == 0) {
        Haptics::Vibrate(Haptics::Strength::Large);
    } else if (attacker.m_id == 0) {
        Haptics::Vibrate(Haptics::Strength::Middle);
    }
    if (MatchEvents::IsListening()) {
        MatchEvents::Emit("knockdown", {{"id", m_id},
                                        {"attacker", attacker.m_id},
                                        {"attackId", attacker.m_currAttackId},
                                        {"power", power},
                                        {"lost", lost}});
    }
}

// Switches off whatever would fight the rag doll for the bones, then has the arena's RagdollMaker
// build the parts. Without an arena or a maker the skater is still frozen, just without new parts.
void CharaSkater::ChangeRagdoll() {
    if (m_isRagdoll) {
        return;
    }
    // Set before the work starts, so a further call returns at once and cannot add the parts
    // twice.
    m_isRagdoll = true;
    if (m_animator != nullptr) {
        m_animator->SetEnabled(false);
    }
    if (engine::Collider* collider = GetComponent<engine::Collider>()) {
        collider->SetEnabled(false);
    }
    if (m_rigidbody != nullptr) {
        m_rigidbody->SetKinematic(true);
    }
    if (SkatingArena* arena = m_arena.Get()) {
        if (RagdollMaker* maker = arena->GetComponent<RagdollMaker>()) {
            maker->CopyRagdoll(&GetGameObject());
        }
    }
    // Collected only after CopyRagdoll, so the bodies it has added are found. Each one gets a
    // RagdollPart that points back to this skater; the root body is left out because it belongs to
    // the skater itself.
    std::vector<engine::Rigidbody*> parts;
    GetGameObject().GetComponentsInChildren(parts);
    for (engine::Rigidbody* part : parts) {
        if (part != m_rigidbody) {
            part->GetGameObject().AddComponent<RagdollPart>(*this);
        }
    }
}

// Hands the lost score over after a short delay: in one payment between rivals, otherwise as
// tokens spread over several frames. The attacker is held weakly because it may go during any of
// the waits.
engine::Routine CharaSkater::CoStolenScore(engine::Ref<CharaSkater> attacker, float totalScore) {
    co_await engine::WaitForSeconds{kStealDelay};
    CharaSkater* receiver = attacker.Get();
    if (receiver == nullptr) {
        co_return; // the attacker has gone: nobody to hand the score to
    }
    const int receiverId = receiver->m_id;
    if (receiverId != 0 && m_id != 0) {
        // Between rivals the score moves at once, unseen.
        if (MatchEvents::IsListening()) {
            MatchEvents::Emit("steal",
                              {{"from", m_id}, {"to", receiverId}, {"amount", totalScore}});
        }
        receiver->GetScore(totalScore);
        co_return;
    }

    float remaining = totalScore;
    // Pieces lie between a fifteenth and a fifth of the loss: 30 points leave in pieces of 2 to 6,
    // so in roughly 5 to 15 tokens.
    const float maxPiece = totalScore / 5.0f;
    const float minPiece = totalScore / 15.0f;
    bool first = true;
    int tokensMade = 0;
    while (remaining > 0.0f) {
        // Both are looked up again on every pass, since either may have gone while the routine
        // waited for the next frame.
        receiver = attacker.Get();
        SkatingArena* arena = m_arena.Get();
        if (receiver == nullptr || arena == nullptr) {
            co_return;
        }
        if (first && MatchEvents::IsListening()) {
            MatchEvents::Emit("steal",
                              {{"from", m_id}, {"to", receiverId}, {"amount", totalScore}});
        }
        if (first && m_id == 0) {
            // The player sees the whole loss once, large; its tokens fly without numbers.
            arena->CreateEarnedScore(EarnedScore::Type::Stolen, totalScore, m_scoreTr);
        }
        first = false;
        const int count = engine::Random::Range(1, 3);
        for (int i = 0; i < count && remaining > 0.0f; ++i) {
            // Capping at what remains makes the last piece fit, so the pieces add up to the loss
            // and the remainder does not go below zero.
            const float piece = std::min(engine::Random::Range(minPiece, maxPiece), remaining);
            StolenScore* token = arena->CreateStolenScore(piece, m_bodyTr, receiver->m_scoreTr);
            if (token != nullptr) {
                token->SetReceiver(receiver);
                // Numbers on the bigger half of the pieces only: a pile stays legible.
                token->SetLook(tokensMade, m_id != 0 && piece >= (minPiece + maxPiece) * 0.5f);
                MatchSounds::Token(SoundCue::TokenOut);
            }
            ++tokensMade;
            remaining -= piece;
        }
        // The player's own total is already 0, so the display is fed the remainder and counts down
        // as the tokens leave.
        if (m_id == 0) {
            arena->SetPlayerTotalScore(remaining);
        }
        co_await engine::NextFrame();
    }
}

// Step 0 marks the first pass through the dead state; moving to step 1 keeps the bounds from
// growing again and the death from being reported twice.
void CharaSkater::updateState_Dead() {
    if (m_stateStep != 0) {
        return;
    }
    m_stateStep = 1;
    std::vector<engine::SkinnedMeshRenderer*> renderers;
    GetGameObject().GetComponentsInChildren(renderers);
    for (engine::SkinnedMeshRenderer* renderer : renderers) {
        engine::Bounds bounds = renderer->LocalBounds();
        bounds.Expand(kDeadBoundsGrowth);
        renderer->SetLocalBounds(bounds);
    }
    // A rival's death is reported at once. The player's waits 1.5 seconds, which leaves the
    // knock-down on view first.
    if (m_id != 0) {
        reportDeath();
    } else {
        StartRoutine(CoPlayerDead(kPlayerDeathDelay));
    }
}

engine::Routine CharaSkater::CoPlayerDead(float delay) {
    co_await engine::WaitForSeconds{delay};
    reportDeath();
}

// The event goes out even without an arena. The arena has separate calls for the player's death
// and a rival's, and only the latter needs the id.
void CharaSkater::reportDeath() {
    if (MatchEvents::IsListening()) {
        MatchEvents::Emit("dead", {{"id", m_id}});
    }
    if (SkatingArena* arena = m_arena.Get()) {
        if (m_id == 0) {
            arena->PlayerSkaterIsDead();
        } else {
            arena->SkaterDead(m_id);
        }
    }
}

} // namespace Skater
