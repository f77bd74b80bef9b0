/*
 * A small colour value type whose operations work per component, alpha included, and can run at
 * compile time. Results are not clamped, so sums and differences may leave [0, 1]; a default
 * colour is opaque white.
 */
#pragma once

#include <algorithm>

namespace engine {

// A linear RGBA colour, components nominally in [0, 1].
struct Color {
    float r = 1.0f;
    float g = 1.0f;
    float b = 1.0f;
    float a = 1.0f;

    constexpr Color() = default;
    constexpr Color(float red, float green, float blue, float alpha = 1.0f)
        : r(red), g(green), b(blue), a(alpha) {}

    // From 0-255 channel values, as designers write them.
    static constexpr Color FromBytes(int red, int green, int blue, int alpha = 255) {
        // Dividing by a float avoids integer division: 51 gives 0.2. Values outside 0-255 are not
        // clamped.
        return {red / 255.0f, green / 255.0f, blue / 255.0f, alpha / 255.0f};
    }
    static constexpr Color White() { return {1.0f, 1.0f, 1.0f, 1.0f}; }
    static constexpr Color Black() { return {0.0f, 0.0f, 0.0f, 1.0f}; }
    // Black as well as transparent, so halfway from Clear to White is (0.5, 0.5, 0.5, 0.5).
    static constexpr Color Clear() { return {0.0f, 0.0f, 0.0f, 0.0f}; }

    // Interpolation with the factor clamped to [0, 1].
    static constexpr Color Lerp(const Color& from, const Color& to, float t) {
        const float k = std::clamp(t, 0.0f, 1.0f);
        return {from.r + (to.r - from.r) * k, from.g + (to.g - from.g) * k,
                from.b + (to.b - from.b) * k, from.a + (to.a - from.a) * k};
    }

    constexpr Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
    // Alpha multiplies too: 0.5 times 0.5 gives 0.25.
    constexpr Color operator*(const Color& o) const { return {r * o.r, g * o.g, b * o.b, a * o.a}; }
    constexpr Color operator+(const Color& o) const { return {r + o.r, g + o.g, b + o.b, a + o.a}; }
    // Two opaque colours subtract to alpha 0.
    constexpr Color operator-(const Color& o) const { return {r - o.r, g - o.g, b - o.b, a - o.a}; }
    constexpr bool operator==(const Color&) const = default;
};

} // namespace engine
