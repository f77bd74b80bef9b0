/*
 * Maps between screen pixels and app coordinates with one scale and one offset, both static and
 * shared by all conversions. Start computes them through UpdateParameter, and FollowScreenSize
 * repeats that when the screen size differs from the mapped one. Going to app space multiplies by
 * the scale and then subtracts the offset; going back reverses both steps.
 */
#include "base_system/RenderManager.h"

#include "base_system/SystemManager.h"
#include "engine/core/GameObject.h"

#include <cmath>

namespace BaseSystem {

using engine::Vector2;
using engine::Vector3;

RenderManager* RenderManager::Create() {
    if (ms_instance != nullptr) {
        return ms_instance;
    }
    ms_instance = engine::GameObject::Create("RenderManager")->AddComponent<RenderManager>();
    return ms_instance;
}

void RenderManager::Awake() {
    engine::DontDestroyOnLoad(&GetGameObject());
    mOffset = Vector2(0.0f);
}

void RenderManager::Start() {
    UpdateParameter();
}

void RenderManager::OnDestroy() {
    if (ms_instance == this) {
        ms_instance = nullptr;
        // A scale of 0 marks the mapping as not computed, which keeps FollowScreenSize idle until
        // a new manager starts.
        ms_renderingScale = 0.0f;
        ms_renderingRect = {};
        mOffset = Vector2(0.0f);
        ms_mappedScreenSize = Vector2(0.0f);
    }
}

void RenderManager::FollowScreenSize() {
    if (ms_renderingScale == 0.0f) {
        return; // not computed yet: the first run does it
    }
    if (SystemManager* system = SystemManager::Instance()) {
        system->UpdateScreenSize();
    }
    if (SystemManager::ScreenSize != ms_mappedScreenSize) {
        UpdateParameter();
    }
}

void RenderManager::UpdateParameter() {
    const Vector2& screen = SystemManager::ScreenSize;
    ms_mappedScreenSize = screen;
    const Vector2& invScale = SystemManager::AdjustInvScale;
    const float baseAspect = SystemManager::BaseAspect;
    if (SystemManager::ScreenAspect >= baseAspect) {
        // The design height fills the screen height.
        mOffset = {std::fabs(screen.x - screen.y * baseAspect) * 0.5f * invScale.y, 0.0f};
        ms_renderingScale = invScale.y;
    } else {
        // The design width fills the screen width.
        mOffset = {0.0f, std::fabs(screen.y - screen.x * (1.0f / baseAspect)) * 0.5f * invScale.x};
        ms_renderingScale = invScale.x;
    }
    const Vector2& base = SystemManager::BaseScreenSize;
    ms_renderingRect =
        engine::Rect::MinMax(-mOffset.x, -mOffset.y, base.x + mOffset.x, base.y + mOffset.y);
}

Vector3 RenderManager::ScreenToAppPosition(const Vector3& screenPosition) {
    return {screenPosition.x * ms_renderingScale - mOffset.x,
            screenPosition.y * ms_renderingScale - mOffset.y, 0.0f};
}

Vector3 RenderManager::AppToScreenPosition(const Vector3& appPosi) {
    // Needs a computed mapping, because the scale is the divisor and is 0 before that.
    return {(appPosi.x + mOffset.x) / ms_renderingScale,
            (appPosi.y + mOffset.y) / ms_renderingScale, 0.0f};
}

Vector2 RenderManager::AppToScreenPosition(const Vector2& appPosi) {
    return (appPosi + mOffset) / ms_renderingScale;
}

Vector3 RenderManager::NativeToAppPosition(const Vector3& position) {
    return ScreenToAppPosition({position.x, SystemManager::ScreenSize.y - position.y, position.z});
}

engine::Rect RenderManager::MakeScreenRect(float rx, float ry, float rw, float rh) {
    // Converts two opposite corners, so the offset cancels out of the size: at scale 0.5, a width
    // of 100 becomes 200 pixels.
    const Vector2 a = AppToScreenPosition(Vector2(rx, ry));
    const Vector2 b = AppToScreenPosition(Vector2(rx + rw, ry + rh));
    return {a.x, a.y, b.x - a.x, b.y - a.y};
}

} // namespace BaseSystem
