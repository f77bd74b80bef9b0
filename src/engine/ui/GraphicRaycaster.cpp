/*
 * Finds which graphic of a canvas a pointer hits, by testing rectangles from the top-most down.
 */
#include "engine/ui/GraphicRaycaster.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Canvas* GraphicRaycaster::GetCanvas() const {
    return GetComponent<Canvas>();
}

Graphic* GraphicRaycaster::Raycast(Vector2 screenPoint, std::vector<Graphic*>& scratch) const {
    scratch.clear();
    GetGameObject().GetComponentsInChildren(scratch);
    // Depth-first order is drawing order: the last hit is drawn on top.
    for (auto it = scratch.rbegin(); it != scratch.rend(); ++it) {
        Graphic* graphic = *it;
        // Only the rectangle counts, not the drawn shape, so the corners around a disc are hit
        // too. A graphic that fails a test lets the point through to those beneath it.
        if (graphic->RaycastTarget() && graphic->IsActiveAndEnabled() &&
            graphic->GetRectTransform().ScreenRect().Contains(screenPoint)) {
            return graphic;
        }
    }
    return nullptr;
}

} // namespace engine
