#pragma once

#include "engine/core/Component.h"
#include "engine/platform/Input.h"

namespace engine {
class RectTransform;
}

namespace BaseSystem {

// Keeps a UI element inside the device's safe area (clear of notches, rounded corners and
// system bars): fits it when it first runs and again whenever the reported orientation
// changes. Under a parent that covers the screen the element then covers the safe area.
class SafeAreaPadding : public engine::Component {
public:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void ApplySafeArea();

    engine::DeviceOrientation m_deviceOrientation = engine::DeviceOrientation::Unknown;
    engine::RectTransform* m_rectTransform = nullptr;
};

} // namespace BaseSystem
