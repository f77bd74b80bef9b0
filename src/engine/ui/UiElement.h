#pragma once

#include "engine/core/MathTypes.h"

namespace engine {

class GameObject;

// A new child of `parent` with a RectTransform fixed at one point of the parent's rectangle:
// `anchor` picks the point (fractions of the parent's size), `pivot` the element's own point
// placed there, `position` the offset and `size` the element's size, in the parent's units.
GameObject* CreateUiElement(const char* name, GameObject& parent, Vector2 anchor, Vector2 pivot,
                            Vector2 position, Vector2 size);

// A new child of `parent` whose RectTransform fills the parent.
GameObject* CreateStretchedUiElement(const char* name, GameObject& parent);

} // namespace engine
