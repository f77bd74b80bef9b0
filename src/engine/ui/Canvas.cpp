/*
 * Keeps a canvas listed with the UiSystem while it is enabled, and works out its scale and its
 * place in the hierarchy.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace engine {

float Canvas::ScaleFactor() const {
    const CanvasScaler* scaler = GetComponent<CanvasScaler>();
    return scaler != nullptr && scaler->IsEnabled() ? scaler->CurrentScaleFactor() : 1.0f;
}

bool Canvas::IsRootCanvas() const {
    // Starts at the parent so that the canvas does not find itself; a disabled canvas above counts
    // too.
    for (Transform* node = GetTransform().Parent(); node != nullptr; node = node->Parent()) {
        if (node->GetGameObject().GetComponent<Canvas>() != nullptr) {
            return false;
        }
    }
    return true;
}

void Canvas::Awake() {
    if (GetComponent<RectTransform>() == nullptr) {
        GetGameObject().AddComponent<RectTransform>();
    }
}

void Canvas::OnEnable() {
    Engine::Instance().GetSystem<UiSystem>().AddCanvas(*this);
}

void Canvas::OnDisable() {
    // OnEnable requires the UiSystem, but here it may be absent, and then there is no list to
    // leave.
    if (auto* system = Engine::Instance().FindSystem<UiSystem>(); system != nullptr) {
        system->RemoveCanvas(*this);
    }
}

} // namespace engine
