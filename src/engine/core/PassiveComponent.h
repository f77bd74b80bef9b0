#pragma once

#include "engine/core/Component.h"

namespace engine {

// A component that never works per frame (a body, a collider, a joint, a rect, a graphic): the
// engine lists it for none of the per-frame hooks, so a scene full of them, active or not, costs
// the frame's loops nothing. The hooks are final, so no subclass can give it one.
class PassiveComponent : public Component {
public:
    void FixedUpdate() final { Component::FixedUpdate(); }
    void InputUpdate() final { Component::InputUpdate(); }
    void Update() final { Component::Update(); }
    void LateUpdate() final { Component::LateUpdate(); }

protected:
    PassiveComponent() { NoteEveryHookEmpty(); }
};

} // namespace engine
