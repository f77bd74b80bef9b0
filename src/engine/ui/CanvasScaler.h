#pragma once

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"

namespace engine {

// Sets the scale factor of the canvas on the same object: a fixed factor, or one that fits a
// reference resolution into the screen.
class CanvasScaler : public Component {
public:
    enum class ScaleMode { ConstantPixelSize, ScaleWithScreenSize };

    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1.0f; // the factor of ConstantPixelSize
    Vector2 referenceResolution{800.0f, 600.0f};
    // 0 fits the reference width to the screen width, 1 the heights; values between blend
    // the two in log space, so halving one axis and doubling the other cancel out.
    float matchWidthOrHeight = 0.0f;

    float ScaleFactorFor(float screenWidth, float screenHeight) const;
    float CurrentScaleFactor() const;
};

} // namespace engine
