#pragma once

#include "engine/core/Component.h"
#include "engine/core/MathTypes.h"
#include "engine/ui/Rect.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace engine {
class Canvas;
class GameObject;
} // namespace engine

namespace BaseSystem {

// The root of the app framework: made once by the start-up hook, it fixes the frame rate,
// keeps the framework's managers under the persistent group object "BaseSystem", owns the
// system canvas, and refreshes the screen metrics every frame.
//
// The metrics are class-level values. Read-only ones are exposed as constant references
// (SystemManager::ScreenSize.y), so only this class writes them.
class SystemManager : public engine::Component {
public:
    enum class OverPermissionAspectResult { None = 0, HdivV = 1, VdivH = 2 };

    static constexpr int32_t SYSTEM_CANVAS_SORT_ORDER = 100;
    static constexpr float PERMISSION_H_DIV_V_ASPECT_RATIO = 1.7827778f;
    static constexpr float PERMISSION_V_DIV_H_ASPECT_RATIO = 0.755f;

private:
    static inline SystemManager* ms_instance = nullptr;
    static inline engine::Canvas* ms_systemCanvas = nullptr;
    static inline engine::Vector2 ms_nativeScreenSize{0.0f};
    static inline engine::Vector2 ms_screenSize{0.0f};
    static inline engine::Vector2 ms_screenHalfSize{0.0f};
    static inline float ms_screenAspect = 0.0f;
    static inline engine::Vector2 ms_baseScreenSize{1184.0f, 792.0f};
    static inline engine::Vector2 ms_baseScreenHalfSize{0.0f};
    static inline float ms_baseAspect = 0.0f;
    static inline engine::Vector2 ms_adjustScale{0.0f};
    static inline engine::Vector2 ms_adjustInvScale{0.0f};
    static inline float ms_adjustScaleValue = 0.0f;
    static inline float ms_adjustScaleInvValue = 0.0f;
    static inline int64_t ms_gcMinUseMemorySize = 9999999999;
    static inline int64_t ms_gcMaxUseMemorySize = 0;
    static inline float ms_gcCheckTime = 0.0f;
    static inline engine::Vector2 ms_safeAreaScale{0.0f};

public:
    static inline SystemManager* const& instance = ms_instance;
    static SystemManager* Instance() { return ms_instance; }
    static inline engine::Canvas* const& systemCanvas = ms_systemCanvas;
    static inline const engine::Vector2& NativeScreenSize = ms_nativeScreenSize;
    static inline const engine::Vector2& ScreenSize = ms_screenSize;
    static inline const engine::Vector2& ScreenHalfSize = ms_screenHalfSize;
    static inline const float& ScreenAspect = ms_screenAspect;
    static inline const engine::Vector2& BaseScreenSize = ms_baseScreenSize;
    static void SetBaseScreenSize(engine::Vector2 size) { ms_baseScreenSize = size; }
    static inline const engine::Vector2& BaseScreenHalfSize = ms_baseScreenHalfSize;
    // Every metrics update overwrites it from BaseScreenSize.
    static inline const float& BaseAspect = ms_baseAspect;
    static void SetBaseAspect(float aspect) { ms_baseAspect = aspect; }
    static inline const engine::Vector2& AdjustScale = ms_adjustScale;
    static inline const engine::Vector2& AdjustInvScale = ms_adjustInvScale;
    static inline const float& AdjustScaleValue = ms_adjustScaleValue;
    static inline const float& AdjustScaleInvValue = ms_adjustScaleInvValue;
    // The heap over roughly the last three seconds, in bytes.
    static inline const int64_t& gcMinUseMemorySize = ms_gcMinUseMemorySize;
    static inline const int64_t& gcMaxUseMemorySize = ms_gcMaxUseMemorySize;

    static inline bool isLongScreenDevice = false;
    static inline engine::Vector2 longScreenBaseSize{1184.0f, 792.0f};
    static inline engine::Vector2 longScreenReferenceResolution{0.0f};
    static inline engine::Vector2 longScreenSizeWithSafeArea{0.0f};
    // Taken once at creation: pixels, origin bottom-left.
    static inline engine::Rect rawSafeAreaRect;
    static inline engine::Rect rawScreenAreaRect;
    static inline const engine::Vector2& safeAreaScale = ms_safeAreaScale;
    static inline int32_t width_withSafeArea = 0;
    static inline int32_t height_withSafeArea = 0;
    static inline engine::Rect rawAppScreenRect;

    // The existing manager, or a new one on a new object "SystemManager".
    static SystemManager* Create();
    // True when an active object `name` sits under a root object "Drelm".
    static bool IsExistSceneObject(std::string_view name);

    // Makes `go` a child of the group object, keeping its world placement; null is ignored.
    void AddToSystemGroup(engine::GameObject* go);
    void UpdateScreenSize();
    OverPermissionAspectResult CheckOverPermissionAspectRatio() const;
    // Called at the end of every frame step; an empty function clears it.
    void SetDoUpdate(std::function<void()> callback) { m_doUpdate = std::move(callback); }
    engine::GameObject* SystemGroupObject() const { return mSystemGroupObject; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    static void ResetMemoryProfile();
    void CreateSystemCanvas();

    engine::GameObject* mSystemGroupObject = nullptr;
    std::function<void()> m_doUpdate;
};

} // namespace BaseSystem
