/*
 * A plain value type for colours, usable in constant expressions, whose arithmetic works on alpha
 * just as on the other channels.
 */
#pragma once

namespace engine {

// A colour with straight (not premultiplied) alpha, each channel nominally in [0, 1].
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

    // Sums and differences are not clamped, so they can leave [0, 1]: White() + White() has 2 in
    // each channel, alpha included.
    friend constexpr Color operator+(const Color& x, const Color& y) {
        return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a};
    }
    friend constexpr Color operator-(const Color& x, const Color& y) {
        return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a};
    }
    friend constexpr bool operator==(const Color&, const Color&) = default;
};

} // namespace engine
