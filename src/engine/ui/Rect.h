/*
 * Keeps a corner and a size and derives the opposite corner and the centre on demand, so changing
 * x or y moves the rectangle without resizing it.
 */
#pragma once

#include "engine/core/MathTypes.h"

namespace engine {

// An axis-aligned rectangle: the corner with the smallest coordinates, then the size.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    // Corners are not reordered: MinMax(2, 3, 10, 7) gives width 8 and height 4, while a max below
    // its min gives a negative size, for which Contains is false.
    static constexpr Rect MinMax(float xMin, float yMin, float xMax, float yMax) {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }

    constexpr float XMin() const { return x; }
    constexpr float YMin() const { return y; }
    constexpr float XMax() const { return x + width; }
    constexpr float YMax() const { return y + height; }
    Vector2 Min() const { return {x, y}; }
    Vector2 Max() const { return {x + width, y + height}; }
    Vector2 Size() const { return {width, height}; }
    Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    // Borders included.
    bool Contains(Vector2 point) const {
        return point.x >= XMin() && point.x <= XMax() && point.y >= YMin() && point.y <= YMax();
    }

    friend constexpr bool operator==(const Rect&, const Rect&) = default;
};

} // namespace engine
