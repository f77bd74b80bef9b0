/*
 * Checks how a UI element is fitted to the screen's safe area, how a sprite's texture is
 * overridden, and how the platform derives the safe area from insets. SafeAreaPadding turns the
 * safe rectangle into anchors, as fractions of the screen, on its first run and again when the
 * orientation changes. OverrideSprite writes its texture into the renderer's property block late
 * in each frame. Both act only while frames run, so the tests change the platform or component
 * first, run a frame and then read the result.
 */
#include "FrameworkFixture.h"
#include "base_system/OverrideSprite.h"
#include "base_system/SafeAreaPadding.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteRenderer.h"

#include <memory>

using engine::DeviceOrientation;
using engine::Vector2;

namespace {

class SafeAreaTest : public FrameworkTest {
protected:
    // No frame runs here, so each test starts with the component attached but the element not yet
    // fitted. The safe area leaves 80 pixels free at both ends of the 2340-pixel height.
    void SetUp() override {
        StartEngine(1080, 2340);
        engine::Platform::Instance().SetSafeArea({0.0f, 80.0f, 1080.0f, 2180.0f});
        engine::GameObject* canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::Canvas>();
        engine::GameObject* panel = engine::GameObject::Create("Panel", &canvas->GetTransform());
        rect = panel->AddComponent<engine::RectTransform>();
        panel->AddComponent<BaseSystem::SafeAreaPadding>();
    }
    engine::RectTransform* rect = nullptr;
};

} // namespace

TEST_F(SafeAreaTest, FitsTheElementToTheSafeAreaWhenItFirstRuns) {
    EXPECT_EQ(rect->anchorMin, Vector2(0.5f)); // not before its first run
    Frame();
    EXPECT_FLOAT_EQ(rect->anchorMin.x, 0.0f);
    // 80 / 2340 reduces to 4/117, and the upper edge (80 + 2180) / 2340 to 113/117. With sizeDelta
    // at zero the element spans exactly the area between its anchors.
    EXPECT_FLOAT_EQ(rect->anchorMin.y, 4.0f / 117.0f);
    EXPECT_FLOAT_EQ(rect->anchorMax.x, 1.0f);
    EXPECT_FLOAT_EQ(rect->anchorMax.y, 113.0f / 117.0f);
    EXPECT_EQ(rect->sizeDelta, Vector2(0.0f));
    EXPECT_EQ(rect->ScreenRect(), (engine::Rect{0.0f, 80.0f, 1080.0f, 2180.0f}));
}

TEST_F(SafeAreaTest, RefitsOnEveryOrientationChange) {
    engine::Platform& platform = engine::Platform::Instance();
    Frame();
    // Changing the safe area alone triggers nothing: the old anchors stay until the orientation
    // changes too.
    platform.SetSafeArea({0.0f, 0.0f, 1080.0f, 2340.0f});
    Frames(3); // orientation unknown: no refit
    EXPECT_FLOAT_EQ(rect->anchorMin.y, 4.0f / 117.0f);

    platform.SetOrientation(DeviceOrientation::Portrait);
    Frame();
    EXPECT_EQ(rect->anchorMin, Vector2(0.0f));
    EXPECT_EQ(rect->anchorMax, Vector2(1.0f));

    // Size, safe area and orientation are all set before the frame, so the refit they trigger sees
    // one consistent state and divides 100 by the new width.
    platform.SetScreenSize(2340, 1080);
    platform.SetSafeArea({100.0f, 0.0f, 2140.0f, 1080.0f});
    platform.SetOrientation(DeviceOrientation::LandscapeLeft);
    Frame();
    EXPECT_FLOAT_EQ(rect->anchorMin.x, 100.0f / 2340.0f);

    platform.SetSafeArea({0.0f, 0.0f, 2340.0f, 1080.0f});
    // Any new orientation value counts as a change, even one that doesn't turn the screen.
    platform.SetOrientation(DeviceOrientation::FaceUp);
    Frame();
    EXPECT_EQ(rect->anchorMin, Vector2(0.0f));
}

