#pragma once

#include "engine/core/Component.h"

namespace engine {
class GameObject;
}

namespace Skater {

// What the skaters and the rink ask of the match they are part of: the rink's size, and where
// a fall into the abyss is reported. The match controller is one; this header keeps the
// skater's folder from including the match's.
class SkatingArena : public engine::Component {
public:
    virtual float SkatingRinkRadius() const = 0;
    virtual void SetSkatingRinkRadius(float radius) = 0;
    virtual void FallIntoTheAbyss(engine::GameObject* skater) = 0;
};

} // namespace Skater
