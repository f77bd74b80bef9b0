#include "scenes/LogoArt.h"

#include "engine/core/Color.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <string>

namespace Logo {
namespace {

using engine::Color;
using engine::Vector2;

constexpr Color kIce = Color::FromBytes(236, 246, 255);
constexpr Color kRink = Color::FromBytes(221, 238, 255);
constexpr Color kShadow = Color::FromBytes(196, 220, 244);
constexpr Color kWhite = Color::White();
constexpr Color kBlue = Color::FromBytes(24, 118, 255);
constexpr Color kDeepBlue = Color::FromBytes(16, 92, 222);
constexpr Color kCyan = Color::FromBytes(92, 206, 255);
constexpr Color kPink = Color::FromBytes(255, 78, 140);

constexpr Vector2 kBadgeCentre{0.0f, 132.0f}; // the card spans about ±340 units

// Adds the shapes of the card to one canvas, remembering each for the fade. Positions are
// canvas units from the canvas centre, y up; the round shapes are ellipse images, cut to
// halves and quarters by radial fills.
class LogoPainter {
public:
    explicit LogoPainter(engine::GameObject& canvas) : m_canvas(canvas) {}

    engine::Image* Rectangle(Vector2 centre, Vector2 size, const Color& color) {
        auto* image = Add<engine::Image>("LogoRect", centre, size);
        image->SetColor(color);
        return image;
    }
    engine::Image* Disc(Vector2 centre, float diameter, const Color& color) {
        engine::Image* image = Rectangle(centre, {diameter, diameter}, color);
        image->SetShape(engine::Image::Shape::Ellipse);
        return image;
    }
    // The part of a disc of `radius` about `centre` that starts at `origin` and turns
    // counter-clockwise through `quarters` quarter turns (1 or 2).
    void DiscPart(Vector2 centre, float radius, engine::Image::Origin360 origin, int quarters,
                  const Color& color) {
        engine::Image* image = Disc(centre, radius * 2.0f, color);
        image->SetType(engine::Image::Type::Filled);
        image->SetFillMethod(engine::Image::FillMethod::Radial360);
        image->SetFillOrigin(static_cast<int>(origin));
        image->SetFillClockwise(false);
        image->SetFillAmount(static_cast<float>(quarters) * 0.25f);
    }
    // A horizontal bar with round ends; the pieces meet without overlapping, so the bar
    // fades evenly.
    void Bar(Vector2 centre, float length, float thickness, const Color& color) {
        const float half = (length - thickness) * 0.5f;
        const float radius = thickness * 0.5f;
        Rectangle(centre, {length - thickness, thickness}, color);
        DiscPart({centre.x + half, centre.y}, radius, engine::Image::Origin360::Bottom, 2, color);
        DiscPart({centre.x - half, centre.y}, radius, engine::Image::Origin360::Top, 2, color);
    }
    // A four-pointed glint of ice: a tall bar crossed by two short arms.
    void Glint(Vector2 centre, float size, const Color& color) {
        const float width = size * 0.16f;
        const float arm = (size - width) * 0.5f;
        Rectangle(centre, {width, size}, color);
        Rectangle({centre.x - (width + arm) * 0.5f, centre.y}, {arm, width}, color);
        Rectangle({centre.x + (width + arm) * 0.5f, centre.y}, {arm, width}, color);
    }
    void Label(Vector2 centre, Vector2 size, const std::string& text, int fontSize,
               const Color& color) {
        auto* label = Add<engine::Text>("LogoTitle", centre, size);
        label->SetText(text);
        label->SetFontSize(fontSize);
        label->SetAlignment(engine::TextAnchor::MiddleCenter);
        label->SetColor(color);
        label->SetRaycastTarget(false);
    }
    void Background(const Color& color) {
        engine::GameObject* object =
            engine::GameObject::Create("LogoBackground", &m_canvas.GetTransform());
        object->AddComponent<engine::RectTransform>()->StretchToParent();
        auto* image = object->AddComponent<engine::Image>();
        image->SetColor(color);
        m_graphics.push_back(image);
    }

