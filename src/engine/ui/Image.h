#pragma once

#include "engine/core/MathTypes.h"
#include "engine/ui/Graphic.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {

// A UI image: a shape in its rectangle, tinted by the colour. The shape is what its builder
// sets: the whole rectangle, the ellipse inscribed in it, or triangles the builder made. A
// filled image shows only `fillAmount` of its rectangle or ellipse, cut by the fill method:
// the radial methods sweep about the centre (a clock), starting at the fill origin. The sprite
// name only names the picture; it never changes how it is drawn.
class Image : public Graphic {
public:
    enum class Shape { Rectangle, Ellipse, Triangles };
    enum class Type { Simple, Filled };
    enum class FillMethod { Horizontal, Vertical, Radial90, Radial180, Radial360 };
    // Radial360 origins; the other methods read 0 as left / bottom.
    enum class Origin360 { Bottom, Right, Top, Left };

    const std::string& SpriteName() const { return m_spriteName; }
    void SetSpriteName(std::string name) { m_spriteName = std::move(name); }

    Shape GetShape() const { return m_shape; }
    // Rectangle or Ellipse; Triangles comes with its points through SetTriangles.
    void SetShape(Shape shape);
    // Triangles, three points each, in the rectangle's unit square (x right, y up, (0, 0) its
    // lower left corner), drawn whole whatever the fill; shared by the images that show them.
    // Sets the shape to Triangles (null sets it back to Rectangle).
    void SetTriangles(std::shared_ptr<const std::vector<Vector2>> points);
    const std::vector<Vector2>* Triangles() const { return m_triangles.get(); }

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
    Shape m_shape = Shape::Rectangle;
    std::shared_ptr<const std::vector<Vector2>> m_triangles;
    Type m_type = Type::Simple;
    FillMethod m_fillMethod = FillMethod::Radial360;
    int m_fillOrigin = static_cast<int>(Origin360::Top);
    bool m_fillClockwise = true;
    float m_fillAmount = 1.0f;
};

} // namespace engine
