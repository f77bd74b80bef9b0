/*
 * Keeps a box as centre and half-size, so the corners and the full size are worked out on demand
 * and the setters write back half values.
 */
#pragma once

#include "engine/core/MathTypes.h"

#include <algorithm>

namespace engine {

// An axis-aligned box given by its centre and half-size.
struct Bounds {
    Vector3 center{0.0f};
    Vector3 extents{0.0f};

    static Bounds FromMinMax(const Vector3& min, const Vector3& max) {
        return {(min + max) * 0.5f, (max - min) * 0.5f};
    }
    Vector3 Min() const { return center - extents; }
    Vector3 Max() const { return center + extents; }
    Vector3 Size() const { return extents * 2.0f; }
    void SetSize(const Vector3& size) { extents = size * 0.5f; }
    // `amount` is the growth in full size, half on each side: extents of 1 expanded by 1 become
    // 1.5.
    void Expand(float amount) { extents += Vector3(amount * 0.5f); }
    void Encapsulate(const Vector3& point) {
        *this = FromMinMax(glm::min(Min(), point), glm::max(Max(), point));
    }
    bool Contains(const Vector3& point) const {
        const Vector3 d = glm::abs(point - center);
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }
};

} // namespace engine