    std::vector<engine::Graphic*> TakeGraphics() { return std::move(m_graphics); }

private:
    template <class T> T* Add(const char* name, Vector2 centre, Vector2 size) {
        engine::GameObject* object = engine::GameObject::Create(name, &m_canvas.GetTransform());
        auto* rect = object->AddComponent<engine::RectTransform>();
        rect->sizeDelta = size;
        rect->anchoredPosition = centre;
        T* graphic = object->AddComponent<T>();
        graphic->SetRaycastTarget(false);
        m_graphics.push_back(graphic);
        return graphic;
    }

    engine::GameObject& m_canvas;
    std::vector<engine::Graphic*> m_graphics;
};

// A figure skate seen from the side, toe to the right, in the badge's units (its centre at
// the origin). The boot's pieces and the blade's meet edge to edge.
void PaintSkate(LogoPainter& paint, Vector2 at) {
    auto p = [at](float x, float y) { return Vector2{at.x + x, at.y + y}; };
    using engine::Image;
    // Speed lines behind the heel.
    paint.Bar(p(-128.0f, 34.0f), 44.0f, 12.0f, kWhite);
    paint.Bar(p(-136.0f, 4.0f), 64.0f, 12.0f, kWhite);
    paint.Bar(p(-124.0f, -26.0f), 40.0f, 12.0f, kWhite);
    // The boot: cuff, shaft, the instep's curve, the foot and its round toe.
    paint.Rectangle(p(-36.0f, 82.0f), {96.0f, 22.0f}, kWhite);
    paint.Rectangle(p(-38.0f, 24.5f), {76.0f, 93.0f}, kWhite);
    paint.DiscPart(p(0.0f, -22.0f), 64.0f, Image::Origin360::Right, 1, kWhite);
    paint.Rectangle(p(-1.0f, -50.0f), {150.0f, 56.0f}, kWhite);
    paint.DiscPart(p(74.0f, -50.0f), 28.0f, Image::Origin360::Bottom, 2, kWhite);
    // Laces across the shaft's front.
    for (int i = 0; i < 3; ++i) {
        paint.Rectangle(p(-16.0f, 52.0f - 24.0f * static_cast<float>(i)), {28.0f, 8.0f}, kDeepBlue);
    }
    // Two posts and the blade.
    paint.Rectangle(p(-48.0f, -89.5f), {18.0f, 23.0f}, kWhite);
    paint.Rectangle(p(58.0f, -89.5f), {18.0f, 23.0f}, kWhite);
    paint.Bar(p(8.0f, -108.0f), 236.0f, 14.0f, kWhite);
    // Glints off the ice.
    paint.Glint(p(124.0f, -62.0f), 36.0f, kWhite);
    paint.Glint(p(96.0f, 78.0f), 24.0f, kCyan);
}

} // namespace

std::vector<engine::Graphic*> BuildLogoArt(engine::GameObject& canvas) {
    LogoPainter paint(canvas);
    paint.Background(kIce);
    paint.Disc({0.0f, 40.0f}, 1000.0f, kRink);
    // The badge: a soft shadow, a white rim and a two-tone blue face.
    paint.Disc({kBadgeCentre.x, kBadgeCentre.y - 12.0f}, 420.0f, kShadow);
    paint.Disc(kBadgeCentre, 420.0f, kWhite);
    paint.Disc(kBadgeCentre, 380.0f, kDeepBlue);
    paint.Disc({kBadgeCentre.x, kBadgeCentre.y + 10.0f}, 356.0f, kBlue);
    PaintSkate(paint, {kBadgeCentre.x + 10.0f, kBadgeCentre.y + 10.0f});
    // The title, white on a blue extrusion, and a pink stroke under it.
    paint.Label({0.0f, -230.0f}, {720.0f, 200.0f}, "SKATER", 150, kBlue);
    paint.Label({0.0f, -218.0f}, {720.0f, 200.0f}, "SKATER", 150, kWhite);
    paint.Bar({0.0f, -334.0f}, 280.0f, 14.0f, kPink);
    return paint.TakeGraphics();
}

} // namespace Logo
