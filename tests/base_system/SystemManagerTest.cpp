/*
 * Runs the framework's start-up hook in an engine and checks what it leaves behind: a persistent
 * object group, screen metrics, a per-frame callback, a memory window and a scene object lookup.
 * The results are read largely from SystemManager's static fields, which a frame refreshes from
 * the platform's screen size. So a test starts the engine, changes the platform, runs a frame, and
 * only then compares.
 */
#include "base_system/SystemManager.h"

#include "FrameworkFixture.h"
#include "base_system/AppEnv.h"
#include "base_system/FadeManager.h"
#include "base_system/InputManager.h"
#include "base_system/RenderManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/HeapStats.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/GraphicRaycaster.h"

#include <new>
#include <string>
#include <vector>

using BaseSystem::AppEnv;
using BaseSystem::SystemManager;

namespace {

// Lists the direct children in their stored order, unsorted, so that a comparison checks their
// order as well as their names.
std::vector<std::string> ChildNames(const engine::GameObject& object) {
    std::vector<std::string> names;
    for (const engine::Transform* child : object.GetTransform().Children()) {
        names.push_back(child->GetGameObject().Name());
    }
    return names;
}

} // namespace

TEST_F(FrameworkTest, StartupBuildsTheGroupInCreationOrderAndSurvivesSceneLoads) {
    StartEngine();
    SystemManager* manager = SystemManager::instance;
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(SystemManager::Create(), manager);
    EXPECT_EQ(engine::Application::TargetFrameRate(), 60);

    const engine::GameObject* group = engine::GameObject::Find("BaseSystem");
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(
        ChildNames(*group),
        (std::vector<std::string>{"SystemManager", "LocalSaveData", "InputManager", "RenderManager",
                                  "SystemCanvas", "FadeManager", "LocalizeTextManager"}));
    EXPECT_EQ(BaseSystem::InputManager::instance, BaseSystem::InputManager::Create());
    EXPECT_NE(BaseSystem::RenderManager::instance, nullptr);

    engine::Canvas* canvas = SystemManager::systemCanvas;
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->sortingOrder, 100);
    EXPECT_EQ(canvas->renderMode, engine::Canvas::RenderMode::ScreenSpaceOverlay);
    const auto* scaler = canvas->GetComponent<engine::CanvasScaler>();
    ASSERT_NE(scaler, nullptr);
    EXPECT_EQ(scaler->uiScaleMode, engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    EXPECT_EQ(scaler->referenceResolution, engine::Vector2(720.0f, 1280.0f));
    EXPECT_NE(canvas->GetComponent<engine::GraphicRaycaster>(), nullptr);
    // The fade image lies on the system canvas.
    EXPECT_NE(canvas->GetTransform().Find("Fade"), nullptr);

    // The same scene is loaded again. The group must outlast that, so the pointer taken before the
    // load is compared with the instance and with the object found by path.
    engine.LoadSceneAsync("Test");
    Frames(2);
    EXPECT_EQ(SystemManager::instance, manager);
    EXPECT_EQ(engine::GameObject::Find("BaseSystem/SystemManager"), &manager->GetGameObject());
    EXPECT_EQ(SystemManager::Create(), manager);
}

