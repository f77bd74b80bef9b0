/*
 * Builds child objects with a RectTransform already set up, pinned to a point of the parent or
 * stretched over it.
 */
#include "engine/ui/UiElement.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

GameObject* CreateUiElement(const char* name, GameObject& parent, Vector2 anchor, Vector2 pivot,
                            Vector2 position, Vector2 size) {
    GameObject* object = GameObject::Create(name, &parent.GetTransform());
    auto* rect = object->AddComponent<RectTransform>();
    rect->anchorMin = anchor;
    // Equal anchors shrink the anchor box to a point, so sizeDelta alone gives the element's size.
    rect->anchorMax = anchor;
    rect->pivot = pivot;
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return object;
}

GameObject* CreateStretchedUiElement(const char* name, GameObject& parent) {
    GameObject* object = GameObject::Create(name, &parent.GetTransform());
    object->AddComponent<RectTransform>()->StretchToParent();
    return object;
}

} // namespace engine
