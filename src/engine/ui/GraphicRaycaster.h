#pragma once

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

#include <vector>

namespace engine {

class Canvas;
class Graphic;

// Lets the graphics of the canvas on the same object receive pointer input; the UiSystem
// routes each frame's pointers through the enabled raycasters.
class GraphicRaycaster : public Component {
public:
    // The top-most raycast target of this canvas under `screenPoint` (pixels, origin
    // bottom-left), or null. `scratch` is reused storage.
    Graphic* Raycast(Vector2 screenPoint, std::vector<Graphic*>& scratch) const;
    Canvas* GetCanvas() const;
};

} // namespace engine
