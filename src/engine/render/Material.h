#pragma once

#include "engine/core/Color.h"

#include <memory>
#include <string>
#include <utility>

namespace engine {

// How a surface looks: a lit colour plus an optional glow. Renderers hold materials by
// shared pointer, so two renderers with the same pointer share a look (and a draw batch) and
// giving one renderer another pointer changes only that renderer.
class Material {
public:
    // A procedural look computed on the surface, in the mesh's own coordinates.
    enum class Pattern {
        None,
        // A disc of ice of radius PatternSize: frost and scratches, a broad sheen, a darker
        // band towards the edge and the emission colour glowing along the edge itself.
        Ice,
        // The side of a slab of ice PatternSize high (centred on y = 0): deeper parts are
        // darker and the emission colour glows along the top lip.
        IceWall,
    };

    explicit Material(std::string name = "Material", const Color& color = Color::White())
        : m_name(std::move(name)), m_color(color) {}

    static std::shared_ptr<Material> Create(std::string name, const Color& color) {
        return std::make_shared<Material>(std::move(name), color);
    }

    const std::string& Name() const { return m_name; }
    const Color& GetColor() const { return m_color; }
    void SetColor(const Color& color) { m_color = color; }
    // Added to the lit colour: a glowing or self-lit surface.
    const Color& Emission() const { return m_emission; }
    void SetEmission(const Color& emission) { m_emission = emission; }
    // Unlit surfaces show their colour as it is (text, ribbons, effects).
    bool Unlit() const { return m_unlit; }
    void SetUnlit(bool unlit) { m_unlit = unlit; }
    // Strength of the specular highlight, 0 (matte) to 1 (glossy ice).
    float Smoothness() const { return m_smoothness; }
    void SetSmoothness(float smoothness) { m_smoothness = smoothness; }
    Pattern GetPattern() const { return m_pattern; }
    float PatternSize() const { return m_patternSize; }
    void SetPattern(Pattern pattern, float size) {
        m_pattern = pattern;
        m_patternSize = size;
    }
    // Transparent when the colour's alpha is below 1: drawn after opaque ones, blended.
    bool IsTransparent() const { return m_color.a < 1.0f; }
    // Additive lines add their colour (times alpha) to what is behind them, so black is
    // invisible and a line that darkens fades out. Lines only.
    bool Additive() const { return m_additive; }
    void SetAdditive(bool additive) { m_additive = additive; }

private:
    std::string m_name;
    Color m_color;
    Color m_emission = Color::Black();
    float m_smoothness = 0.2f;
    bool m_unlit = false;
    bool m_additive = false;
    Pattern m_pattern = Pattern::None;
    float m_patternSize = 1.0f;
};

} // namespace engine
