#pragma once

#include "engine/core/MathTypes.h"

namespace engine {

// One pointer (the mouse's left button or a finger) as the UI sees it. Positions are screen
// pixels, origin bottom-left.
struct PointerEventData {
    static constexpr int kMousePointerId = -1;

    int pointerId = kMousePointerId;
    Vector2 position{0.0f};
    Vector2 pressPosition{0.0f};
    Vector2 delta{0.0f}; // movement since the last event of this pointer
};

// Implemented by UI components that react to pointers. A press goes to the handler on the
// top-most raycast target under the pointer (or on its nearest ancestor); that handler then
// receives the pointer's drags and its release, wherever the pointer goes.
class PointerHandler {
public:
    virtual void OnPointerDown(const PointerEventData& /*event*/) {}
    virtual void OnDrag(const PointerEventData& /*event*/) {}
    virtual void OnPointerUp(const PointerEventData& /*event*/) {}

protected:
    ~PointerHandler() = default;
};

} // namespace engine