TEST_F(FrameworkTest, ScreenMetricsFollowTheScreen) {
    StartEngine();
    EXPECT_FLOAT_EQ(SystemManager::BaseAspect, 1.49f);
    EXPECT_EQ(SystemManager::NativeScreenSize, engine::Vector2(720.0f, 1280.0f));

    using Result = SystemManager::OverPermissionAspectResult;
    using Box = AppEnv::LetterBoxDirection;
    struct Case {
        int width, height;
        float aspect;
        Box letterBox;
        float scaleValue;
        Result permission;
    };
    // Aspects are width over height rounded to two decimals: 1920 / 1080 = 1.777 gives 1.78. Above
    // BaseAspect the letter box is LeftRight and the scale is width / 1184; otherwise it is
    // TopBottom with height / 792. The last row is the tie: 1184 / 792 = 1.494 rounds to 1.49,
    // equal to BaseAspect, and gives TopBottom.
    const Case cases[] = {
        {1000, 1600, 0.62f, Box::TopBottom, 1600.0f / 792.0f, Result::VdivH}, // 62.5 -> 62
        {1080, 1920, 0.56f, Box::TopBottom, 1920.0f / 792.0f, Result::VdivH},
        {1920, 1080, 1.78f, Box::LeftRight, 1920.0f / 1184.0f, Result::None},
        {2340, 1080, 2.17f, Box::LeftRight, 2340.0f / 1184.0f, Result::HdivV},
        {1184, 792, 1.49f, Box::TopBottom, 1.0f, Result::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        engine::Platform::Instance().SetScreenSize(c.width, c.height);
        Frame(); // every frame refreshes the metrics
        const float w = static_cast<float>(c.width);
        const float h = static_cast<float>(c.height);
        EXPECT_EQ(SystemManager::ScreenSize, engine::Vector2(w, h));
        EXPECT_EQ(SystemManager::ScreenHalfSize, engine::Vector2(w, h) * 0.5f);
        EXPECT_FLOAT_EQ(SystemManager::ScreenAspect, c.aspect);
        EXPECT_FLOAT_EQ(SystemManager::AdjustScale.x, w / 1184.0f);
        EXPECT_FLOAT_EQ(SystemManager::AdjustScale.y, h / 792.0f);
        EXPECT_FLOAT_EQ(SystemManager::AdjustInvScale.x, 1184.0f / w);
        EXPECT_FLOAT_EQ(SystemManager::AdjustInvScale.y, 792.0f / h);
        EXPECT_EQ(AppEnv::letterBoxDirection, c.letterBox);
        EXPECT_FLOAT_EQ(SystemManager::AdjustScaleValue, c.scaleValue);
        EXPECT_FLOAT_EQ(SystemManager::AdjustScaleInvValue, 1.0f / c.scaleValue);
        // Only the extremes of the table are reported: 0.56 and 0.62 as VdivH, 2.17 as HdivV,
        // while 1.49 and 1.78 give None.
        EXPECT_EQ(SystemManager::instance->CheckOverPermissionAspectRatio(), c.permission);
    }
    // Taken once, at creation.
    EXPECT_EQ(SystemManager::NativeScreenSize, engine::Vector2(720.0f, 1280.0f));
    EXPECT_EQ(SystemManager::rawScreenAreaRect, (engine::Rect{0.0f, 0.0f, 720.0f, 1280.0f}));
}

TEST_F(FrameworkTest, DoUpdateRunsOncePerFrameAfterTheMetrics) {
    StartEngine();
    std::vector<engine::Vector2> seen;
    SystemManager::instance->SetDoUpdate([&] { seen.push_back(SystemManager::ScreenSize); });
    engine::Platform::Instance().SetScreenSize(1080, 1920);
    Frames(2);
    // A callback run ahead of the metrics would record the start size, 720 x 1280, in its first
    // entry.
    EXPECT_EQ(seen, (std::vector<engine::Vector2>(2, engine::Vector2(1080.0f, 1920.0f))));
    // Clearing the callback must stop the calls, so two more frames leave the count at 2. It also
    // drops the reference to the local `seen`.
    SystemManager::instance->SetDoUpdate(nullptr);
    Frames(2);
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(FrameworkTest, MemoryWindowResetsOnTheFirstFrameOverThreeSeconds) {
    StartEngine();
    if (engine::HeapBytesInUse() == 0) {
        GTEST_SKIP() << "no allocator statistics in this build";
    }
    // Quarter-second frames add up exactly: 12 of them are 3 s, the 13th passes it.
    engine::Time::SetMaximumDeltaTime(1.0f);
    // operator new called by name: clang may leave out a new-expression whose block is
    // freed unread, and then the heap never grows.
    void* block = ::operator new(64 << 20);
    static_cast<char*>(block)[0] = 1;
    // This frame runs while the 64 MiB block is held, so the maximum takes it in; the frames after
    // the delete bring the minimum down. The gap stands well clear of the 32 MiB limit used below.
    Frame({}, 0.25f);
    ::operator delete(block);
    for (int i = 2; i <= 12; ++i) {
        Frame({}, 0.25f);
    }
    EXPECT_GT(SystemManager::gcMaxUseMemorySize - SystemManager::gcMinUseMemorySize, 32 << 20);
    // The 13th frame brings the sum to 3.25 s. The window starts afresh with the block gone, so
    // its two bounds lie close together again.
    Frame({}, 0.25f);
    EXPECT_LT(SystemManager::gcMaxUseMemorySize - SystemManager::gcMinUseMemorySize, 32 << 20);
    EXPECT_GT(SystemManager::gcMinUseMemorySize, 0);
}

TEST_F(FrameworkTest, SceneObjectCheckLooksUnderTheDrelmRoot) {
    StartEngine();
    // No root exists yet, and the check answers false rather than failing.
    EXPECT_FALSE(SystemManager::IsExistSceneObject("X"));
    engine::GameObject* root = engine::GameObject::Create("Drelm");
    engine::GameObject* child = engine::GameObject::Create("X", &root->GetTransform());
    EXPECT_TRUE(SystemManager::IsExistSceneObject("X"));
    EXPECT_FALSE(SystemManager::IsExistSceneObject("Y"));
    // An inactive child counts as absent, though it is still under the root.
    child->SetActive(false);
    EXPECT_FALSE(SystemManager::IsExistSceneObject("X"));
}
