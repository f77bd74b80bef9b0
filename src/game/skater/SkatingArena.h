#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <span>

namespace engine {
class GameObject;
}

namespace Skater {

class CharaSkater;

// What the skaters and the rink ask of the match they are part of: the rink's size, and where
// a fall into the abyss is reported. The match controller is one; this header keeps the
// skater's folder from including the match's.
class SkatingArena : public engine::Component {
public:
    virtual float SkatingRinkRadius() const = 0;
    virtual void SetSkatingRinkRadius(float radius) = 0;
    virtual void FallIntoTheAbyss(engine::GameObject* skater) = 0;

    // Combat
    // Every skater of the match, knocked-down ones too, in score order; a skater destroyed
    // since the last sort reads as null.
    virtual std::span<const engine::Ref<CharaSkater>> GetAllSkaterList() const = 0;
    // A rival has been knocked out.
    virtual void SkaterDead(int deadId) = 0;
    // The player's skater has been knocked out (reported a while after the hit).
    virtual void PlayerSkaterIsDead() = 0;
};

} // namespace Skater
