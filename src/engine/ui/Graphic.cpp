/*
 * Ties a graphic to the rectangle it is drawn in and to its canvas.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

Canvas* Graphic::GetCanvas() const {
    return GetGameObject().GetComponentInParent<Canvas>();
}

RectTransform& Graphic::GetRectTransform() const {
    // The pointer is looked up once and then kept. Before Awake has run, the object must already
    // have a RectTransform, as none is added here.
    if (m_rectTransform == nullptr) {
        m_rectTransform = GetComponent<RectTransform>(); // before Awake, when added first
    }
    return *m_rectTransform;
}

void Graphic::Awake() {
    m_rectTransform = GetComponent<RectTransform>();
    if (m_rectTransform == nullptr) {
        m_rectTransform = GetGameObject().AddComponent<RectTransform>();
    }
}

} // namespace engine
