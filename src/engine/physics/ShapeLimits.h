#pragma once

#include "engine/core/MathTypes.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Bullet's shapes misbehave at zero size: every extent is at least this.
inline constexpr float kMinShapeExtent = 1e-3f;

inline float LargestAbs(float a, float b) {
    return std::max(std::abs(a), std::abs(b));
}
inline float LargestAbs(const Vector3& v) {
    return std::max(LargestAbs(v.x, v.y), std::abs(v.z));
}

} // namespace engine
