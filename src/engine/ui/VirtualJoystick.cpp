/*
 * Turns a pointer's press, drags and release, or a direction handed in by other code, into a
 * deflection of at most length 1, and moves the images that show it. Awake builds those images, so
 * it has to run before the first press. A press stores its pointer's id, which decides whose drags
 * and release count and shuts out external input until the release clears it.
 */
#include "engine/ui/VirtualJoystick.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

namespace {

// Shortens only vectors longer than 1, so a zero vector is never divided by its length; (3, 4)
// becomes (0.6, 0.8).
Vector2 ClampLength(Vector2 v) {
    const float length = glm::length(v);
    return length > 1.0f ? v / length : v;
}

Image* MakeStickImage(const char* name, Transform& parent, const Color& color) {
    GameObject* object = GameObject::Create(name, &parent);
    auto* rect = object->AddComponent<RectTransform>();
    // Anchored to the parent's bottom-left corner, the anchored position counts from there, as
    // OnPointerDown needs for the base.
    rect->anchorMin = rect->anchorMax = {0.0f, 0.0f};
    auto* image = object->AddComponent<Image>();
    image->SetColor(color);
    image->SetShape(Image::Shape::Ellipse); // a stick's base and knob are round
    image->SetRaycastTarget(false);
    image->SetEnabled(false);
    return image;
}

// The light face of a stick part, inside its dark rim (the part's own image) by `rim` units:
// the rim keeps the part visible on light ice.
Image* MakeStickFace(Image& rimImage, const Color& color, float rim) {
    Image* face = MakeStickImage("Face", rimImage.GetTransform(), color);
    RectTransform& rect = face->GetRectTransform();
    rect.StretchToParent();
    // On a stretched rectangle a negative size delta is an inset: a 220 unit base with a rim of 5
    // gets a 210 unit face.
    rect.sizeDelta = Vector2(-2.0f * rim);
    return face;
}

constexpr Color kRimColor{0.05f, 0.1f, 0.3f, 0.45f};
constexpr Color kBaseFaceColor{0.9f, 0.96f, 1.0f, 0.6f};
constexpr Color kHandleRimColor{0.05f, 0.1f, 0.3f, 0.75f};
constexpr Color kHandleFaceColor{1.0f, 1.0f, 1.0f, 0.95f};
constexpr float kBaseRim = 5.0f;   // canvas units
constexpr float kHandleRim = 5.0f; // canvas units

} // namespace

void VirtualJoystick::Awake() {
    m_rect = GetComponent<RectTransform>();
    if (m_rect == nullptr) {
        m_rect = GetGameObject().AddComponent<RectTransform>();
    }
    // Presses reach the stick through a raycast target on its own object.
    if (GetComponent<Graphic>() == nullptr) {
        GetGameObject().AddComponent<Image>()->SetColor(Color::Clear());
    }
    m_baseImage = MakeStickImage("Base", GetTransform(), kRimColor);
    m_baseFace = MakeStickFace(*m_baseImage, kBaseFaceColor, kBaseRim);
    m_handleImage = MakeStickImage("Handle", m_baseImage->GetTransform(), kHandleRimColor);
    m_handleFace = MakeStickFace(*m_handleImage, kHandleFaceColor, kHandleRim);
    RectTransform* handleRect = m_handleImage->GetComponent<RectTransform>();
    // Anchored to the middle of the base, the handle rests centred at offset zero, so PlaceHandle
    // can write the deflection straight in.
    handleRect->anchorMin = handleRect->anchorMax = {0.5f, 0.5f};
    // The images exist only now, so a radius set earlier gets its sizes here.
    SetRadius(m_radius);
}

void VirtualJoystick::SetRadius(float radius) {
    // The lower bound keeps OnDrag from dividing by zero. A radius of 110 gives a base 220 wide
    // and a handle 88 wide; the faces stretch along with them.
    m_radius = std::max(radius, 1.0f);
    if (m_baseImage != nullptr) {
        m_baseImage->GetRectTransform().sizeDelta = Vector2(m_radius * 2.0f);
        m_handleImage->GetRectTransform().sizeDelta = Vector2(m_radius * 0.8f);
    }
}

float VirtualJoystick::CanvasScale() const {
    const Canvas* canvas = GetGameObject().GetComponentInParent<Canvas>();
    return canvas != nullptr ? canvas->ScaleFactor() : 1.0f;
}

float VirtualJoystick::RadiusInPixels() const {
    return m_radius * CanvasScale();
}

void VirtualJoystick::SetExternalDirection(Vector2 direction, bool touching) {
    if (m_pointerId) {
        return;
    }
    // Each axis is limited before the length: (3, 0.5) becomes (1, 0.5), then about (0.89, 0.45).
    m_direction = ClampLength(glm::clamp(direction, Vector2(-1.0f), Vector2(1.0f)));
    m_isTouching = touching;
    PlaceHandle();
}

void VirtualJoystick::OnPointerDown(const PointerEventData& event) {
    if (m_pointerId) {
        return; // one finger steers; others are ignored until it lifts
    }
    m_pointerId = event.pointerId;
    m_baseScreenPosition = event.position;
    // The base sits at the press point, in the control's own units from its bottom-left.
    const RectTransform::ScreenLayout layout = m_rect->Layout();
    // With the rectangle's corner at (100, 50) and a scale of 2, a press at (300, 250) puts the
    // base at (100, 100).
    m_baseImage->GetRectTransform().anchoredPosition =
        (event.position - layout.rect.Min()) / layout.scale;
    ShowStick(true);
    // Needs the id and base position stored above. The offset is zero here, so this clears a
    // deflection left by external input and centres the handle.
    OnDrag(event);
    m_isTouching = true;
}

void VirtualJoystick::OnDrag(const PointerEventData& event) {
    // An empty id equals no pointer's id, so drags without a press are dropped too.
    if (m_pointerId != event.pointerId) {
        return;
    }
    // At canvas scale 2 and radius 110, a finger 110 pixels to the right is 55 units away, a
    // deflection of 0.5.
    const Vector2 offset = (event.position - m_baseScreenPosition) / CanvasScale();
    m_direction = ClampLength(offset / m_radius);
    PlaceHandle();
}

void VirtualJoystick::OnPointerUp(const PointerEventData& event) {
    if (m_pointerId != event.pointerId) {
        return;
    }
    m_pointerId.reset();
    m_direction = Vector2(0.0f);
    PlaceHandle();
    ShowStick(false);
    m_isTouching = false;
}

void VirtualJoystick::ShowStick(bool visible) {
    for (Image* image : {m_baseImage, m_baseFace, m_handleImage, m_handleFace}) {
        image->SetEnabled(visible);
    }
}

void VirtualJoystick::PlaceHandle() {
    // A direction can be set before Awake has made the handle.
    if (m_handleImage != nullptr) {
        m_handleImage->GetRectTransform().anchoredPosition = m_direction * m_radius;
    }
}

} // namespace engine
