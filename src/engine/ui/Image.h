#pragma once

#include "engine/ui/Graphic.h"

#include <string>

namespace engine {

// A UI image: its sprite (by name; none draws a plain rectangle of the colour), tinted by the
// colour. A filled image shows only `fillAmount` of itself, cut by the fill method: the
// radial methods sweep about the centre (a clock), starting at the fill origin.
class Image : public Graphic {
public:
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // Radial360 origins; the other methods read 0 as left / bottom.
    enum class Origin360 { Bottom, Right, Top, Left };

    const std::string& SpriteName() const { return m_spriteName; }
    void SetSpriteName(std::string name) { m_spriteName = std::move(name); }

    Type GetType() const { return m_type; }
    void SetType(Type type) { m_type = type; }
    FillMethod GetFillMethod() const { return m_fillMethod; }
    void SetFillMethod(FillMethod method) { m_fillMethod = method; }
    int FillOrigin() const { return m_fillOrigin; }
    void SetFillOrigin(int origin) { m_fillOrigin = origin; }
    bool FillClockwise() const { return m_fillClockwise; }
    void SetFillClockwise(bool clockwise) { m_fillClockwise = clockwise; }

    float FillAmount() const { return m_fillAmount; }
    // Clamped to [0, 1].
    void SetFillAmount(float amount);

private:
    std::string m_spriteName;
    Type m_type = Type::Simple;
    FillMethod m_fillMethod = FillMethod::Radial360;
    int m_fillOrigin = static_cast<int>(Origin360::Top);
    bool m_fillClockwise = true;
    float m_fillAmount = 1.0f;
};

} // namespace engine
