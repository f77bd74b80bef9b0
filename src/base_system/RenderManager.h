#pragma once

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/ui/Rect.h"

namespace BaseSystem {

// Converts between screen pixels (origin top-left, y down) and app coordinates: units of the
// design resolution, origin at the top-left of the design area, which is fitted whole into
// the screen and centred. Where the screen has room to spare, app coordinates run on beyond
// the design area (negative on the left or top). The mapping is taken from the system
// manager's metrics when the manager first runs and again whenever the screen's size changes
// (a resized window).
class RenderManager : public engine::Component {
private:
    static inline RenderManager* ms_instance = nullptr;
    static inline float ms_renderingScale = 0.0f;
    static inline engine::Rect ms_renderingRect;
    static inline engine::Vector2 mOffset{0.0f};
    static inline engine::Vector2 ms_mappedScreenSize{0.0f}; // the screen the mapping is for

public:
    static inline RenderManager* const& instance = ms_instance;
    // App units per screen pixel; 0 until the mapping is computed.
    static inline const float& renderingScale = ms_renderingScale;
    // The part of app space that the screen shows.
    static inline const engine::Rect& renderingRect = ms_renderingRect;
    // How far app space extends beyond the design area to the left (x) and the top (y).
    static inline const engine::Vector2& offset = mOffset;

    static RenderManager* Create();

    static engine::Vector3 ScreenToAppPosition(const engine::Vector3& screenPosition);
    static engine::Vector3 AppToScreenPosition(const engine::Vector3& appPosi);
    static engine::Vector2 AppToScreenPosition(const engine::Vector2& appPosi);
    // From the engine's convention (pixels, origin bottom-left) to app coordinates.
    static engine::Vector3 NativeToAppPosition(const engine::Vector3& position);
    // The screen rectangle (pixels, origin top-left) of an app rectangle.
    static engine::Rect MakeScreenRect(float rx, float ry, float rw, float rh);
    // Once the mapping exists: refreshes the system manager's metrics and, when the screen's
    // size changed, the mapping. Called before each frame's touches are read and after the
    // metrics' own update.
    static void FollowScreenSize();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static void UpdateParameter();
};

} // namespace BaseSystem
