/*
 * Turns the UI tree into triangles in one shared batch and draws them over the scene. For each
 * enabled root canvas, Render has Collect list the visible graphics and AddGraphic append their
 * geometry in that order, then flushes the batch once at the end. Nothing is depth tested, so the
 * order of appending alone decides what lies on top. Positions are in screen pixels from the
 * bottom left, and the projection in Render expects exactly that.
 */
#include "engine/render/gl/UiRenderer.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <numbers>

namespace engine::gl {

namespace {

constexpr int kCircleSegments = 48;

// The point on the shape's outline in direction `angle` (radians, 0 = right,
// counter-clockwise), for a rectangle or an inscribed ellipse.
Vector2 Outline(const Rect& r, float angle, bool round) {
    const Vector2 c = r.Center();
    const Vector2 half = r.Size() * 0.5f;
    const Vector2 d{std::cos(angle), std::sin(angle)};
    if (round) {
        return c + d * half;
    }
    // Distances along the ray to the vertical and the horizontal sides; the nearer side is the one
    // it hits. For half sizes 50 and 20 at 45 degrees these are about 70.7 and 28.3, so the point
    // lies (20, 20) from the centre. A ray parallel to a side gets a huge distance, which leaves
    // the choice to the other axis and avoids a division by zero.
    const float sx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e30f;
    const float sy = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e30f;
    return c + d * std::min(sx, sy);
}

// The image's own triangles, mapped from its unit square into `r`.
void AddTriangles(GeometryBatch& batch, const Rect& r, const std::vector<Vector2>& points,
                  uint32_t color) {
    auto at = [&](Vector2 p) {
        return GeometryBatch::Vertex{
            {r.x + r.width * p.x, r.y + r.height * p.y, 0}, {-1.0f, -1.0f}, color, 0};
    };
    // One or two points left over at the end are ignored. Adding to i, not subtracting from the
    // unsigned size, keeps an empty list from wrapping around.
    for (size_t i = 0; i + 2 < points.size(); i += 3) {
        batch.AddTriangle(at(points[i]), at(points[i + 1]), at(points[i + 2]));
    }
}

} // namespace

void UiRenderer::Collect(const Transform& node) {
    const GameObject& object = node.GetGameObject();
    if (!object.ActiveInHierarchy()) {
        return;
    }
    // The whole recursion shares this scratch list, so its entries are copied out before the first
    // child call clears it.
    m_nodeGraphics.clear();
    object.GetComponents(m_nodeGraphics);
    for (const Graphic* graphic : m_nodeGraphics) {
        if (graphic->IsActiveAndEnabled()) {
            m_graphics.push_back(graphic);
        }
    }
    for (const Transform* child : node.Children()) {
        Collect(*child);
    }
}

void UiRenderer::AddGraphic(const Graphic& graphic) {
    const Rect r = graphic.GetRectTransform().ScreenRect();
    const Color& color = graphic.GetColor();
    if (color.a <= 0.0f || r.width <= 0.0f || r.height <= 0.0f) {
        return;
    }
    if (const auto* text = dynamic_cast<const Text*>(&graphic)) {
        // The alignment counts row by row from the top left, three to a row: value 5 is column 2
        // of row 1, giving px 1 and py 0.5, the middle of the right edge.
        const int anchor = static_cast<int>(text->Alignment());
        const float px = static_cast<float>(anchor % 3) * 0.5f;
        const float py = 1.0f - static_cast<float>(anchor / 3) * 0.5f;
        const auto align = static_cast<TextAlign>(anchor % 3);
        const std::vector<GlyphQuad>& glyphs =
            m_texts.Get(text, text->GetText(), align, {px, py}, m_font);
        // Font size is in the element's units; its world scale turns them into pixels.
        const float size =
            static_cast<float>(text->FontSize()) * graphic.GetRectTransform().WorldScale().y;
        // The pivot's place in the rectangle. Glyph offsets are scaled from here, so moving or
        // resizing a label needs no new layout.
        const Vector2 origin{r.x + r.width * px, r.y + r.height * py};
        const uint32_t packed = GeometryBatch::Pack(color);
        // The outline's alpha follows the text's, so both fade together: a text at 0.5 gets an
        // outline at 0.425.
        const uint32_t outline = GeometryBatch::Pack(Color(0.04f, 0.05f, 0.16f, 0.85f * color.a));
        for (const GlyphQuad& q : glyphs) {
            const Vector2 a = origin + q.min * size;
            const Vector2 b = origin + q.max * size;
            m_batch.AddQuad({{a.x, a.y, 0}, {q.uvMin.x, q.uvMin.y}, packed, outline},
                            {{b.x, a.y, 0}, {q.uvMax.x, q.uvMin.y}, packed, outline},
                            {{b.x, b.y, 0}, {q.uvMax.x, q.uvMax.y}, packed, outline},
                            {{a.x, b.y, 0}, {q.uvMin.x, q.uvMax.y}, packed, outline});
        }
        return;
    }
    const auto* image = dynamic_cast<const Image*>(&graphic);
    const Image::Shape shape = image != nullptr ? image->GetShape() : Image::Shape::Rectangle;
    const uint32_t packed = GeometryBatch::Pack(color);
    // Image sets this shape only while it holds a point list, so the dereference needs no null
    // check. Returning here keeps the fill settings from applying.
    if (shape == Image::Shape::Triangles) {
        AddTriangles(m_batch, r, *image->Triangles(), packed);
        return;
    }
    const bool round = shape == Image::Shape::Ellipse;
    const bool filled = image != nullptr && image->GetType() == Image::Type::Filled;
    const float amount = filled ? image->FillAmount() : 1.0f;
    if (amount <= 0.0f) {
        return;
    }
    const Vector2 solid{-1.0f, -1.0f};
    auto vertex = [&](Vector2 p) { return GeometryBatch::Vertex{{p.x, p.y, 0}, solid, packed, 0}; };
    const Image::FillMethod method = filled ? image->GetFillMethod() : Image::FillMethod::Radial360;
    if (filled &&
        (method == Image::FillMethod::Horizontal || method == Image::FillMethod::Vertical)) {
        Rect part = r;
        // For x 10, width 200 and amount 0.25 the part is 50 wide and starts at 10, or at 160 when
        // filled from the far end.
        const bool fromEnd = image->FillOrigin() != 0;
        if (method == Image::FillMethod::Horizontal) {
            part.width = r.width * amount;
            part.x = fromEnd ? r.XMax() - part.width : r.x;
        } else {
            part.height = r.height * amount;
            part.y = fromEnd ? r.YMax() - part.height : r.y;
        }
        m_batch.AddQuad(vertex(part.Min()), vertex({part.XMax(), part.y}), vertex(part.Max()),
                        vertex({part.x, part.YMax()}));
        return;
    }
    if (!round && amount >= 1.0f) {
        m_batch.AddQuad(vertex(r.Min()), vertex({r.XMax(), r.y}), vertex(r.Max()),
                        vertex({r.x, r.YMax()}));
        return;
    }
    // A fan about the centre; radial fills sweep from their origin.
    const float pi = std::numbers::pi_v<float>;
    float start = 0.0f;
    float sweep = 2.0f * pi;
    if (filled) {
        const float origins[] = {-pi * 0.5f, 0.0f, pi * 0.5f, pi}; // bottom, right, top, left
        // Clamped because the origin is a plain int that its setter does not check, and it indexes
        // four entries.
        start = origins[std::clamp(image->FillOrigin(), 0, 3)];
        const float range = method == Image::FillMethod::Radial90    ? pi * 0.5f
                            : method == Image::FillMethod::Radial180 ? pi
                                                                     : 2.0f * pi;
        // Angles grow counter-clockwise, so a clockwise fill sweeps negatively. Radial360 from the
        // top at 0.25 starts at pi/2 and sweeps -pi/2, ending at the right.
        sweep = range * amount * (image->FillClockwise() ? -1.0f : 1.0f);
    }
    // Segments are in proportion to the sweep: a quarter turn takes 12 of the 48, and a tiny one
    // still gets 2.
    const int steps =
        std::max(2, static_cast<int>(std::ceil(kCircleSegments * std::abs(sweep) / (2.0f * pi))));
    const GeometryBatch::Vertex centre = vertex(r.Center());
    Vector2 previous = Outline(r, start, round);
    for (int i = 1; i <= steps; ++i) {
        // Worked out from i instead of added up, so rounding does not build up over the steps.
        const float angle = start + sweep * static_cast<float>(i) / static_cast<float>(steps);
        const Vector2 next = Outline(r, angle, round);
        m_batch.AddTriangle(centre, vertex(previous), vertex(next));
        previous = next;
    }
}

void UiRenderer::Render(int width, int height, RenderStats& stats) {
    if (!Engine::Exists()) {
        return;
    }
    UiSystem* ui = Engine::Instance().FindSystem<UiSystem>();
    if (ui == nullptr) {
        return;
    }
    ui->CanvasesInDrawOrder(m_canvases);
    for (const Canvas* canvas : m_canvases) {
        // A nested canvas is reached through its root's tree; taking it here as well would draw
        // its graphics twice.
        if (!canvas->IsRootCanvas() || !canvas->IsActiveAndEnabled()) {
            continue;
        }
        m_graphics.clear();
        Collect(canvas->GetTransform());
        for (const Graphic* graphic : m_graphics) {
            AddGraphic(*graphic);
        }
    }
    // Must follow the last text lookup of the frame, since layouts not asked for by now count as
    // idle.
    m_texts.EndFrame();
    glViewport(0, 0, width, height);
    glDisable(GL_DEPTH_TEST);
    // Clockwise fills wind their triangles the other way round, so culling would drop some of the
    // shapes.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    const Matrix4 pixels =
        glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f);
    m_batch.Flush(pixels, m_font, stats, true);
}

} // namespace engine::gl
