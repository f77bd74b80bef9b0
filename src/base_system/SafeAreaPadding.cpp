/*
 * Pins a RectTransform's anchors to the screen's safe area. Awake finds or adds the transform that
 * ApplySafeArea writes through, so it must run first. Start applies the fit once, and Update
 * repeats it when the orientation differs from the stored one.
 */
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
    // Unknown readings are skipped and not stored, so the last known orientation stays the one
    // compared against.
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
    // With zero offset and size delta the rectangle coincides with its anchors, so the anchors
    // alone decide the area.
    m_rectTransform->anchoredPosition = {0.0f, 0.0f};
    m_rectTransform->sizeDelta = {0.0f, 0.0f};
    if (!(width > 0.0f && height > 0.0f)) {
        // No screen to measure against (a minimised window): cover the parent.
        m_rectTransform->anchorMin = {0.0f, 0.0f};
        m_rectTransform->anchorMax = {1.0f, 1.0f};
        return;
    }
    // Anchors are fractions: on a 2000-pixel-high screen, a safe area from y 100 to 1900 gives
    // 0.05 and 0.95.
    const engine::Vector2 screen(width, height);
    const engine::Vector2 low(safe.x, safe.y);
    const engine::Vector2 high(safe.x + safe.width, safe.y + safe.height);
    // A safe area reported partly off the screen is cut to it.
    m_rectTransform->anchorMin = glm::clamp(low / screen, 0.0f, 1.0f);
    m_rectTransform->anchorMax = glm::clamp(high / screen, 0.0f, 1.0f);
}

} // namespace BaseSystem
