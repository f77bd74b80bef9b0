#include "base_system/RenderManager.h"

#include "FrameworkFixture.h"
#include "base_system/SystemManager.h"

#include <cmath>
#include <string>

using BaseSystem::RenderManager;
using BaseSystem::SystemManager;
using engine::Vector2;
using engine::Vector3;

namespace {

struct MappingCase {
    int width, height;
    float scale;
    Vector2 offset;
};

const float kTallOffset = std::fabs(1920.0f - 1080.0f / 1.49f) * 0.5f * 1184.0f / 1080.0f;

// The mapping is taken once, when the manager first runs: a fresh engine per screen.
class AppMappingTest : public FrameworkTest, public ::testing::WithParamInterface<MappingCase> {};

} // namespace

TEST_P(AppMappingTest, FitsTheDesignIntoTheScreen) {
    const MappingCase& c = GetParam();
    StartEngine(c.width, c.height);
    EXPECT_EQ(RenderManager::renderingScale, 0.0f); // not before the first run
    Frame();
    EXPECT_FLOAT_EQ(RenderManager::renderingScale, c.scale);
    EXPECT_NEAR(RenderManager::offset.x, c.offset.x, 1e-3f);
    EXPECT_NEAR(RenderManager::offset.y, c.offset.y, 1e-3f);
    const engine::Rect& rect = RenderManager::renderingRect;
    EXPECT_NEAR(rect.XMin(), -c.offset.x, 1e-3f);
    EXPECT_NEAR(rect.YMin(), -c.offset.y, 1e-3f);
    EXPECT_NEAR(rect.XMax(), 1184.0f + c.offset.x, 1e-3f);
    EXPECT_NEAR(rect.YMax(), 792.0f + c.offset.y, 1e-3f);

    const Vector3 p{123.0f, 456.0f, 7.0f};
    const Vector3 back = RenderManager::AppToScreenPosition(RenderManager::ScreenToAppPosition(p));
    EXPECT_NEAR(back.x, p.x, 1e-3f);
    EXPECT_NEAR(back.y, p.y, 1e-3f);
    EXPECT_EQ(back.z, 0.0f);
    // Native points have their origin bottom-left.
    const Vector3 native = RenderManager::NativeToAppPosition({p.x, float(c.height) - p.y, 0.0f});
    EXPECT_NEAR(native.y, RenderManager::ScreenToAppPosition(p).y, 1e-3f);

    // A resized window: the mapping follows the new screen (a square one fits the design's
    // width) and still maps there and back.
    engine::Platform::Instance().SetScreenSize(500, 500);
    Frame();
    EXPECT_FLOAT_EQ(RenderManager::renderingScale, 1184.0f / 500.0f);
    EXPECT_EQ(RenderManager::offset.x, 0.0f);
    EXPECT_NEAR(RenderManager::offset.y, (500.0f - 500.0f / 1.49f) * 0.5f * 1184.0f / 500.0f,
                1e-3f);
    const Vector3 resized =
        RenderManager::AppToScreenPosition(RenderManager::ScreenToAppPosition(p));
    EXPECT_NEAR(resized.x, p.x, 1e-3f);
    EXPECT_NEAR(resized.y, p.y, 1e-3f);
    EXPECT_NEAR(RenderManager::NativeToAppPosition({0.0f, 500.0f, 0.0f}).y,
                -RenderManager::offset.y, 1e-3f);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, AppMappingTest,
    ::testing::Values(MappingCase{1080, 1920, 1184.0f / 1080.0f, {0.0f, kTallOffset}},
                      MappingCase{720, 1280, 1184.0f / 720.0f, {0.0f, kTallOffset}},
                      MappingCase{
                          1920,
                          1080,
                          792.0f / 1080.0f,
                          {std::fabs(1920.0f - 1080.0f * 1.49f) * 0.5f * 792.0f / 1080.0f, 0.0f}}),
    [](const auto& info) {
        return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
    });

TEST_F(FrameworkTest, PortraitCornerFallsJustBelowTheRenderingRect) {
    StartEngine(1080, 1920);
    Frame();
    // The bottom-right corner maps to x 1184 and, through the rounded aspect, about 2.6 app
    // units below the rendering rectangle.
    const Vector3 corner = RenderManager::ScreenToAppPosition({1080.0f, 1920.0f, 0.0f});
    EXPECT_NEAR(corner.x, 1184.0f, 1e-3f);
    EXPECT_NEAR(corner.y - RenderManager::renderingRect.YMax(), 2.6f, 0.1f);
}

TEST_F(FrameworkTest, DesignRectOnALandscapeScreenLeavesUnequalBands) {
    StartEngine(1920, 1080);
    Frame();
    const engine::Rect design = RenderManager::MakeScreenRect(0.0f, 0.0f, 1184.0f, 792.0f);
    EXPECT_NEAR(design.y, 0.0f, 1e-3f);
    EXPECT_NEAR(design.height, 1080.0f, 1e-2f);
    EXPECT_NEAR(design.x, 155.0f, 1.0f);
    EXPECT_NEAR(1920.0f - design.XMax(), 150.0f, 1.0f);
}

// A minimised window reports 0 x 0: the mapping and the metrics divided by it (infinite scale,
// NaN aspect). They keep the design size at start-up and the last real size after it.
TEST_F(FrameworkTest, AZeroSizedScreenKeepsEveryMappingFinite) {
    StartEngine(0, 0);
    Frame();
    EXPECT_EQ(SystemManager::ScreenSize, Vector2(1184.0f, 792.0f));
    EXPECT_FLOAT_EQ(RenderManager::renderingScale, 1.0f);
    // The design's rounded aspect (1.49) leaves a band of about 2 units at the sides.
    EXPECT_NEAR(RenderManager::offset.x, 1.96f, 0.01f);
    EXPECT_EQ(RenderManager::offset.y, 0.0f);
    const Vector3 app = RenderManager::ScreenToAppPosition({100.0f, 200.0f, 0.0f});
    EXPECT_FLOAT_EQ(app.x, 100.0f - RenderManager::offset.x);
    EXPECT_FLOAT_EQ(app.y, 200.0f);
    EXPECT_EQ(SystemManager::instance->CheckOverPermissionAspectRatio(),
              SystemManager::OverPermissionAspectResult::None);

    engine::Platform::Instance().SetScreenSize(720, 1280);
    Frame();
    engine::Platform::Instance().SetScreenSize(0, 0);
    Frame();
    EXPECT_EQ(SystemManager::ScreenSize, Vector2(720.0f, 1280.0f));
    EXPECT_TRUE(std::isfinite(SystemManager::ScreenAspect));
    EXPECT_TRUE(std::isfinite(SystemManager::AdjustInvScale.x));
    EXPECT_TRUE(std::isfinite(SystemManager::AdjustScaleInvValue));
}
