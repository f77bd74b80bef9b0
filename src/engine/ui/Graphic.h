#pragma once

#include "engine/core/Color.h"
#include "engine/core/PassiveComponent.h"

namespace engine {

class Canvas;
class RectTransform;

// A drawable UI element: a colour over its RectTransform's rectangle. Disabling the component
// hides it. While it is a raycast target, pointer presses inside its rectangle hit it (and
// reach the pointer handler on it or its nearest ancestor), whatever its alpha.
class Graphic : public PassiveComponent {
public:
    const Color& GetColor() const { return m_color; }
    void SetColor(const Color& color) { m_color = color; }
    bool RaycastTarget() const { return m_raycastTarget; }
    void SetRaycastTarget(bool target) { m_raycastTarget = target; }

    // The element's rectangle; Awake adds one when the object has none.
    RectTransform& GetRectTransform() const;
    // The nearest canvas at or above this element, or null.
    Canvas* GetCanvas() const;

    void Awake() override;

private:
    Color m_color = Color::White();
    mutable RectTransform* m_rectTransform = nullptr;
    bool m_raycastTarget = true;
};

} // namespace engine
