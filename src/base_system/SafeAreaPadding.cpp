#include "base_system/SafeAreaPadding.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace BaseSystem {

void SafeAreaPadding::Awake() {
    m_rectTransform = GetComponent<engine::RectTransform>();
    if (m_rectTransform == nullptr) {
        m_rectTransform = GetGameObject().AddComponent<engine::RectTransform>();
    }
}

void SafeAreaPadding::Start() {
    ApplySafeArea();
}

void SafeAreaPadding::Update() {
    const engine::DeviceOrientation orientation = engine::Screen::Orientation();
    if (orientation == engine::DeviceOrientation::Unknown || orientation == m_deviceOrientation) {
        return;
    }
    ApplySafeArea();
    m_deviceOrientation = engine::Screen::Orientation();
}

void SafeAreaPadding::ApplySafeArea() {
    const engine::ScreenRect safe = engine::Screen::SafeArea();
    const float width = static_cast<float>(engine::Screen::Width());
    const float height = static_cast<float>(engine::Screen::Height());
    m_rectTransform->anchoredPosition = {0.0f, 0.0f};
    m_rectTransform->sizeDelta = {0.0f, 0.0f};
    m_rectTransform->anchorMin = {safe.x / width, safe.y / height};
    m_rectTransform->anchorMax = {(safe.x + safe.width) / width, (safe.y + safe.height) / height};
}

} // namespace BaseSystem
