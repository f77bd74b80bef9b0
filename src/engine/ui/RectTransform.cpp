/*
 * Resolves a UI rectangle to screen pixels by recursion: Layout and LocalRect share Compute, which
 * asks the parent for its Layout until a root canvas or a missing parent ends the chain. Results
 * are not cached, so a query sees the current anchors and costs more the deeper the element is
 * nested.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

RectTransform::ScreenLayout WholeScreen(float scale) {
    RectTransform::ScreenLayout layout;
    layout.rect = {0.0f, 0.0f, static_cast<float>(Screen::Width()),
                   static_cast<float>(Screen::Height())};
    layout.pivot = layout.rect.Center();
    layout.scale = Vector2(scale);
    return layout;
}

Vector2 LocalScale2D(const Transform& transform) {
    return {transform.LocalScale().x, transform.LocalScale().y};
}

} // namespace

void RectTransform::StretchToParent() {
    anchorMin = {0.0f, 0.0f};
    anchorMax = {1.0f, 1.0f};
    anchoredPosition = {0.0f, 0.0f};
    sizeDelta = {0.0f, 0.0f};
}

RectTransform* RectTransform::ParentRect() const {
    for (Transform* node = GetTransform().Parent(); node != nullptr; node = node->Parent()) {
        if (auto* rect = node->GetGameObject().GetComponent<RectTransform>(); rect != nullptr) {
            return rect;
        }
    }
    return nullptr;
}

RectTransform::ScreenLayout RectTransform::Layout() const {
    ScreenLayout layout;
    Vector2 localSize;
    Compute(layout, localSize);
    return layout;
}

Rect RectTransform::LocalRect() const {
    ScreenLayout layout;
    Vector2 size;
    Compute(layout, size);
    const Vector2 min = -size * pivot;
    return {min.x, min.y, size.x, size.y};
}

void RectTransform::Compute(ScreenLayout& layout, Vector2& localSize) const {
    // A root canvas covers the screen; its units are pixels divided by its scale factor.
    const Canvas* canvas = GetComponent<Canvas>();
    const RectTransform* parent = ParentRect();
    // A canvas with no RectTransform above it takes this path whatever IsRootCanvas says.
    if (canvas != nullptr && (parent == nullptr || canvas->IsRootCanvas())) {
        layout = WholeScreen(canvas->ScaleFactor());
        localSize = layout.rect.Size() / layout.scale;
        return;
    }
    const ScreenLayout outer = parent != nullptr ? parent->Layout() : WholeScreen(1.0f);

    const Vector2 boxMin = outer.rect.Min() + anchorMin * outer.rect.Size();
    const Vector2 boxMax = outer.rect.Min() + anchorMax * outer.rect.Size();
    const Vector2 reference = boxMin + (boxMax - boxMin) * pivot;

    // The anchor box is in pixels, so it is divided by the parent's scale before sizeDelta is
    // added: 400 pixels at scale 2 with a sizeDelta of -20 give 180 units.
    localSize = (boxMax - boxMin) / outer.scale + sizeDelta;
    layout.scale = outer.scale * LocalScale2D(GetTransform());
    // Uses the parent's scale, not the element's own, so changing the local scale resizes the
    // element around a pivot that stays put.
    layout.pivot = reference + anchoredPosition * outer.scale;
    const Vector2 size = localSize * layout.scale;
    const Vector2 min = layout.pivot - size * pivot;
    layout.rect = {min.x, min.y, size.x, size.y};
}

} // namespace engine
