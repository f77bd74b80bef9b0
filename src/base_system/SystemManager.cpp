#include "base_system/SystemManager.h"

#include "base_system/AppEnv.h"
#include "base_system/FadeManager.h"
#include "base_system/InputManager.h"
#include "base_system/RenderManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/HeapStats.h"
#include "engine/platform/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"
#include "persistence/LocalSaveData.h"
#include "util/LocalizeTextManager.h"

#include <cmath>
#include <string>

namespace BaseSystem {

namespace {

constexpr float kMemoryWindowSeconds = 3.0f;
const engine::Vector2 kSystemCanvasReference{720.0f, 1280.0f};

// Two decimals, halves to the even neighbour, in single precision.
float RoundTwoDecimals(float value) {
    return std::nearbyint(value * 100.0f) / 100.0f;
}

engine::Vector2 CurrentScreenSize() {
    return {static_cast<float>(engine::Screen::Width()),
            static_cast<float>(engine::Screen::Height())};
}

} // namespace

SystemManager* SystemManager::Create() {
    if (ms_instance != nullptr) {
        return ms_instance;
    }
    engine::GameObject* object = engine::GameObject::Create("SystemManager");
    // Stored only once the creation step is over.
    ms_instance = object->AddComponent<SystemManager>();
    return ms_instance;
}

bool SystemManager::IsExistSceneObject(std::string_view name) {
    const engine::GameObject* found = engine::GameObject::Find("Drelm/" + std::string(name));
    if (found == nullptr) {
        return false;
    }
    const engine::Transform* parent = found->GetTransform().Parent();
    return parent != nullptr && parent->Parent() == nullptr;
}

void SystemManager::Awake() {
    engine::DontDestroyOnLoad(&GetGameObject());
    engine::Application::SetTargetFrameRate(60);
    mSystemGroupObject = engine::GameObject::Create("BaseSystem");
    engine::DontDestroyOnLoad(mSystemGroupObject);
    AddToSystemGroup(engine::GameObject::Find(GetGameObject().Name()));
    ResetMemoryProfile();
    m_doUpdate = nullptr;

    ms_nativeScreenSize = CurrentScreenSize();
    const engine::ScreenRect safeArea = engine::Screen::SafeArea();
    rawSafeAreaRect = {safeArea.x, safeArea.y, safeArea.width, safeArea.height};
    rawScreenAreaRect = {0.0f, 0.0f, ms_nativeScreenSize.x, ms_nativeScreenSize.y};
    ms_baseScreenSize = {AppEnv::BaseWidth, AppEnv::BaseHeight};
    // A new system manager is a new start: no last real screen size carries over from an
    // earlier one (a zero-sized screen at start-up takes the design size).
    ms_screenSize = engine::Vector2(0.0f);
    UpdateScreenSize();

    // The managers, in creation order; the save store reads its file here.
    AddToSystemGroup(&Brimwick::LocalSaveData::Create()->GetGameObject());
    AddToSystemGroup(&InputManager::Create()->GetGameObject());
    AddToSystemGroup(&RenderManager::Create()->GetGameObject());
    CreateSystemCanvas(); // the fade manager puts its image on it
    AddToSystemGroup(&FadeManager::Create()->GetGameObject());
    AddToSystemGroup(BaseSystem::LocalizeTextManager::Create());
}

void SystemManager::CreateSystemCanvas() {
    engine::GameObject* object = engine::GameObject::Create("SystemCanvas");
    ms_systemCanvas = object->AddComponent<engine::Canvas>();
    if (auto* scaler = object->AddComponent<engine::CanvasScaler>(); scaler != nullptr) {
        scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = kSystemCanvasReference;
    }
    object->AddComponent<engine::GraphicRaycaster>();
    ms_systemCanvas->renderMode = engine::Canvas::RenderMode::ScreenSpaceOverlay;
    ms_systemCanvas->sortingOrder = SYSTEM_CANVAS_SORT_ORDER;
    AddToSystemGroup(object);
}

void SystemManager::AddToSystemGroup(engine::GameObject* go) {
    if (go == nullptr || mSystemGroupObject == nullptr) {
        return;
    }
    go->GetTransform().SetParent(&mSystemGroupObject->GetTransform(), true);
}

void SystemManager::ResetMemoryProfile() {
    ms_gcCheckTime = 0.0f;
    ms_gcMinUseMemorySize = 9999999999;
    ms_gcMaxUseMemorySize = 0;
}

void SystemManager::Update() {
    ms_gcCheckTime += engine::Time::DeltaTime();
    if (ms_gcCheckTime > kMemoryWindowSeconds) {
        ResetMemoryProfile();
    }
    const int64_t heap = engine::HeapBytesInUse();
    if (heap > ms_gcMaxUseMemorySize) {
        ms_gcMaxUseMemorySize = heap;
    }
    if (heap < ms_gcMinUseMemorySize) {
        ms_gcMinUseMemorySize = heap;
    }
    UpdateScreenSize();
    RenderManager::FollowScreenSize();
    if (m_doUpdate) {
        m_doUpdate();
    }
}

void SystemManager::UpdateScreenSize() {
    ms_baseScreenHalfSize = ms_baseScreenSize * 0.5f;
    ms_baseAspect = RoundTwoDecimals(ms_baseScreenSize.x / ms_baseScreenSize.y);
    // A minimised window reports 0 x 0: the metrics keep the last size that had an area (the
    // design size before any), so that no scale or aspect divides by zero.
    if (const engine::Vector2 screen = CurrentScreenSize(); screen.x > 0.0f && screen.y > 0.0f) {
        ms_screenSize = screen;
    } else if (!(ms_screenSize.x > 0.0f && ms_screenSize.y > 0.0f)) {
        ms_screenSize = ms_baseScreenSize;
    }
    ms_screenHalfSize = ms_screenSize * 0.5f;
    ms_screenAspect = RoundTwoDecimals(ms_screenSize.x / ms_screenSize.y);
    ms_adjustScale = ms_screenSize / ms_baseScreenSize;
    ms_adjustInvScale = 1.0f / ms_adjustScale;
    if (ms_baseAspect >= ms_screenAspect) {
        AppEnv::letterBoxDirection = AppEnv::LetterBoxDirection::TopBottom;
        ms_adjustScaleValue = ms_adjustScale.y;
    } else {
        AppEnv::letterBoxDirection = AppEnv::LetterBoxDirection::LeftRight;
        ms_adjustScaleValue = ms_adjustScale.x;
    }
    ms_adjustScaleInvValue = 1.0f / ms_adjustScaleValue;
    isLongScreenDevice = false;
    longScreenBaseSize = ms_baseScreenSize;
}

SystemManager::OverPermissionAspectResult SystemManager::CheckOverPermissionAspectRatio() const {
    const float width = static_cast<float>(engine::Screen::Width());
    const float height = static_cast<float>(engine::Screen::Height());
    if (width <= 0.0f || height <= 0.0f) {
        return OverPermissionAspectResult::None; // no screen to judge
    }
    if (width / height > PERMISSION_H_DIV_V_ASPECT_RATIO) {
        return OverPermissionAspectResult::HdivV;
    }
    if (height / width > PERMISSION_V_DIV_H_ASPECT_RATIO) {
        return OverPermissionAspectResult::VdivH;
    }
    return OverPermissionAspectResult::None;
}

void SystemManager::OnDestroy() {
    // Only when the engine that owns it goes (the framework never destroys it): forget it,
    // so a later engine starts afresh.
    if (ms_instance == this) {
        ms_instance = nullptr;
        ms_systemCanvas = nullptr;
    }
}

} // namespace BaseSystem
