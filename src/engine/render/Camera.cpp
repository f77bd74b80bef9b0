/*
 * Turns the camera's transform, field of view, clip planes and image size into matrices, and maps
 * points between world, viewport and pixels. Matrices carry world points to the image, while the
 * way back is plain trigonometry, so both directions rest on the same VerticalFieldOfView and
 * Aspect and have to change together. The setters clamp what they store, which the divisions and
 * tangents further down count on.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/platform/Input.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

Camera* Camera::Main() {
    RenderWorld* world = RenderWorld::Current();
    if (world == nullptr) {
        return nullptr;
    }
    // The order of the registered cameras decides when several qualify; Depth plays no part.
    for (Camera* camera : world->Cameras().Items()) {
        if (camera->IsActiveAndEnabled() && camera->IsMainCamera()) {
            return camera;
        }
    }
    return nullptr;
}

bool Camera::IsMainCamera() const {
    const std::string& name = GetGameObject().Name();
    return m_main || name == "Main Camera" || name == "MainCamera";
}

void Camera::SetFieldOfView(float degrees) {
    m_fieldOfView = std::clamp(degrees, 1.0f, 179.0f);
}

void Camera::SetFitAspect(float aspect) {
    // NaN and infinity become 0, which turns the fitting off.
    m_fitAspect = std::isfinite(aspect) ? std::max(aspect, 0.0f) : 0.0f;
}

float Camera::VerticalFieldOfView() const {
    const float aspect = Aspect();
    if (!(aspect < m_fitAspect)) {
        return m_fieldOfView;
    }
    // The horizontal half tangent at the fit aspect is tan(v/2) * fit; dividing by the real aspect
    // gives the vertical one that keeps it. With 60 degrees, fit 2 and aspect 1, 0.577 becomes
    // 1.155, so the result is about 98 degrees.
    const float tanHalf = std::tan(glm::radians(m_fieldOfView) * 0.5f) * m_fitAspect / aspect;
    return std::min(glm::degrees(2.0f * std::atan(tanHalf)), 179.0f);
}

void Camera::SetClipPlanes(float nearPlane, float farPlane) {
    m_near = std::max(nearPlane, 1e-4f);
    // Equal planes would make the projection divide by zero, so far stays a little beyond near.
    m_far = std::max(farPlane, m_near * 1.001f);
}

int Camera::PixelWidth() const {
    return m_targetWidth > 0 ? m_targetWidth : std::max(Screen::Width(), 1);
}

int Camera::PixelHeight() const {
    // At least 1 even when the screen reports 0, so that Aspect can divide by it.
    return m_targetHeight > 0 ? m_targetHeight : std::max(Screen::Height(), 1);
}

void Camera::SetTargetSize(int width, int height) {
    m_targetWidth = std::max(width, 0);
    m_targetHeight = std::max(height, 0);
}

float Camera::Aspect() const {
    return static_cast<float>(PixelWidth()) / static_cast<float>(PixelHeight());
}

Matrix4 Camera::ViewMatrix() const {
    const Transform& t = GetTransform();
    // Camera space has x right, y up, z forward; OpenGL's view space looks down -z.
    const Matrix4 cameraToWorld =
        glm::translate(Matrix4(1.0f), t.Position()) * glm::mat4_cast(t.Rotation());
    return glm::scale(Matrix4(1.0f), Vector3(1.0f, 1.0f, -1.0f)) * glm::inverse(cameraToWorld);
}

Matrix4 Camera::ProjectionMatrix() const {
    return glm::perspective(glm::radians(VerticalFieldOfView()), Aspect(), m_near, m_far);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    const Vector4 view = ViewMatrix() * Vector4(world, 1.0f);
    const Vector4 clip = ProjectionMatrix() * view;
    // w is the distance along the forward axis; dividing by |w| keeps points behind the
    // camera on the side they are on instead of mirroring them.
    const float w = std::abs(clip.w) > 1e-6f ? clip.w : 1e-6f;
    return {clip.x / w * 0.5f + 0.5f, clip.y / w * 0.5f + 0.5f, -view.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
    const Vector3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(PixelWidth()), v.y * static_cast<float>(PixelHeight()), v.z};
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
    // Half the image's height at distance z is tanHalf * z: at 60 degrees and z = 10, viewport y =
    // 1 lies 5.77 above the axis.
    const float tanHalf = std::tan(glm::radians(VerticalFieldOfView()) * 0.5f);
    const float x = (viewport.x * 2.0f - 1.0f) * tanHalf * Aspect() * viewport.z;
    const float y = (viewport.y * 2.0f - 1.0f) * tanHalf * viewport.z;
    const Transform& t = GetTransform();
    return t.Position() + t.Rotation() * Vector3(x, y, viewport.z);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
    return ViewportToWorldPoint({screen.x / static_cast<float>(PixelWidth()),
                                 screen.y / static_cast<float>(PixelHeight()), screen.z});
}

Ray Camera::ViewportPointToRay(const Vector2& viewport) const {
    const Vector3 nearPoint = ViewportToWorldPoint({viewport, m_near});
    // SetClipPlanes keeps near above 0, so the two points differ and there is a length to
    // normalise.
    const Vector3 direction = glm::normalize(nearPoint - GetTransform().Position());
    return {nearPoint, direction};
}

Ray Camera::ScreenPointToRay(const Vector2& screen) const {
    return ViewportPointToRay({screen.x / static_cast<float>(PixelWidth()),
                               screen.y / static_cast<float>(PixelHeight())});
}

} // namespace engine
