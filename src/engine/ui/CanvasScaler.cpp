/*
 * Works out how many screen pixels one canvas unit takes, from the current screen size or from one
 * passed in.
 */
#include "engine/ui/CanvasScaler.h"

#include "engine/platform/Input.h"

#include <algorithm>
#include <cmath>

namespace engine {

float CanvasScaler::ScaleFactorFor(float screenWidth, float screenHeight) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) {
        return scaleFactor;
    }
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f || screenWidth <= 0.0f ||
        screenHeight <= 0.0f) {
        return 1.0f;
    }
    // Blending logarithms blends the ratios by multiplication: 1600 x 600 against 800 x 600 gives
    // 1 and 0, so a match of 0.5 yields 2^0.5, about 1.41.
    const float logWidth = std::log2(screenWidth / referenceResolution.x);
    const float logHeight = std::log2(screenHeight / referenceResolution.y);
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    return std::exp2(logWidth + (logHeight - logWidth) * match);
}

float CanvasScaler::CurrentScaleFactor() const {
    return ScaleFactorFor(static_cast<float>(Screen::Width()),
                          static_cast<float>(Screen::Height()));
}

} // namespace engine