TEST_F(FrameworkTest, OverrideSpriteReappliesItsTextureLateEveryFrame) {
    StartEngine();
    auto own = std::make_shared<engine::Texture>(engine::Texture{"own", 4, 4});
    auto other = std::make_shared<engine::Texture>(engine::Texture{"other", 4, 4});
    auto sprite = std::make_shared<engine::Sprite>();
    sprite->texture = own;

    engine::GameObject* object = engine::GameObject::Create("Sign");
    auto* renderer = object->AddComponent<engine::SpriteRenderer>();
    renderer->SetSprite(sprite);
    const int tint = engine::Shader::PropertyToID("_Tint");
    engine::MaterialPropertyBlock existing;
    // The tint stands for a property set by other code; the override must add its texture to the
    // block without losing it.
    existing.SetFloat(tint, 0.5f);
    renderer->SetPropertyBlock(existing);

    auto* override = object->AddComponent<BaseSystem::OverrideSprite>(other);
    EXPECT_EQ(renderer->MainTexture(), own); // the renderer sees it late in the frame
    Frame();
    EXPECT_EQ(renderer->MainTexture(), other);
    EXPECT_FLOAT_EQ(renderer->PropertyBlock().GetFloat(tint), 0.5f); // kept from before

    // Replacing the block wipes the override, which is why it has to be applied again every frame.
    renderer->SetPropertyBlock(engine::MaterialPropertyBlock()); // someone else's change
    Frame();
    EXPECT_EQ(renderer->MainTexture(), other);

    // A null texture switches the override off, and the renderer returns to the sprite's own
    // texture.
    override->SetOverrideTexture(nullptr);
    Frame();
    EXPECT_EQ(renderer->MainTexture(), own);
    EXPECT_EQ(BaseSystem::OverrideSprite::idMainTex, engine::Shader::PropertyToID("_MainTex"));
}

TEST_F(FrameworkTest, SafeAreaOnAZeroSizedScreenCoversTheParent) {
    StartEngine(0, 0);
    engine::Platform::Instance().SetSafeArea({0.0f, 0.0f, 0.0f, 0.0f});
    engine::GameObject* canvas = engine::GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* panel = engine::GameObject::Create("Panel", &canvas->GetTransform());
    auto* rect = panel->AddComponent<engine::RectTransform>();
    panel->AddComponent<BaseSystem::SafeAreaPadding>();
    Frame();
    EXPECT_EQ(rect->anchorMin, Vector2(0.0f)) << "was NaN";
    EXPECT_EQ(rect->anchorMax, Vector2(1.0f));

    // A safe area reported past the screen's edges is cut to the screen.
    engine::Platform::Instance().SetScreenSize(1000, 2000);
    // The area spans x -50 to 1050 and y 100 to 2100. Cut to 1000 x 2000 it starts at y 100, so
    // the lower anchor is 100 / 2000 = 0.05. The orientation change that follows is what makes the
    // component refit.
    engine::Platform::Instance().SetSafeArea({-50.0f, 100.0f, 1100.0f, 2000.0f});
    engine::Platform::Instance().SetOrientation(DeviceOrientation::Portrait);
    Frame();
    EXPECT_EQ(rect->anchorMin, Vector2(0.0f, 0.05f));
    EXPECT_EQ(rect->anchorMax, Vector2(1.0f));
}

TEST(SafeAreaInsetsTest, InsetsOutliveScreenSizeChangesAndNeverCross) {
    engine::Platform& platform = engine::Platform::Instance();
    platform.SetScreenSize(720, 1280);
    platform.SetSafeAreaInsets({90.0f, 40.0f, 10.0f, 20.0f});
    EXPECT_EQ(platform.SafeArea().y, 40.0f);
    // 1280 - 90 - 40 = 1150. On the 1280 x 720 screen the same insets give a width of 1280 - 10 -
    // 20 = 1250 and a height of 720 - 130 = 590.
    EXPECT_EQ(platform.SafeArea().height, 1150.0f);
    platform.SetScreenSize(1280, 720); // a resized window keeps the notch
    EXPECT_EQ(platform.SafeArea().x, 10.0f);
    EXPECT_EQ(platform.SafeArea().width, 1250.0f);
    EXPECT_EQ(platform.SafeArea().height, 590.0f);
    platform.SetSafeAreaInsets({700.0f, 700.0f, 0.0f, 0.0f}); // taller than the screen
    EXPECT_EQ(platform.SafeArea().height, 0.0f);
    EXPECT_GE(platform.SafeArea().y, 0.0f);
    // The platform is a shared instance, so the insets and the size are put back for tests that
    // run later.
    platform.SetSafeAreaInsets({});
    platform.SetScreenSize(720, 1280);
    EXPECT_EQ(platform.SafeArea().height, 1280.0f);
}
