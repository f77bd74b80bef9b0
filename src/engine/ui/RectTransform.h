#pragma once

#include "engine/core/MathTypes.h"
#include "engine/core/PassiveComponent.h"
#include "engine/ui/Rect.h"

namespace engine {

// The rectangle of a UI element, laid out inside its parent's rectangle: the anchors pick a
// box of the parent (fractions of its size), the pivot is the point of the element that the
// anchored position places relative to that box, and the size delta is what the element adds
// to the anchor box's size. Lengths are in the parent's units (canvas units under a scaled
// canvas); the object's Transform local scale scales the element and its children about
// the pivot. Rotation is not part of UI layout.
class RectTransform : public PassiveComponent {
public:
    // Where the element lies on the screen: pixels, origin bottom-left.
    struct ScreenLayout {
        Rect rect;           // the element's rectangle
        Vector2 pivot{0.0f}; // its pivot point
        Vector2 scale{1.0f}; // screen pixels per unit of the element's own rectangle
    };

    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 anchoredPosition{0.0f, 0.0f};
    Vector2 sizeDelta{100.0f, 100.0f};

    // Stretches the element over its parent: anchors (0, 0) to (1, 1), no offsets.
    void StretchToParent();

    // The rectangle in the element's own units, relative to its pivot (what the layout gives:
    // the anchor box plus sizeDelta).
    Rect LocalRect() const;
    Vector2 RectSize() const { return LocalRect().Size(); }

    ScreenLayout Layout() const;
    Rect ScreenRect() const { return Layout().rect; }
    // The pivot in screen pixels (origin bottom-left): the element's world position on an
    // overlay canvas.
    Vector2 WorldPosition() const { return Layout().pivot; }
    Vector2 WorldScale() const { return Layout().scale; }

    // The nearest RectTransform among the ancestors, or null.
    RectTransform* ParentRect() const;

private:
    void Compute(ScreenLayout& layout, Vector2& localSize) const;
};

} // namespace engine
