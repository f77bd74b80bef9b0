#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/core/Ray.h"
#include "engine/render/Atmosphere.h"
#include "engine/render/RenderWorld.h"

namespace engine {

// A perspective view of the scene from its object's transform: it looks along the
// transform's forward axis with its up axis up and its right axis to the right of the screen.
// Screen points are pixels with the origin at the bottom-left; viewport points run 0 to 1.
class Camera : public Component {
public:
    Camera() : m_registration(this, &RenderWorld::Cameras) {}

    // The first active and enabled camera marked as the main one (see IsMainCamera); null if
    // there is none.
    static Camera* Main();

    // Marked main by SetMainCamera(true), or by an object named "Main Camera" / "MainCamera".
    bool IsMainCamera() const;
    void SetMainCamera(bool main) { m_main = main; }

    float FieldOfView() const { return m_fieldOfView; } // vertical, degrees
    void SetFieldOfView(float degrees);
    // Images narrower than `aspect` (width / height) keep the horizontal field of view the
    // camera has at that aspect, so a taller screen shows more above and below instead of
    // less at the sides; images as wide or wider keep the vertical one. 0 (the default)
    // always keeps the vertical one.
    float FitAspect() const { return m_fitAspect; }
    void SetFitAspect(float aspect);
    // The vertical field of view of the image drawn, in degrees.
    float VerticalFieldOfView() const;
    float NearClipPlane() const { return m_near; }
    float FarClipPlane() const { return m_far; }
    // Keeps 0 < near < far.
    void SetClipPlanes(float nearPlane, float farPlane);
    const Color& BackgroundColor() const { return m_background; }
    void SetBackgroundColor(const Color& color) { m_background = color; }
    // A sky gradient and fog drawn instead of the plain background when enabled.
    const Atmosphere& GetAtmosphere() const { return m_atmosphere; }
    void SetAtmosphere(const Atmosphere& atmosphere) { m_atmosphere = atmosphere; }
    // Cameras draw in ascending depth; a later one draws over an earlier one.
    float Depth() const { return m_depth; }
    void SetDepth(float depth) { m_depth = depth; }

    // The size of the image drawn: the screen's unless set (an off-screen target).
    int PixelWidth() const;
    int PixelHeight() const;
    void SetTargetSize(int width, int height);
    float Aspect() const;

    // World to view space in OpenGL's convention (the camera looks down -z), ignoring scale.
    Matrix4 ViewMatrix() const;
    Matrix4 ProjectionMatrix() const;

    // x, y in pixels; z = distance in front of the camera along its forward axis (negative
    // behind it).
    Vector3 WorldToScreenPoint(const Vector3& world) const;
    Vector3 WorldToViewportPoint(const Vector3& world) const;
    // The inverse: z is the distance in front of the camera.
    Vector3 ScreenToWorldPoint(const Vector3& screen) const;
    Vector3 ViewportToWorldPoint(const Vector3& viewport) const;
    // A ray from the near plane through the screen point, direction normalised.
    Ray ScreenPointToRay(const Vector2& screen) const;
    Ray ViewportPointToRay(const Vector2& viewport) const;

private:
    RenderRegistration<Camera> m_registration;
    float m_fieldOfView = 60.0f;
    float m_fitAspect = 0.0f;
    float m_near = 0.3f;
    float m_far = 1000.0f;
    float m_depth = 0.0f;
    Color m_background = Color::FromBytes(24, 30, 52);
    Atmosphere m_atmosphere;
    int m_targetWidth = 0;
    int m_targetHeight = 0;
    bool m_main = false;
};

} // namespace engine
