#pragma once

#include "engine/core/Component.h"

namespace engine {

// The root of a UI tree. Overlay canvases cover the screen and are drawn after the 3D scene
// in ascending sorting order, so a higher order lies on top (and gets pointer presses first).
class Canvas : public Component {
public:
    enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    int sortingOrder = 0;

    // Canvas units to screen pixels: the CanvasScaler's factor, or 1 without a scaler.
    float ScaleFactor() const;
    // True unless another canvas sits above this one in the hierarchy.
    bool IsRootCanvas() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
};

} // namespace engine
