#pragma once

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/ui/PointerEvents.h"

#include <optional>

namespace engine {

class Image;
class RectTransform;

// A floating on-screen stick. A press anywhere on the control's rectangle places the stick's
// base there; dragging deflects it by (finger - base) / radius, in canvas units, clamped to
// length 1; the release returns it to zero and re-centres the handle. The control draws
// itself with two child images, "Base" and "Handle", shown while it is held.
//
// Keyboards and other non-pointer input can deflect it with SetExternalDirection; a pointer
// that holds the stick has precedence.
class VirtualJoystick : public Component, public PointerHandler {
public:
    static constexpr float kDefaultRadius = 110.0f;

    Vector2 Direction() const { return m_direction; }
    bool IsTouching() const { return m_isTouching; }

    // Canvas units.
    float Radius() const { return m_radius; }
    void SetRadius(float radius);
    // The radius in screen pixels at the canvas's current scale.
    float RadiusInPixels() const;

    // Screen pixels, origin bottom-left: where the base was placed by the last press.
    Vector2 BaseScreenPosition() const { return m_baseScreenPosition; }
    bool IsHeldByPointer() const { return m_pointerId.has_value(); }

    // Deflection and touching flag from a source other than a pointer; each call replaces
    // the last. Ignored while a pointer holds the stick.
    void SetExternalDirection(Vector2 direction, bool touching);

    void Awake() override;

    void OnPointerDown(const PointerEventData& event) override;
    void OnDrag(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override;

private:
    float CanvasScale() const;
    void ShowStick(bool visible);
    void PlaceHandle();

    float m_radius = kDefaultRadius;
    Vector2 m_direction{0.0f};
    Vector2 m_baseScreenPosition{0.0f};
    bool m_isTouching = false;
    std::optional<int> m_pointerId;
    RectTransform* m_rect = nullptr;
    Image* m_baseImage = nullptr;
    Image* m_handleImage = nullptr;
    // The faces are children of the rims above; all four are this control's own children.
    Image* m_baseFace = nullptr;
    Image* m_handleFace = nullptr;
};

} // namespace engine
